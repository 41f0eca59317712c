#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class PhysicsWorld3D;
struct Body3D;

/// How `AddForce` and `AddForceAtPosition` apply their amount: as a force over the next step
/// (newtons), or as an instant change of momentum (N·s).
enum class ForceMode3D : std::uint8_t { Force, Impulse };

/// The authored values of a 3D body, for `AddComponent<Rigidbody3D>(Rigidbody3DDef{...})`.
struct Rigidbody3DDef {
    /// Mass in kilograms; 0 makes a static body that never moves.
    float Mass = 1;
    /// Velocity damping, share of the velocity lost per second (0..1), linear and angular.
    float LinearDamping = 0;
    float AngularDamping = 0.05f;
    /// Seconds a body must stay nearly still before it falls asleep.
    float SleepDelay = 0.5f;
    /// Below these speeds (units per second, degrees per second) a body counts as still.
    float SleepLinearSpeed = 0.3f;
    float SleepAngularSpeed = 30;
    /// Bounciness and friction of its contacts.
    float Restitution = 0.1f;
    float Friction = 0.7f;
};

/// A 3D physics body on a node. Its shapes are the `Collider3D`s of the same node, read when the
/// body enters the scene's `PhysicsWorld3D` (at the first fixed step after the component becomes
/// live); its centre of mass is the middle of those shapes. The body starts at its node's world
/// placement; after each step the node takes the body's, and a node moved by code takes its body
/// along before the next step. The body exists while the component is live.
class Rigidbody3D : public Behaviour<Rigidbody3D> {
public:
    Rigidbody3D();
    explicit Rigidbody3D(const Rigidbody3DDef& def);
    /// Copies the authored values; the copy starts at rest and has no body until it is live.
    Rigidbody3D(const Rigidbody3D& other);
    ~Rigidbody3D() override;

    const Rigidbody3DDef& Def() const { return _def; }
    /// Mass in kilograms (0: static). A change takes effect when the body next enters the world.
    float Mass() const { return _def.Mass; }
    void SetMass(float mass) { _def.Mass = mass; }

    /// Velocity of the centre of mass in world units per second.
    Vector3 LinearVelocity() const;
    void SetLinearVelocity(const Vector3& velocity);
    /// Angular velocity about the world axes in degrees per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& degreesPerSecond);

    /// Pushes the body at its centre of mass (see `ForceMode3D`); a force acts during the next
    /// fixed step only. Static bodies ignore it; a body not yet in the world gets it when it enters.
    void AddForce(const Vector3& force, ForceMode3D mode = ForceMode3D::Force);
    /// The same at a world point, which also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode3D mode = ForceMode3D::Force);

    /// World position of the centre of mass (the node's position before the body exists).
    Vector3 WorldCenterOfMass() const;

    /// Sleeping bodies are not simulated until something touches or wakes them.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    /// Whether the body is in the physics world now (from the first fixed step it is live in).
    bool IsSimulated() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld3D;
    struct PendingPush {
        Vector3 amount;
        Vector3 position;
        bool atCenter;
        ForceMode3D mode;
    };

    Rigidbody3DDef _def;
    Vector3 _linearVelocity;
    Vector3 _angularVelocity; // degrees per second
    bool _sleepRequested = false;
    std::vector<PendingPush> _pending; // pushes waiting for the body to enter the world
    PhysicsWorld3D* _world = nullptr;
    Body3D* _body = nullptr;
};

} // namespace Engine
