/*
 * Stores a body's settings and velocities on the component and forwards them to a Box2D body while
 * one exists. `OnEnable` registers with the scene's world and `OnDisable` or the destructor leaves
 * it. Setters write the stored value first, so a change made without a body is kept. Methods that
 * depend on placement or mass call `Prepare` before they test the pointers. `_body` and
 * `_body->body` are tested separately because the entry can exist without its Box2D body.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsInternal.h"

namespace Engine {

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::Rigidbody2D(const Rigidbody2DDef& def) : _def(def) {}

// A copy starts at rest: velocities belong to the simulation, not to the authored body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other) : Behaviour(other), _def(other._def) {}

// `OnDisable` clears both pointers, so a body that has already left the world is not removed
// twice.
Rigidbody2D::~Rigidbody2D() {
    if (_world && _body) _world->_impl->RemoveBody(_body);
}

void Rigidbody2D::OnEnable() {
    Scene* scene = GetScene();
    if (!scene || _body) return;
    _world = &scene->System<PhysicsWorld>();
    _body = _world->_impl->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (!_body) return;
    // Keep the motion, so that the body moves on as it did when it comes back.
    if (b2Body* b = _body->body) {
        // Read before `RemoveBody`, which ends the use of `_body`. Box2D turns in radians and the
        // field holds degrees: about 3.14 rad/s is kept as 180.
        _linearVelocity = FromB2(b->GetLinearVelocity());
        _angularVelocity = b->GetAngularVelocity() * Mathf::Rad2Deg;
    }
    _world->_impl->RemoveBody(_body);
    _body = nullptr;
    _world = nullptr;
}

// Const for the getters' sake, though it may update the world. Does nothing without a world, so
// callers still need their own null tests.
void Rigidbody2D::Prepare() const {
    if (_world) _world->_impl->Prepare();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _def.Type = type;
    if (_body) _world->_impl->ApplyBodyType(*_body);
}

void Rigidbody2D::SetGravityScale(float scale) {
    _def.GravityScale = scale;
    if (!_body || !_body->body) return;
    _body->body->SetGravityScale(scale);
    // A resting body would otherwise hang in the air until something touched it.
    if (PhysicsWorld::Impl::IsDynamic(*_body)) _body->body->SetAwake(true);
}

// A drifting body's mass comes from `driftMass`, so that case is tested first. Box2D reports zero
// mass for kinematic and static bodies, hence the authored value for them.
float Rigidbody2D::Mass() const {
    Prepare();
    if (_body && _body->drifting) return _body->driftMass.mass;
    if (_body && _body->body && _body->body->GetType() == b2_dynamicBody) return _body->body->GetMass();
    return _def.Mass;
}

void Rigidbody2D::SetMass(float mass) {
    _def.Mass = mass;
    if (_body) _world->_impl->ApplyMass(*_body);
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
    _def.UseAutoMass = useAutoMass;
    if (_body) _world->_impl->ApplyMass(*_body);
}

float Rigidbody2D::Inertia() const {
    Prepare();
    if (!_body || !_body->body) return 0;
    if (_body->drifting) return _body->driftMass.inertia;
    const b2Body* b = _body->body;
    // Box2D gives the inertia about the body's origin.
    b2Vec2 c = b->GetLocalCenter();
    // Parallel axis theorem: with mass 2, a centre 3 units from the origin and inertia 20 there,
    // the result is 20 - 2 * 9 = 2. The clamp stops rounding from giving a negative value.
    return std::max(0.0f, b->GetInertia() - b->GetMass() * b2Dot(c, c));
}

void Rigidbody2D::SetLinearDrag(float drag) {
    _def.LinearDrag = drag;
    // Negative damping would speed the body up, so Box2D gets at least 0.
    if (_body && _body->body) _body->body->SetLinearDamping(std::max(0.0f, drag));
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _def.AngularDrag = drag;
    if (_body && _body->body) _body->body->SetAngularDamping(std::max(0.0f, drag));
}

void Rigidbody2D::SetContinuous(bool continuous) {
    _def.Continuous = continuous;
    if (_body && _body->body) _body->body->SetBullet(continuous);
}

// Needs no `Prepare`, as it reads no placement. The field can lag behind the simulation while a
// Box2D body exists, so the body is asked first.
Vector2 Rigidbody2D::LinearVelocity() const {
    if (_body && _body->body) return FromB2(_body->body->GetLinearVelocity());
    return _linearVelocity;
}

void Rigidbody2D::SetLinearVelocity(Vector2 velocity) {
    _linearVelocity = velocity;
    if (_body && _body->body) _body->body->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    if (_body && _body->body) return _body->body->GetAngularVelocity() * Mathf::Rad2Deg;
    return _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (_body && _body->body) _body->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    _def.Constraints = constraints;
    if (!_body) return;
    // Hold the coordinates the body has now, including a move of its node this frame.
    Prepare();
    _world->_impl->ApplyConstraints(*_body);
}

// Unlike a velocity, a push without a body is dropped, not stored for later. The null point means
// that no world position was given.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    Prepare();
    if (!_body || !_body->body) return;
    _world->_impl->Push(*_body, ToB2(force), nullptr, mode == ForceMode2D::Impulse);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    Prepare();
    if (!_body || !_body->body) return;
    const b2Vec2 point = ToB2(position);
    _world->_impl->Push(*_body, ToB2(force), &point, mode == ForceMode2D::Impulse);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    Prepare();
    if (!_body || !_body->body) return;
    _world->_impl->Turn(*_body, torque, mode == ForceMode2D::Impulse);
}

Vector2 Rigidbody2D::Position() const {
    Prepare();
    if (_body && _body->body) return FromB2(_body->body->GetPosition());
    return Vector2(GetNode().Position());
}

float Rigidbody2D::Rotation() const {
    Prepare();
    if (_body && _body->body) return _body->body->GetAngle() * Mathf::Rad2Deg;
    return PlanarAngle(GetNode().Rotation()) * Mathf::Rad2Deg;
}

// Without a Box2D body there is no mass centre to ask for, so the node's position stands in.
Vector2 Rigidbody2D::WorldCenterOfMass() const {
    Prepare();
    if (_body && _body->body) return FromB2(_body->body->GetWorldCenter());
    return Vector2(GetNode().Position());
}

bool Rigidbody2D::IsAwake() const {
    Prepare();
    return _body && _body->body && _body->body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    Prepare();
    if (_body && _body->body) _body->body->SetAwake(true);
}

// Box2D clears the velocities and pending forces of a body put to sleep, so waking it does not
// resume its motion.
void Rigidbody2D::Sleep() {
    Prepare();
    if (_body && _body->body) _body->body->SetAwake(false);
}

} // namespace Engine
