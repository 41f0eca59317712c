#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

/// The shape of a 3D collider.
enum class ColliderShape3D : std::uint8_t {
    Box,     ///< a box of `Size`
    Capsule, ///< a capsule of `Radius` and `Height` (end to end, caps included) along `Axis`
};

/// The authored values of a 3D collider, for `AddComponent<Collider3D>(Collider3DDef{...})`.
struct Collider3DDef {
    ColliderShape3D Shape = ColliderShape3D::Box;
    /// Centre in the node's own space, world units (before the node's scale, which is not applied).
    Vector3 Center;
    /// Turn of the shape in the node's own space.
    Quaternion Rotation;
    /// Box: full width, height and depth.
    Vector3 Size{1, 1, 1};
    /// Capsule: radius, full length, and the node's axis it lies along (0 x, 1 y, 2 z).
    float Radius = 0.5f;
    float Height = 2;
    int Axis = 1;
};

/// A box or capsule shape of the `Rigidbody3D` on the same node. It takes part in the body from
/// the moment the body enters the world; a collider without a body is not simulated.
class Collider3D : public Behaviour<Collider3D> {
public:
    Collider3D() = default;
    explicit Collider3D(const Collider3DDef& def) : _def(def) {}

    const Collider3DDef& Def() const { return _def; }
    ColliderShape3D Shape() const { return _def.Shape; }
    Vector3 Center() const { return _def.Center; }

private:
    Collider3DDef _def;
};

} // namespace Engine
