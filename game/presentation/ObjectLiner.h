#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Helper {

/// Lays its node's children out along a line with a little jitter, for scenery.
class ObjectLiner : public Engine::Behaviour<ObjectLiner> {
public:
    // Authored.
    /// Spacing from one child to the next, world units.
    Engine::Vector3 _offset;
    /// The largest jitter on each axis, world units.
    Engine::Vector3 _randomness;

    /// Child i gets the local position `_offset` x i plus `_randomness` scaled by a point drawn
    /// uniformly inside the unit ball (a new one per child).
    void Arrange();
    /// Shuffles the children (the child at each index in turn moves to an index drawn in
    /// [0, count)), then `Arrange`.
    void Randomize();
};

} // namespace Helper
