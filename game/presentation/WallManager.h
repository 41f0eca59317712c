#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Helper {

/// An endless wall: `_wall` moves at `_speed` and its last part, once below `_maxRange`, goes
/// back to the spares; a spare (perhaps the same part) takes its turn at the front, one
/// `_offset` before the first part. With the parts running down from the first (a negative y
/// offset) and a downward speed, the wall scrolls down for ever.
class WallManager : public Engine::Behaviour<WallManager> {
public:
    // Authored.
    /// Holds the spare parts; it may start empty.
    Engine::Node* _parts = nullptr;
    /// The moving wall: its children are the parts in place, the first at the front. At least two.
    Engine::Node* _wall = nullptr;
    /// Local offset from one part to the next, world units.
    Engine::Vector3 _offset;
    /// Velocity of the wall, world units per second.
    Engine::Vector3 _speed;
    /// Multiplier of the speed.
    float _speedBoost = 1;
    /// World height below which the last part is recycled.
    float _maxRange = 0;

    /// `ApplyOffset`.
    void Awake() override;
    /// Moves the wall by `_speed` x `_speedBoost` x frame time, then recycles the last part
    /// when it is below `_maxRange`.
    void Update() override;
    /// Child i of the wall gets the local position `_offset` x i.
    void ApplyOffset();
    /// Returns part to the spares (keeping its world placement) and puts a spare drawn with an
    /// integer in [0, count) first in the wall, one `_offset` before the new second part.
    void ResetPart(Engine::Node& part);
    /// Sets the speed's multiplier.
    void SetBoost(float boost);
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Helper
