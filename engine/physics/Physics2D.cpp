/*
 * Forwards static physics queries to the PhysicsWorld of the active scene. The world is looked up
 * on each call and not cached, so queries follow a change of active scene. Without a scene or a
 * world they return a default hit, 0 or nullptr instead of failing.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

PhysicsWorld* Physics2D::World() {
    Scene* scene = Scene::Active();
    // Null when no scene is active or the scene has no PhysicsWorld, so callers must test the
    // result before using it.
    return scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    PhysicsWorld* world = World();
    return world ? world->Raycast(origin, direction, distance, mask) : RaycastHit2D{};
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, RaycastHit2D* results, int capacity, float distance,
                               LayerMask mask) {
    PhysicsWorld* world = World();
    // Without a world, results is left untouched and the count is 0, so read only as many entries
    // as the returned count.
    return world ? world->RaycastNonAlloc(origin, direction, results, capacity, distance, mask) : 0;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, LayerMask mask) {
    PhysicsWorld* world = World();
    return world ? world->Linecast(start, end, mask) : RaycastHit2D{};
}

int Physics2D::LinecastNonAlloc(Vector2 start, Vector2 end, RaycastHit2D* results, int capacity, LayerMask mask) {
    PhysicsWorld* world = World();
    return world ? world->LinecastNonAlloc(start, end, results, capacity, mask) : 0;
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angleDeg, Vector2 direction, float distance,
                                LayerMask mask) {
    PhysicsWorld* world = World();
    return world ? world->BoxCast(origin, size, angleDeg, direction, distance, mask) : RaycastHit2D{};
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask mask) {
    PhysicsWorld* world = World();
    return world ? world->OverlapPoint(point, mask) : nullptr;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
    PhysicsWorld* world = World();
    return world ? world->OverlapCircle(center, radius, mask) : nullptr;
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angleDeg, LayerMask mask) {
    PhysicsWorld* world = World();
    return world ? world->OverlapBox(center, size, angleDeg, mask) : nullptr;
}

void Physics2D::SyncTransforms() {
    // Without a world the call does nothing, so it can be made before any physics exists in the
    // scene.
    if (PhysicsWorld* world = World()) world->SyncTransforms();
}

} // namespace Engine
