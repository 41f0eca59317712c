#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class PhysicsWorld;
struct PhysicsBody;

/// How the physics moves a body: dynamic bodies respond to gravity, forces and contacts;
/// kinematic bodies move only by their velocity (contacts do not push them); static bodies never move.
enum class RigidbodyType2D : std::uint8_t { Dynamic, Kinematic, Static };

/// How `AddForce` and `AddTorque` apply their amount: as a force over the next step, or as an
/// instant change of momentum.
enum class ForceMode2D : std::uint8_t { Force, Impulse };

/// Movement a body is kept from, in world axes. Flags combine with `|`.
enum class RigidbodyConstraints2D : std::uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
/// Whether every flag of `flag` is set in `set`.
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

/// The authored values of a body, for `AddComponent<Rigidbody2D>(Rigidbody2DDef{...})`.
struct Rigidbody2DDef {
    RigidbodyType2D Type = RigidbodyType2D::Dynamic;
    /// Multiplier of the world's gravity for this body.
    float GravityScale = 1;
    /// Mass in kilograms, used unless `UseAutoMass`.
    float Mass = 1;
    /// Mass from the colliders' areas times their densities instead of `Mass`.
    bool UseAutoMass = false;
    /// Velocity damping per second, linear and angular.
    float LinearDrag = 0;
    float AngularDrag = 0.05f;
    RigidbodyConstraints2D Constraints = RigidbodyConstraints2D::None;
    /// Continuous collision against every other body (fast, small bodies).
    bool Continuous = false;
};

/// A 2D physics body on a node. The body follows its node: a node moved by code teleports the
/// body before the next step or query; after each step the node follows a moving body. Colliders
/// on this node and on nodes under it (down to the next body) are the body's shapes. The body
/// exists in the world while the component is live (enabled, on an active node in a scene);
/// velocities and settings are kept on the component while it is not.
class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    Rigidbody2D();
    explicit Rigidbody2D(const Rigidbody2DDef& def);
    /// Copies the authored values and velocities; the copy has no body until it is live.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    /// Body type; a change takes effect at once (contacts of the body begin anew).
    RigidbodyType2D BodyType() const { return _def.Type; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return _def.Type == RigidbodyType2D::Kinematic; }

    /// Multiplier of the world's gravity.
    float GravityScale() const { return _def.GravityScale; }
    void SetGravityScale(float scale);

    /// Mass in kilograms (with `UseAutoMass`: the mass the colliders give, once the body exists).
    float Mass() const;
    void SetMass(float mass);
    bool UseAutoMass() const { return _def.UseAutoMass; }
    void SetUseAutoMass(bool useAutoMass);
    /// Rotational inertia about the centre of mass, in kg·m² (0 while rotation is frozen).
    float Inertia() const;

    /// Velocity damping per second.
    float LinearDrag() const { return _def.LinearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return _def.AngularDrag; }
    void SetAngularDrag(float drag);

    /// Continuous collision detection against every body (also kinematic and dynamic ones).
    bool IsContinuous() const { return _def.Continuous; }
    void SetContinuous(bool continuous);

    /// Velocity of the centre of mass in world units per second.
    Vector2 LinearVelocity() const;
    void SetLinearVelocity(Vector2 velocity);
    /// Angular velocity in degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Frozen movement. Position freezes hold the coordinate the body has when the freeze is set
    /// (or when its node is moved) and zero that velocity each step; `None` releases everything.
    RigidbodyConstraints2D Constraints() const { return _def.Constraints; }
    void SetConstraints(RigidbodyConstraints2D constraints);

    /// Pushes the body at its centre of mass: a force in newtons over the next step, or an
    /// impulse in N·s at once. Only dynamic bodies respond; nothing happens while not live.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// The same, applied at a world point (also turning the body).
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    /// Turns the body: a torque in N·m over the next step, or an angular impulse in N·m·s.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// World position of the body's origin (its node's position) and its angle in degrees.
    Vector2 Position() const;
    float Rotation() const;
    /// World position of the centre of mass.
    Vector2 WorldCenterOfMass() const;

    /// Sleeping bodies are not simulated until something touches or wakes them.
    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    /// Whether the body is in the physics world now (the component is live).
    bool IsSimulated() const { return _body != nullptr; }

    /// Lifecycle: the body enters the scene's physics world when live and leaves it when not.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    /// Brings the world up to date with the scene so the body exists and sits where its node is.
    void Prepare() const;

    Rigidbody2DDef _def;
    Vector2 _linearVelocity;
    float _angularVelocity = 0; // degrees per second
    PhysicsWorld* _world = nullptr;
    PhysicsBody* _body = nullptr;
};

} // namespace Engine
