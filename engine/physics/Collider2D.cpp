/*
 * Ties a collider component to its shape in the scene's physics world: OnEnable adds the shape,
 * OnDisable removes it, and the setters mark it dirty in between. _world and _shape are set and
 * cleared together, so a non-null _shape means that _world can be used. Queries call Prepare
 * before they read the shape.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsInternal.h"

namespace Engine {

Collider2D::Collider2D(Kind kind, Vector2 offset, bool isTrigger, const ColliderMaterial2D& material)
    : _kind(kind),
      _offset(offset),
      _isTrigger(isTrigger),
      _material(material) {}

// _world and _shape stay null, so the copy gets its own shape in OnEnable; sharing one would make
// both destructors remove it.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      _kind(other._kind),
      _offset(other._offset),
      _isTrigger(other._isTrigger),
      _material(other._material) {}

Collider2D::~Collider2D() {
    if (_world && _shape) _world->_impl->RemoveShape(_shape);
}

void Collider2D::OnEnable() {
    Scene* scene = GetScene();
    // A second call while live would otherwise add another shape and lose track of the first.
    if (!scene || _shape) return;
    _world = &scene->System<PhysicsWorld>();
    _shape = _world->_impl->AddShape(*this);
}

void Collider2D::OnDisable() {
    if (!_shape) return;
    _world->_impl->RemoveShape(_shape);
    _shape = nullptr;
    _world = nullptr;
}

void Collider2D::GeometryChanged() {
    if (_shape) _world->_impl->MarkGeometryDirty(_shape);
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    GeometryChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    GeometryChanged();
}

void Collider2D::SetMaterial(const ColliderMaterial2D& material) {
    _material = material;
    GeometryChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (!_shape) return nullptr;
    _world->_impl->Prepare();
    // _shape is read afresh after Prepare, and a shape without an owner gives nullptr.
    return _shape && _shape->owner ? _shape->owner->component : nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!_shape) return false;
    _world->_impl->Prepare();
    return _shape && _shape->fixture && _shape->fixture->TestPoint(ToB2(point));
}

CircleCollider2D::CircleCollider2D(const CircleCollider2DDef& def)
    : Behaviour(Kind::Circle, def.Offset, def.IsTrigger, def.Material),
      _radius(def.Radius) {}

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    GeometryChanged();
}

BoxCollider2D::BoxCollider2D(const BoxCollider2DDef& def)
    : Behaviour(Kind::Box, def.Offset, def.IsTrigger, def.Material),
      _size(def.Size) {}

void BoxCollider2D::SetSize(Vector2 size) {
    _size = size;
    GeometryChanged();
}

} // namespace Engine
