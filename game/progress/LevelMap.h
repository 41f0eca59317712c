#pragma once
#include "engine/core/Component.h"

namespace Vantorel::LevelMap {

/// The strip of upcoming levels shown at the start of a level. So far only the flag that
/// crosses scene reloads exists; the strip itself (building its items from the level list,
/// scrolling, the new-level event and sound) is still to come.
class LevelMap : public Engine::Behaviour<LevelMap> {
public:
    /// Set by the game manager's next-level action before the reload, so the next level
    /// knows the player has just moved on (the gift check reads it while the level loads).
    /// Survives scene reloads. The strip clears it when it first runs; while no strip is in
    /// the scene nothing clears it.
    static inline bool NewLevel = false;
};

} // namespace Vantorel::LevelMap
