#pragma once
// The pieces of the game scene's builder (internal to app/scene).
#include <memory>
#include <string>

#include "app/scene/BoardAssembly.h"
#include "app/scene/BoardTemplates.h"
#include "app/scene/GameConfig.h"
#include "game/presentation/Setting.h"

namespace Engine {
class Canvas;
class Node;
class Scene;
class Text;
class RectTransform;
} // namespace Engine
namespace Vantorel::LevelMap {
class LevelList;
}
namespace Master {
class Audio;
} // namespace Master
namespace Vantorel::Scripts {
class AnimatedText;
class SettingButton;
} // namespace Vantorel::Scripts
namespace Vantorel::Recaps {
class RecapPanel;
}

/// What the builder pieces share while the scene is being built.
struct SceneBuild {
    Engine::Scene& Scene;
    const GameConfig& Config;
    GameSceneParts& Parts;
    BoardTemplates Templates;
    BoardParts Board;
    std::shared_ptr<const Vantorel::LevelMap::LevelList> Levels;
    Engine::Canvas* Canvas = nullptr;
    /// The canvas node and the layers under it, in drawing order.
    Engine::Node* Ui = nullptr;
    /// The start control, under the HUD so its buttons keep their presses.
    Engine::Node* StartLayer = nullptr;
    Engine::Node* HudLayer = nullptr;
    Engine::Node* FlightLayer = nullptr;
    /// Floating texts of play sunk under an opened overlay's veil (see `SinkPlayTexts`).
    Engine::Node* PlayTextLayer = nullptr;
    Engine::Node* OverlayLayer = nullptr;
    Engine::Node* TextLayer = nullptr;
    /// The HUD counter icons that rewards fly to.
    Engine::RectTransform* CoinsIcon = nullptr;
    Engine::RectTransform* StarsIcon = nullptr;
    Engine::RectTransform* DiamondsIcon = nullptr;
    /// The node of the recap panel (under the game manager's `_recapPanel`).
    Engine::Node* RecapHolder = nullptr;
    /// The scene's audio player.
    Master::Audio* Audio = nullptr;
    /// A confetti burst template for wins and promotions.
    Engine::Node* Confetti = nullptr;
    /// The node the leaderboard panel lies under (the game manager's `_leaderboardPanel`).
    Engine::Node* LeaderboardPanel = nullptr;
};

namespace GameSceneBuild {
/// Camera, sky, board panel, cell sockets, rails, ceiling, sticky ceiling, danger line.
void BuildWorld(SceneBuild& build);
/// The board (templates, controller, grid, limit, kill zone) with its sounds.
void BuildBoard(SceneBuild& build);
/// Canvas, event system, canvas helper and the UI layers.
void BuildCanvas(SceneBuild& build);
/// Makes overlay (a node under the overlays shown when it opens, veil and all) sink the floating
/// texts still rising from play under its veil when it opens; its own texts show over it.
void SinkPlayTexts(SceneBuild& build, Engine::Node& overlay);
/// Audio with its music source (the switches are wired by `BuildPausePanel`).
void BuildAudio(SceneBuild& build);
/// The HUD counters with the game data, the goals panel with the level goals.
void BuildHud(SceneBuild& build);
/// Floating texts and flying loot.
void BuildEffects(SceneBuild& build);
/// The launcher assembly and the booster bar.
void BuildLauncher(SceneBuild& build);
/// The pause button and panel with the three switches.
void BuildPausePanel(SceneBuild& build);
/// The start screen over the board: the level strip, the Play control, the tab bar and its
/// pages; on the first level the aiming hint; with the bot, the on-screen finger.
void BuildStartScreen(SceneBuild& build);
/// The gift panel over the start screen with its controller (before the game manager).
void BuildGift(SceneBuild& build);
/// The recap panel with the rank displays and the XP bar.
void BuildRecap(SceneBuild& build);
/// The roulette on the recap's card, in the buttons' place (centred y canvas units from the
/// card's centre): spinning after a win, paying when stopped; the recap's buttons wait for it.
void BuildRoulette(SceneBuild& build, Engine::Node& card, Vantorel::Recaps::RecapPanel& recap, Engine::Node& buttons,
                   float y = -440);
/// The game manager with the analytics reports and every flow event wired.
void BuildFlow(SceneBuild& build);
/// The character beside the launcher, dressed from the shop's selection, and the rocket look
/// (after the flow: it cheers and slumps on the game manager's events).
void BuildCharacter(SceneBuild& build);

/// One switch row of a settings card (y from the card's centre): icon and name on the left, an
/// on/off slider on the right; key: the stored key when it is not the setting's name.
Vantorel::Scripts::SettingButton* SwitchRow(Engine::Node& card, const char* name, const char* icon, float y,
                                            Vantorel::Scripts::Setting setting, std::string key = {},
                                            bool defaultValue = true);

/// A counter label: an animated number in text.
Vantorel::Scripts::AnimatedText& MakeCounter(Engine::Text& text, bool animated, float seconds);
} // namespace GameSceneBuild
