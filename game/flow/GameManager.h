#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Sequence.h"
#include "game/economy/ItemType.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelList.h"

class Challenge;
class BubbleManager;
namespace Vantorel::LevelMap {
class LevelMap;
}

namespace Master {

/// Runs one level from the creation of the scene until the recap opens. One level per scene
/// load: `NextLevel` stores the next level number and reloads, `Restart` reloads, and the new
/// game manager picks the level again from the stored number. Raises its events at fixed
/// moments so the scene (panels, sounds, analytics) reacts without the manager knowing it.
///
/// Lifecycle: at creation the level is selected and its layout copied under `_levels`; when
/// it first runs `_onLevelStart` is raised (and play begins with `_autoPlay`); `Play` generates
/// the goals and hands the layout to the board; `Finish` (once: the enabled flag is its
/// guard) waits the finish delays in game time and opens the recap.
class GameManager : public Engine::Behaviour<GameManager> {
public:
    /// The scene's game manager, set at creation and cleared when it is destroyed.
    static inline GameManager* Instance = nullptr;

    // Authored.
    /// Begin play by itself when it first runs.
    bool _autoPlay = false;
    /// The level challenge (required).
    Challenge* _challenge = nullptr;
    /// The board controller (required).
    BubbleManager* _bubbleManager = nullptr;
    /// Parent under which the level's layout template is copied.
    Engine::Node* _levels = nullptr;
    /// The level records (required). Shared: the list outlives scene reloads.
    std::shared_ptr<const Vantorel::LevelMap::LevelList> _levelList;
    /// The strip of upcoming levels (optional).
    Vantorel::LevelMap::LevelMap* _levelMap = nullptr;
    /// Node under which the recap panel lies, active or not (required).
    Engine::Node* _recapPanel = nullptr;
    /// Wait after the finish event, seconds of game time: x after a win, y after a loss.
    Engine::Vector2 _preFinishDelay;
    /// Wait after the win or loss event before the recap opens: x after a win, y after a loss.
    Engine::Vector2 _postFinishDelay;
    /// Node under which the leaderboard controller lies, active or not (optional).
    Engine::Node* _leaderboardPanel = nullptr;
    /// Node under which the upgrade panels lie, active or not.
    Engine::Node* _upgrades = nullptr;
    /// Raised when the game manager first runs.
    Engine::Event<> _onLevelStart;
    /// Raised when play begins.
    Engine::Event<> _onLevelPlay;
    /// Raised when the level ends, win or loss.
    Engine::Event<> _onLevelFinish;
    /// Raised after the first wait when the level was won.
    Engine::Event<> _onLevelComplete;
    /// Raised after the first wait when the level was lost.
    Engine::Event<> _onLevelFail;
    /// Raised right after the win or loss event.
    Engine::Event<> _onLevelLateFinish;
    /// Raised by `Pause`.
    Engine::Event<> _onPause;
    /// Raised by `Resume`.
    Engine::Event<> _onResume;

    // Set at creation.
    /// The copy of the level's layout template, or null for a level without one.
    Engine::Node* _levelLayout = nullptr;
    /// The record being played.
    Vantorel::LevelMap::LevelData _levelData;

    /// Begins play of the loaded level: raises `_onLevelPlay`, plays the button sound, then
    /// (when the level has a layout) generates the goals and hands the layout to the board.
    /// Bound to a start control, or called at once when `_autoPlay` is on.
    void Play();
    /// Marks the move to a new level (`LevelMap::NewLevel`), stores level + 1 and reloads.
    /// Called by the recap.
    void NextLevel();
    /// Plays the button sound and reloads the active scene (at the end of the frame).
    void Restart();
    /// Ends the level; only the first call of a scene load counts, and its result is final.
    /// Called by the board when the level is won or lost.
    void Finish(bool isWin);
    /// Raises `_onPause`, plays the button sound and stops game time (time scale 0).
    void Pause();
    /// Raises `_onResume`, restarts game time (time scale 1) and plays the button sound.
    void Resume();
    /// Stores the selected item index of a kind under the kind's name ("Outfit", ...).
    static void SelectShopItem(ItemType type, int index);
    /// The stored selected item index of a kind; 0 when never stored.
    static int GetItem(ItemType type);
    /// Whether the level challenge is completed.
    bool IsCompleted() const;

    /// The level's time of play in whole seconds of game time (rounded to the nearest, halves
    /// to even): from `Play` to `Finish`, or to now while the level is still being played;
    /// 0 before `Play`. Pauses do not count (game time stops). Read by the recap.
    int LevelSeconds() const;

    /// Whether loading stored level `level` opens the gift of the record just finished: level
    /// is not 0, the player arrived by `NextLevel` (newLevel), a gift controller exists, and
    /// the record before the one played (p = OverrideLevel (level) - 1, not negative; record
    /// `CorrectLevel` (p)) is marked `Gift`.
    static bool IsGiftDue(const Vantorel::LevelMap::LevelList& levels, int level, bool newLevel,
                          bool hasGiftController);

    /// The timed sequence of the end of a level: finish event, first wait, win or loss event
    /// and late-finish event, second wait, then the recap opens with the result.
    Engine::Sequence LateFinish(bool isWin);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    /// Selects the record for the stored level, copies its layout, fills the level strip and
    /// runs the gift check.
    void LoadLevel(int level);

    /// Game time (`Engine::Time::Now`) when play began and when the level ended; negative: not yet.
    double _playTime = -1;
    double _finishTime = -1;
};

} // namespace Master
