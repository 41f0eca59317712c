#pragma once
#include "engine/core/Math.h"

namespace Engine {

class Collider2D;
class Node;
class Rigidbody2D;

/// The result of a ray, line or shape cast. Falsy when nothing was hit. The pointers stay valid
/// until the hit collider or its node is removed.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// The body of the collider, or nullptr for a collider without a body.
    Rigidbody2D* rigidbody = nullptr;
    /// The collider's node.
    Node* node = nullptr;
    /// Where the cast touched the collider, and the collider's surface normal there (pointing
    /// back along the cast when the cast started inside the collider).
    Vector2 point;
    Vector2 normal;
    /// Shape casts: the centre of the cast shape when it touched. Rays and lines: the point.
    Vector2 centroid;
    /// Distance along the cast in world units (0 when the start already lies in the collider)
    /// and that distance as a fraction of the cast's length.
    float distance = 0;
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
};

} // namespace Engine
