/*
 * Registers a joint with the scene's 3D world while enabled; the link exists from `OnEnable`, its
 * constraint only once the world has joined the bodies.
 */
#include "engine/physics3d/Joint3D.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"
#include "engine/physics3d/Physics3DInternal.h"
#include "engine/physics3d/Rigidbody3D.h"

namespace Engine {

Joint3D::~Joint3D() {
    if (_world && _link) _world->_impl->RemoveJoint(_link);
}

void Joint3D::OnEnable() {
    Scene* scene = GetScene();
    if (!scene || _link) return;
    _world = &scene->System<PhysicsWorld3D>();
    _link = _world->_impl->AddJoint(*this);
}

void Joint3D::OnDisable() {
    if (!_link) return;
    _world->_impl->RemoveJoint(_link);
    _link = nullptr;
    _world = nullptr;
}

void Joint3D::SetConnectedBody(Rigidbody3D* body) {
    _def.ConnectedBody = body;
    // Drops only the constraint to the previous body; the link stays registered, so the joint can
    // be made again.
    if (_link) _world->_impl->Unjoin(*_link);
}

bool Joint3D::IsJoined() const { return _link && _link->constraint; }

void Joint3D::RemapReferences(const CloneMap& map) { map.Remap(_def.ConnectedBody); }

} // namespace Engine
