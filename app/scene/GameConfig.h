#pragma once
#include <memory>
#include <vector>

#include "app/scene/BoardAssembly.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class Camera;
class Canvas;
class Node;
} // namespace Engine
namespace Vantorel::LevelMap {
struct LevelListFile;
}
namespace Vantorel::Recaps {
class RecapPanel;
}
namespace Vantorel::Ranks {
class RankAnimator;
}
namespace Vantorel::Leaderboard {
class LeaderboardManager;
}
namespace Vantorel::Scripts {
class GameData;
class MultiPanels;
} // namespace Vantorel::Scripts
namespace Vantorel::LevelMap {
class LevelMap;
}
namespace Helper {
class Cursor;
class WorldRandomizer;
} // namespace Helper
namespace Vantorel::Gift {
class GiftController;
}
namespace Roulette {
class RouletteManager;
class RouletteReward;
} // namespace Roulette
namespace Master {
class GameManager;
class GameStarter;
} // namespace Master
namespace Helper {
class CharacterMotion;
}
namespace Game {
class Ragdoll;
}
class BubbleManager;
class Challenge;
class Shooter;
class BoosterButton;
struct GameTuning;

/// Where the game's world stands. The screen is laid out for a portrait reference frame of
/// 1080 x 1920 pixels with 90 pixels per world unit: the world seen is 12 x 21.33 units, and
/// the UI canvas (reference resolution, expanded to fit) matches it exactly, so UI placed in
/// reference pixels lines up with the world at any window shape.
namespace SceneLayout {
/// Reference frame, pixels.
inline constexpr float ReferenceWidth = 1080;
inline constexpr float ReferenceHeight = 1920;
/// Reference pixels per world unit.
inline constexpr float PixelsPerUnit = 90;
/// Half the reference frame's height and width in world units.
inline constexpr float HalfHeight = ReferenceHeight / PixelsPerUnit * 0.5f;
inline constexpr float HalfWidth = ReferenceWidth / PixelsPerUnit * 0.5f;
/// Reference pixel row (from the top) of the board's upper edge, and the edge's world y.
inline constexpr float BoardTopPixel = 340;
inline constexpr float BoardTopY = 7;
/// Rows of the board above the danger line.
inline constexpr int BoardRows = 14;
/// World y of the reference frame's centre, where the camera looks.
inline constexpr float CameraY = BoardTopY - (ReferenceHeight * 0.5f - BoardTopPixel) / PixelsPerUnit;
/// World y of a reference pixel row, and world x of a reference pixel column.
constexpr float WorldY(float pixelRow) { return BoardTopY - (pixelRow - BoardTopPixel) / PixelsPerUnit; }
constexpr float WorldX(float pixelColumn) { return (pixelColumn - ReferenceWidth * 0.5f) / PixelsPerUnit; }
/// World y of the launcher (the loaded shape's centre) and of the booster bar's top edge: the
/// launcher stands a little nearer the bar than the line, so a two-row piece fits between them
/// at nearly full size with the gap below.
inline constexpr float LauncherY = -8.15f;
inline constexpr float BoosterTopPixel = 1792;
/// World units from the danger line down to the highest a piece waiting in the launcher reaches:
/// past the board panel's lower edge (0.125 under the line) with a gap the eye reads, so the
/// loaded piece never looks as if it lay over the line.
inline constexpr float WaitingPieceClearance = 0.22f;
/// The board's geometry: 8 columns, top row centred half a unit below the upper edge, the
/// danger line under the 14th row, the kill zone below the view, and the launcher's reach (the
/// upright four-cell piece's top, two units above the launcher): layouts hold 13 rows.
BoardGeometry Geometry();
} // namespace SceneLayout

/// The parts of a built game scene that the program, the bot and tests reach. Rebuilt with
/// every scene build (a reload replaces them all).
struct GameSceneParts {
    /// The main camera and the UI canvas.
    Engine::Camera* Camera = nullptr;
    Engine::Canvas* Canvas = nullptr;
    /// The scenery's worlds: their node's children, one shown at a time.
    Helper::WorldRandomizer* Worlds = nullptr;
    /// The managers: game flow, board, level goals, launcher, player data.
    Master::GameManager* Manager = nullptr;
    BubbleManager* Board = nullptr;
    Challenge* Goals = nullptr;
    Shooter* Launcher = nullptr;
    Vantorel::Scripts::GameData* Data = nullptr;
    /// The recap panel (inactive until the level ends) and the rank animator on it.
    Vantorel::Recaps::RecapPanel* Recap = nullptr;
    Vantorel::Ranks::RankAnimator* Ranks = nullptr;
    /// The start control (the start screen's Play): pressing it begins play.
    Engine::Node* StartOverlay = nullptr;
    Master::GameStarter* Starter = nullptr;
    /// The start screen (hidden once play begins), its level strip and its tab bar.
    Engine::Node* StartScreen = nullptr;
    Vantorel::LevelMap::LevelMap* LevelMap = nullptr;
    Vantorel::Scripts::MultiPanels* Tabs = nullptr;
    /// The first level's aiming hint (shown once play begins), or null on other levels.
    Engine::Node* AimHint = nullptr;
    /// The on-screen finger, shown when the bot plays; null otherwise.
    Helper::Cursor* Finger = nullptr;
    /// The booster buttons, in the order of `ShooterBooster`.
    std::vector<BoosterButton*> Boosters;
    /// The pause button, the pause panel (active while paused) and its resume button.
    Engine::Button* PauseButton = nullptr;
    Engine::Node* PausePanel = nullptr;
    Engine::Button* ResumeButton = nullptr;
    /// The recap's next-level button (shown after a win) and restart button (after a loss).
    Engine::Button* NextButton = nullptr;
    Engine::Button* RetryButton = nullptr;
    /// The recap's buttons node: active once the XP gain is over.
    Engine::Node* RecapButtons = nullptr;
    /// The gift controller, its panel (active while a gift shows) and the panel's controls.
    Vantorel::Gift::GiftController* Gifts = nullptr;
    Engine::Node* GiftPanel = nullptr;
    Engine::Button* GiftOpenButton = nullptr;
    Engine::Button* GiftCloseButton = nullptr;
    /// The recap's roulette (spinning after a win until stopped), what it pays and its stop control.
    Roulette::RouletteManager* Roulette = nullptr;
    Roulette::RouletteReward* RouletteReward = nullptr;
    Engine::Button* RouletteStopButton = nullptr;
    /// The simulated leaderboard. The recap fields above name the stats recap until a level
    /// ends, then the form that opens: the leaderboard recap after a win, the stats after a loss.
    Vantorel::Leaderboard::LeaderboardManager* Leaderboard = nullptr;
    /// The start screen's shop and upgrades pages (the level start applies the upgrade panels
    /// under the second).
    Engine::Node* ShopPage = nullptr;
    Engine::Node* UpgradesPage = nullptr;
    /// The character beside the launcher (its motion sits on the rig's root).
    Helper::CharacterMotion* Character = nullptr;
    /// The character's ragdoll (hidden until a lost level throws it).
    Game::Ragdoll* Ragdoll = nullptr;
};

/// What the game scene is built from. Shared by every build of the scene (reloads included).
struct GameConfig {
    /// The parsed level files (required).
    std::shared_ptr<const Vantorel::LevelMap::LevelListFile> Levels;
    /// The designers' numbers, from data/tuning.txt (required).
    std::shared_ptr<const GameTuning> Tuning;
    /// The board's geometry (it must agree with the level files' width).
    BoardGeometry Geometry = SceneLayout::Geometry();
    /// Begin play at once instead of waiting for the start control.
    bool AutoPlay = false;
    /// Draw a finger where the pointer presses (the bot's presses made visible).
    bool ShowFinger = false;
    /// A won level opens the leaderboard recap (its stars climb the board); false: the stats
    /// recap, as a lost level does.
    bool LeaderboardRecapAfterWin = true;
    /// Filled by every build with the scene's parts (optional).
    std::shared_ptr<GameSceneParts> Parts;
};
