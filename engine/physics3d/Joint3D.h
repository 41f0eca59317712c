#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class PhysicsWorld3D;
class Rigidbody3D;
struct JointLink3D;

/// How a 3D joint lets its two bodies turn about the anchor.
enum class JointType3D : std::uint8_t {
    /// Swings inside a cone about `Axis` (half-angles `SwingSpan1` and `SwingSpan2`, one for each
    /// direction across it, `SecondaryAxis` fixing which is which) and twists about `Axis` by at
    /// most `TwistSpan`.
    ConeTwist,
    /// Turns about `Axis` only, between `LowAngle` and `HighAngle`.
    Hinge,
};

/// The authored values of a joint, for `AddComponent<Joint3D>(Joint3DDef{...})`.
struct Joint3DDef {
    JointType3D Type = JointType3D::ConeTwist;
    /// The body this node's body is held to (none: nothing is joined).
    Rigidbody3D* ConnectedBody = nullptr;
    /// The pivot and the axes in this node's own space.
    Vector3 Anchor;
    Vector3 Axis{0, -1, 0};
    Vector3 SecondaryAxis{1, 0, 0};
    /// Cone-twist limits, degrees.
    float SwingSpan1 = 45;
    float SwingSpan2 = 45;
    float TwistSpan = 30;
    /// Hinge limits, degrees from the pose the joint is made in.
    float LowAngle = -90;
    float HighAngle = 90;
};

/// Holds the `Rigidbody3D` of its node to `ConnectedBody` at an anchor, with the limits of its
/// type. The limits are measured from the pose both bodies have when the joint is made: at the
/// first fixed step at which both bodies are in the world. The two joined bodies do not collide.
class Joint3D : public Behaviour<Joint3D> {
public:
    Joint3D() = default;
    explicit Joint3D(const Joint3DDef& def) : _def(def) {}
    /// Copies the authored values; the copy is not joined until it is live.
    Joint3D(const Joint3D& other) : Behaviour(other), _def(other._def) {}
    ~Joint3D() override;

    const Joint3DDef& Def() const { return _def; }
    Rigidbody3D* ConnectedBody() const { return _def.ConnectedBody; }
    /// Joins to another body from the next fixed step on (a joint already made is made anew).
    void SetConnectedBody(Rigidbody3D* body);
    /// Whether the joint holds its bodies in the world now.
    bool IsJoined() const;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class PhysicsWorld3D;
    Joint3DDef _def;
    PhysicsWorld3D* _world = nullptr;
    JointLink3D* _link = nullptr;
};

} // namespace Engine
