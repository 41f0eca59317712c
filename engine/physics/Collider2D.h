#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody2D;
struct PhysicsShape;

/// Surface values shared by every collider kind.
struct ColliderMaterial2D {
    /// Mass per square unit, used by bodies with automatic mass.
    float Density = 1;
    /// Coulomb friction, usually in [0, 1].
    float Friction = 0.4f;
    /// Restitution: 0 stops dead, 1 bounces back fully.
    float Bounciness = 0;
};

/// A 2D shape on a node. It belongs to the nearest `Rigidbody2D` on its node or above it; with
/// none it is a static shape of its own. Its layer is its node's layer; it scales with the node's
/// lossy scale. A trigger reports `OnTriggerEnter2D` instead of colliding. Switching the component
/// off (`SetEnabled(false)`) or deactivating the node removes the shape from contacts and queries.
class Collider2D : public Component {
public:
    enum class Kind : std::uint8_t { Circle, Box };

    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    /// Which concrete collider this is.
    Kind ShapeKind() const { return _kind; }

    /// Trigger colliders take part in no collision; they notice colliders that enter them.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    /// Centre of the shape in the node's local space (scaled with the node).
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    const ColliderMaterial2D& Material() const { return _material; }
    void SetMaterial(const ColliderMaterial2D& material);

    /// The body this collider belongs to, or nullptr for a collider without any body above it.
    Rigidbody2D* AttachedRigidbody() const;

    /// Whether a world point lies inside the shape (false while the collider is not live).
    bool OverlapPoint(Vector2 point) const;

    /// Lifecycle: the shape enters the scene's physics world when live and leaves it when not.
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D(Kind kind, Vector2 offset, bool isTrigger, const ColliderMaterial2D& material);
    /// Tells the world that the shape's geometry changed; it is rebuilt before the next step or query.
    void GeometryChanged();

private:
    friend class PhysicsWorld;

    Kind _kind;
    Vector2 _offset;
    bool _isTrigger = false;
    ColliderMaterial2D _material;
    PhysicsWorld* _world = nullptr;
    PhysicsShape* _shape = nullptr;
};

/// The authored values of a circle collider.
struct CircleCollider2DDef {
    /// Radius in the node's local units.
    float Radius = 0.5f;
    Vector2 Offset;
    bool IsTrigger = false;
    ColliderMaterial2D Material;
};

/// A circle collider; the radius scales with the larger of the node's x and y scales.
class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
public:
    CircleCollider2D() : CircleCollider2D(CircleCollider2DDef{}) {}
    explicit CircleCollider2D(const CircleCollider2DDef& def);

    float Radius() const { return _radius; }
    void SetRadius(float radius);

private:
    float _radius;
};

/// The authored values of a box collider.
struct BoxCollider2DDef {
    /// Width and height in the node's local units.
    Vector2 Size{1, 1};
    Vector2 Offset;
    bool IsTrigger = false;
    ColliderMaterial2D Material;
};

/// An axis-aligned box in the node's local space (it turns with the node).
class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
public:
    BoxCollider2D() : BoxCollider2D(BoxCollider2DDef{}) {}
    explicit BoxCollider2D(const BoxCollider2DDef& def);

    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

private:
    Vector2 _size;
};

} // namespace Engine
