#pragma once
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/physics/RaycastHit2D.h"

namespace Engine {

class Collider2D;
class PhysicsWorld;

/// Physics queries on the active scene (`Scene::Active()`), as the usual engines offer them.
/// Each sees the scene as it is now, including placements, layers, active flags and switched
/// colliders changed this frame. Without an active scene or any physics in it, nothing is hit.
/// See `PhysicsWorld` for the rules (triggers, start points, tie order).
class Physics2D {
public:
    /// The default distance of rays and casts: as far as they go (`PhysicsWorld::MaxCastDistance`).
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// The physics of the active scene, or nullptr when it has none yet.
    static PhysicsWorld* World();

    /// The nearest collider along a ray of distance world units from origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                LayerMask mask = AllLayers);
    /// Every collider along the ray, nearest first, into the caller's buffer; returns the count.
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity,
                               float distance = Infinity, LayerMask mask = AllLayers);
    /// The nearest collider on the segment from start to end.
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask mask = AllLayers);
    /// Every collider on the segment, nearest first, into the caller's buffer of capacity hits;
    /// returns how many were written (further hits are dropped).
    static int LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D* results, int capacity,
                                LayerMask mask = AllLayers);
    /// The first collider touched by a box of size, turned by angleDeg degrees, moved from origin
    /// along direction for distance units.
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angleDeg, Vector2 direction,
                                float distance = Infinity, LayerMask mask = AllLayers);
    /// A collider containing the point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, LayerMask mask = AllLayers);
    /// A collider touching the circle, or nullptr.
    static Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask mask = AllLayers);
    /// A collider touching the box, or nullptr.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDeg, LayerMask mask = AllLayers);

    /// Applies the scene's pending changes to the physics now (queries do it themselves).
    static void SyncTransforms();
};

} // namespace Engine
