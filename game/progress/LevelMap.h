#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/presentation/SimpleSound.h"

namespace Engine {
class Node;
}
namespace Vantorel::Scripts {
class LevelItem;
}

namespace Vantorel::LevelMap {

class LevelList;

/// Two colours of a strip item's icon: the first fills its background, the second its outline.
struct LevelColors {
    Engine::Color First = Engine::Color::White();
    Engine::Color Second = Engine::Color::White();
};

/// The strip of levels on the start screen: a few completed levels, the current one
/// highlighted and coloured by its type, then the upcoming ones with their number, difficulty
/// mark and gift popup. The game manager builds it while it loads the level (`LoadLevels`);
/// when it first runs it tells whether the player has just moved on (`_onNewLevel` and the
/// new-level sound) or not (`_onOldLevel`).
class LevelMap : public Engine::Behaviour<LevelMap> {
public:
    /// Set by the game manager's next-level action before the reload, so the next level
    /// knows the player has just moved on (the gift check reads it while the level loads).
    /// Survives scene reloads. The strip clears it when it first runs; while no strip is in
    /// the scene nothing clears it.
    static inline bool NewLevel = false;

    // Authored.
    /// Items in the strip.
    int _maxLevels = 20;
    /// Completed levels shown before the current one.
    int _previousLevels = 5;
    /// The strip: a node with a grid layout and a UI rectangle; the items become its children.
    Engine::Node* _levels = nullptr;
    /// The item template, copied once per item.
    Vantorel::Scripts::LevelItem* _levelItem = nullptr;
    /// Icon picture per `LevelType` value.
    std::vector<std::string> _levelSprites;
    /// Colours of the current item per `LevelType` value.
    std::vector<LevelColors> _levelColors;
    /// Popup picture per `LevelPopup` value (entry 0 is never used).
    std::vector<std::string> _popupSprites;
    /// Strip offset per completed item shown, canvas units.
    float _levelScrollStep = 0;
    /// First levels over which the bottom padding goes from `_paddingRange`.x to .y.
    int _paddingLevels = 0;
    /// Bottom padding of the strip at level 0 (x) and from level `_paddingLevels` on (y).
    Engine::Vector2 _paddingRange;
    /// Played when the strip first runs after a move to a new level.
    Master::SimpleSound _newLevelSound;
    /// Raised when the strip first runs: after a move to a new level, or otherwise.
    Engine::Event<> _onNewLevel;
    Engine::Event<> _onOldLevel;

    /// The strip's computed position (anchored position of `_levels`), canvas units.
    Engine::Vector2 AnchoredPosition() const { return _anchoredPosition; }

    /// Builds the strip for stored level `level` from levels: `_maxLevels` items from
    /// max (0, level - `_previousLevels`) on, each from the record of `CorrectLevel`, then
    /// `Scroll` (level). Logs "Levels: {first} -> {first + _maxLevels}". Called once by the
    /// game manager while it loads the level.
    void LoadLevels(const LevelList& levels, int level);
    /// Places the strip for level: the grid's bottom padding from `_paddingRange`, and the
    /// strip moved up by `_levelScrollStep` per completed item shown. Logs "Scroll {level}
    /// x{shown}".
    void Scroll(int level);

    /// The strip keeps its place when it is hidden and shown again.
    void OnEnable() override;
    /// Raises `_onNewLevel` (and the sound) or `_onOldLevel`, then clears `NewLevel`.
    void Start() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::Vector2 _anchoredPosition;
};

} // namespace Vantorel::LevelMap
