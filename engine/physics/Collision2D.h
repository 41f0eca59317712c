#pragma once
#include "engine/core/Math.h"

namespace Engine {

class Collider2D;
class Node;
class Rigidbody2D;

/// One point of a solid contact, in world units.
struct ContactPoint2D {
    Vector2 point;
    /// Unit normal pointing from the other collider towards the one receiving the notice.
    Vector2 normal;
    /// Negative when the shapes overlap.
    float separation = 0;
};

/// The notice of a solid contact that began in the last physics step, as seen by the node that
/// receives it. The pointers are valid while the notice is being delivered.
struct Collision2D {
    /// The other side: its collider, the body it belongs to (nullptr for a collider without a
    /// body), the collider's node and the body's node (the collider's node when it has no body).
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Node* node = nullptr;
    Node* bodyNode = nullptr;
    /// This side: the collider that touched and its body.
    Collider2D* ownCollider = nullptr;
    Rigidbody2D* ownRigidbody = nullptr;
    /// Velocity of the other body minus this body's at the first contact point, in units per second.
    Vector2 relativeVelocity;
    int contactCount = 0;
    ContactPoint2D contacts[2];
};

} // namespace Engine
