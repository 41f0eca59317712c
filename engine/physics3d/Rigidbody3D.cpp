/*
 * Lets a body be used the same way before and after it enters the physics world. While Simulated
 * finds no Bullet body, velocities are stored and pushes wait in _pending, and Enter in the
 * physics world hands both over. Afterwards the getters read Bullet directly. OnEnable registers a
 * record with the world; OnDisable saves the velocities and removes it, so the component can come
 * back with its motion.
 */
#include "engine/physics3d/Rigidbody3D.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics3d/Physics3DInternal.h"

namespace Engine {

namespace {
// Null in two cases: there is no record at all, or the record still waits for the next fixed step.
btRigidBody* Simulated(Body3D* body) { return body ? body->body.get() : nullptr; }
} // namespace

Rigidbody3D::Rigidbody3D() = default;
Rigidbody3D::Rigidbody3D(const Rigidbody3DDef& def) : _def(def) {}
// A copy starts at rest: velocities and pushes belong to the simulation, not to the authored body.
Rigidbody3D::Rigidbody3D(const Rigidbody3D& other) : Behaviour(other), _def(other._def) {}

// OnDisable clears both pointers, so this acts only when the component is destroyed while still
// registered.
Rigidbody3D::~Rigidbody3D() {
    if (_world && _body) _world->_impl->RemoveBody(_body);
}

void Rigidbody3D::OnEnable() {
    Scene* scene = GetScene();
    if (!scene || _body) return;
    _world = &scene->System<PhysicsWorld3D>();
    _body = _world->_impl->AddBody(*this);
}

void Rigidbody3D::OnDisable() {
    if (!_body) return;
    // Keep the motion, so that the body moves on as it did when it comes back.
    if (btRigidBody* b = Simulated(_body)) {
        _linearVelocity = FromBt(b->getLinearVelocity());
        _angularVelocity = FromBt(b->getAngularVelocity()) * Mathf::Rad2Deg;
    }
    _world->_impl->RemoveBody(_body);
    // RemoveBody has freed the record, so the pointer must not outlive it; a null _body also lets
    // OnEnable register again.
    _body = nullptr;
    _world = nullptr;
}

bool Rigidbody3D::IsSimulated() const { return Simulated(_body) != nullptr; }

Vector3 Rigidbody3D::LinearVelocity() const {
    if (btRigidBody* b = Simulated(_body)) return FromBt(b->getLinearVelocity());
    return _linearVelocity;
}

void Rigidbody3D::SetLinearVelocity(const Vector3& velocity) {
    _linearVelocity = velocity;
    if (btRigidBody* b = Simulated(_body); b && !b->isStaticObject()) {
        // A sleeping body would not move with its new velocity.
        b->activate(true);
        b->setLinearVelocity(ToBt(velocity));
    }
}

Vector3 Rigidbody3D::AngularVelocity() const {
    if (btRigidBody* b = Simulated(_body)) return FromBt(b->getAngularVelocity()) * Mathf::Rad2Deg;
    return _angularVelocity;
}

void Rigidbody3D::SetAngularVelocity(const Vector3& degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (btRigidBody* b = Simulated(_body); b && !b->isStaticObject()) {
        b->activate(true);
        b->setAngularVelocity(ToBt(degreesPerSecond * Mathf::Deg2Rad));
    }
}

void Rigidbody3D::AddForce(const Vector3& force, ForceMode3D mode) {
    btRigidBody* b = Simulated(_body);
    if (!b) {
        _pending.push_back({force, {}, true, mode});
        return;
    }
    if (b->isStaticObject()) return;
    b->activate(true);
    if (mode == ForceMode3D::Force)
        b->applyCentralForce(ToBt(force));
    else
        b->applyCentralImpulse(ToBt(force));
}

void Rigidbody3D::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode3D mode) {
    btRigidBody* b = Simulated(_body);
    if (!b) {
        _pending.push_back({force, position, false, mode});
        return;
    }
    if (b->isStaticObject()) return;
    b->activate(true);
    // Bullet wants the arm from the centre of mass, in world axes: a centre at (0, 1, 0) and a
    // push at (0, 2, 0) give (0, 1, 0).
    btVector3 at = ToBt(position) - b->getCenterOfMassPosition();
    if (mode == ForceMode3D::Force)
        b->applyForce(ToBt(force), at);
    else
        b->applyImpulse(ToBt(force), at);
}

Vector3 Rigidbody3D::WorldCenterOfMass() const {
    if (btRigidBody* b = Simulated(_body)) return FromBt(b->getCenterOfMassPosition());
    return GetNode().Position();
}

bool Rigidbody3D::IsSleeping() const {
    if (btRigidBody* b = Simulated(_body)) return b->getActivationState() == ISLAND_SLEEPING;
    return _sleepRequested;
}

void Rigidbody3D::WakeUp() {
    // Also takes back a Sleep called before the body entered, which Enter would otherwise apply.
    _sleepRequested = false;
    if (btRigidBody* b = Simulated(_body)) b->activate(true);
}

void Rigidbody3D::Sleep() {
    // Kept for Enter, in case there is no Bullet body yet.
    _sleepRequested = true;
    if (btRigidBody* b = Simulated(_body); b && !b->isStaticObject()) {
        b->setActivationState(ISLAND_SLEEPING);
        b->setLinearVelocity({0, 0, 0});
        b->setAngularVelocity({0, 0, 0});
    }
}

} // namespace Engine
