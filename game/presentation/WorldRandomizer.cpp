/*
 * Picks the world to show when the component wakes, with a chance that grows at each new level
 * that brings no change. The index, level and ratio carry the state between draws; SetWorld runs
 * even when the world stays the same.
 */
#include "game/presentation/WorldRandomizer.h"

#include <cassert>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "game/economy/GameData.h"
#include "game/presentation/Utils.h"

namespace Helper {

void WorldRandomizer::Reset() {
    _worldIndex = 0;
    _worldLevel = 0;
    _worldRatio = 0;
}

void WorldRandomizer::Awake() {
    RandomizeWorld();
    SetWorld(_worldIndex);
}

void WorldRandomizer::RandomizeWorld() {
    const int level = Vantorel::Scripts::GameData::Level();
    if (level < _changeMinLevel) return;
    // Waking again at the same level draws nothing, so a replay keeps its world.
    if (level == _worldLevel) return;
    _worldLevel = level;
    if (_worldRatio < _changeRatio) _worldRatio = _changeRatio;
    const float draw = Engine::Random::Value();
    // With `_changeRatio` 0.25, failed draws raise the chance to 0.5, then 0.75, then 1, where no
    // draw can exceed it.
    if (_worldRatio < draw) {
        _worldRatio += _changeRatio;
        return;
    }
    _worldRatio = 0;
    const int worlds = GetNode().ChildCount();
    if (worlds < 1) return;
    // A step of 1 to n - 2: never the current world, never the one just before it.
    const int step = Engine::Random::Range(1, worlds - 1);
    // With 5 worlds and index 3, steps 1 to 3 lead to 4, 0 or 1, never 2 or 3.
    _worldIndex = (_worldIndex + step) % worlds;
}

void WorldRandomizer::SetWorld(int worldIndex) {
    assert(worldIndex >= 0 && worldIndex < GetNode().ChildCount() && "the scene holds every world it names");
    Utils::SetChildVisible(*GetNode().Child(worldIndex), true);
    Engine::Log::Info(fmt::format("World #{0}", worldIndex));
}

} // namespace Helper
