#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;

/// The 2D physics of one scene (`scene.System<PhysicsWorld>()`), on Box2D. It mirrors the
/// scene's live bodies and colliders, steps once per fixed step, moves the nodes of moving bodies
/// and then delivers the contact and trigger notices of the step, once per pair of nodes.
///
/// Changes made by game code (placement, parents, layers, active flags, switched colliders) are
/// picked up lazily before the next step or query, so queries always see the scene as it is.
/// Queries report trigger colliders unless `SetQueriesHitTriggers(false)`; layer masks select
/// the colliders by their node's layer. Casts reach at most `MaxCastDistance` units.
class PhysicsWorld : public SceneSystem {
public:
    /// The longest ray, line or shape cast, in world units; longer casts are cut to it.
    static constexpr float MaxCastDistance = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Steps the simulation by seconds, then moves the nodes of moving bodies and delivers the
    /// step's `OnCollisionEnter2D` and `OnTriggerEnter2D` notices. Called by the scene.
    void FixedStep(Scene& scene, float seconds) override;

    /// Acceleration of gravity in units per second squared; (0, -9.81) unless changed.
    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);

    /// Whether colliders on layers a and b (0..31) collide and trigger each other; all pairs do
    /// unless changed. Symmetric. Queries ignore this matrix (they take a layer mask).
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    /// The layers that layer collides with.
    LayerMask CollisionMask(int layer) const;

    /// Whether queries report trigger colliders (true unless changed).
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    // Queries. Direction vectors need not be unit length; a zero direction or distance tests
    // the start only. A collider that covers the start point is hit at distance 0.

    /// The nearest collider along a ray, within distance units.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
    /// Every collider along a ray into results (at most capacity), nearest first; returns the count.
    int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity, float distance,
                        LayerMask mask);
    /// The nearest collider on the segment from start to end.
    RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask mask);
    /// Every collider on the segment into results (at most capacity), nearest first; equal
    /// distances in the order of the colliders' centres along the line, then of their creation.
    int LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D* results, int capacity, LayerMask mask);
    /// The first collider a box of size (width, height), turned by angleDeg and centred at
    /// origin, touches when moved distance units along direction.
    RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angleDeg, Vector2 direction, float distance,
                         LayerMask mask);
    /// A collider that contains the point (the earliest created one when several do), or nullptr.
    Collider2D* OverlapPoint(Vector2 point, LayerMask mask);
    /// A collider that touches the circle, or nullptr.
    Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask mask);
    /// A collider that touches the box, or nullptr.
    Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDeg, LayerMask mask);

    /// Brings the world up to date with the scene now (queries and steps do it themselves).
    void SyncTransforms();

    /// Bodies and colliders in the world now (a collider without a body counts as a collider only).
    int BodyCount() const;
    int ColliderCount() const;
    /// Dynamic bodies that can touch nothing (their solid colliders' layers collide with no layer
    /// holding a solid collider), which the world moves itself, cheaper than a full simulation
    /// and in the same way. Brings the world up to date first.
    int DriftingBodyCount() const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    /// The Box2D side, defined in the physics sources only.
    struct Impl;

    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
