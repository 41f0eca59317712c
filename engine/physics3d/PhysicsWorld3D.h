#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace Engine {

class Rigidbody3D;
class Joint3D;

/// The 3D physics of one scene (`scene.System<PhysicsWorld3D>()`), on Bullet. It mirrors the
/// scene's live 3D bodies and joints, steps once per fixed step and then places the nodes of the
/// moving bodies, parents before children, so a body's node sits where its body is even when it
/// hangs under another body's node. Bodies, colliders and joints made live since the last step
/// enter the world at the start of the next one.
class PhysicsWorld3D : public SceneSystem {
public:
    PhysicsWorld3D();
    ~PhysicsWorld3D() override;
    PhysicsWorld3D(const PhysicsWorld3D&) = delete;
    PhysicsWorld3D& operator=(const PhysicsWorld3D&) = delete;

    /// Steps the simulation by seconds (one step) and writes the bodies' placements back to
    /// their nodes. Called by the scene after every `FixedUpdate`.
    void FixedStep(Scene& scene, float seconds) override;

    /// Acceleration of gravity in units per second squared; (0, -9.81, 0) unless changed.
    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    /// Bodies and joints in the world now.
    int BodyCount() const;
    int JointCount() const;

private:
    friend class Rigidbody3D;
    friend class Joint3D;
    /// The Bullet side, defined in the physics3d sources only.
    struct Impl;

    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
