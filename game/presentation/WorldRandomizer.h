#pragma once
#include "engine/core/Component.h"

namespace Helper {

/// Shows one of the worlds (the children of its node) and, from level to level, moves on to
/// another with a chance that grows every level the world stays. The choice lives for the whole
/// run of the game in statics: it survives the scene reload between levels and is not stored.
class WorldRandomizer : public Engine::Behaviour<WorldRandomizer> {
public:
    // Run-wide state.
    /// Index of the world shown.
    static inline int _worldIndex = 0;
    /// The stored level for which the choice was last made.
    static inline int _worldLevel = 0;
    /// The current chance of a change, in [0, 1] (it may run past 1: a change is then certain).
    static inline float _worldRatio = 0;

    // Authored.
    /// The first level (stored "Level", from 0) at which the world may change.
    int _changeMinLevel = 0;
    /// The chance added per level without a change, and the lowest chance.
    float _changeRatio = 0;

    /// Back to a new run: world 0, no level decided, no chance. Program start and tests.
    static void Reset();

    /// `RandomizeWorld`, then `SetWorld` (`_worldIndex`).
    void Awake() override;
    /// Decides whether the world changes for the stored level: never below `_changeMinLevel`
    /// nor twice for one level (a restart keeps its world); otherwise with the current chance,
    /// to a world that is neither the current one nor the one just before it.
    void RandomizeWorld();
    /// Makes the child at worldIndex the only visible world and logs "World #{worldIndex}".
    void SetWorld(int worldIndex);
};

} // namespace Helper
