// Drifting bodies: dynamic bodies that can touch nothing.
//
// Box2D looks for new pairs of every shape whose body changes type, all over the broad phase:
// a board letting a hundred bubbles fall at once pays that search a hundred times, for pairs the
// layers then refuse. A dynamic body none of whose solid shapes can meet a solid shape (their
// layers collide with no layer that holds one) needs no pairs, no contacts and no solver: Box2D
// carries it as a kinematic body, which it never pairs with a kinematic or static one, and the
// world integrates its velocity as Box2D integrates a dynamic body's. Box2D's step then moves it
// as it would have moved the dynamic body; queries and triggers see it as before.
#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

namespace Engine {

namespace {

// The mass a body's shapes give it, as Box2D's ResetMassData sums it, in the form GetMassData
// hands it out (inertia about the body's origin).
b2MassData ShapesMass(const b2Body& b) {
    b2MassData sum;
    sum.mass = 0;
    sum.center.SetZero();
    sum.I = 0;
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() == 0.0f) continue;
        b2MassData data;
        f->GetMassData(&data);
        sum.mass += data.mass;
        sum.center += data.mass * data.center;
        sum.I += data.I;
    }
    // Every dynamic body has a mass.
    if (sum.mass > 0.0f)
        sum.center *= 1.0f / sum.mass;
    else
        sum.mass = 1.0f;
    const float centerTerm = sum.mass * b2Dot(sum.center, sum.center);
    const float aboutCenter = sum.I > 0.0f && !b.IsFixedRotation() ? sum.I - centerTerm : 0.0f;
    sum.I = aboutCenter + centerTerm;
    return sum;
}

} // namespace

b2MassData AuthoredMass(const b2MassData& shapes, const Rigidbody2DDef& def) {
    // Keep the shapes' centre and spread of mass, scaled to the authored mass.
    const float mass = std::max(1e-4f, def.Mass);
    const float k = mass / shapes.mass;
    const float centerTerm = b2Dot(shapes.center, shapes.center);
    const float aboutCenter = (shapes.I - shapes.mass * centerTerm) * k;
    b2MassData scaled;
    scaled.mass = mass;
    scaled.center = shapes.center;
    scaled.I = aboutCenter > 1e-6f ? aboutCenter + mass * centerTerm : 0.0f;
    return scaled;
}

BodyMass PhysicsWorld::Impl::DynamicMass(const PhysicsBody& body) const {
    const b2Body& b = *body.body;
    b2MassData data = ShapesMass(b);
    if (!body.component->_def.UseAutoMass) data = AuthoredMass(data, body.component->_def);
    // What SetMassData keeps of it.
    BodyMass mass;
    mass.mass = data.mass > 0.0f ? data.mass : 1.0f;
    mass.inverseMass = 1.0f / mass.mass;
    mass.center = data.center;
    if (data.I > 0.0f && !b.IsFixedRotation()) {
        mass.inertia = data.I - mass.mass * b2Dot(data.center, data.center);
        mass.inverseInertia = 1.0f / mass.inertia;
    }
    return mass;
}

void PhysicsWorld::Impl::CountSolid(int layer, int delta) {
    int& count = solidCounts[layer];
    const bool held = count > 0;
    count += delta;
    if ((count > 0) == held) return;
    solidLayers ^= LayerBit(layer);
    driftDirty = true;
}

void PhysicsWorld::Impl::QueueDrift(PhysicsBody& body) {
    if (body.driftQueued || driftDirty || body.component->_def.Type != RigidbodyType2D::Dynamic) return;
    body.driftQueued = true;
    driftPending.push_back(&body);
}

void PhysicsWorld::Impl::SettleDrift() {
    settling.swap(driftPending);
    if (driftDirty) {
        driftDirty = false;
        settling.clear();
        for (auto& record : bodies) settling.push_back(record.get());
    }
    // Settling a body settles its mass, which would queue it again: it stays marked meanwhile.
    for (PhysicsBody* body : settling) body->driftQueued = true;
    for (PhysicsBody* body : settling) Settle(*body);
    for (PhysicsBody* body : settling) body->driftQueued = false;
    settling.clear();
}

void PhysicsWorld::Impl::Settle(PhysicsBody& body) {
    b2Body* b = body.body;
    if (!b || body.component->_def.Type != RigidbodyType2D::Dynamic) return;
    bool drifts = true;
    for (const b2Fixture* f = b->GetFixtureList(); f && drifts; f = f->GetNext())
        drifts = f->IsSensor() || (layerMasks[ShapeOf(f)->layer] & solidLayers) == 0;
    BodyMass mass;
    if (drifts) {
        mass = DynamicMass(body);
        // Box2D turns a kinematic body about its origin, a dynamic one about its centre of mass.
        drifts = mass.center.x == 0.0f && mass.center.y == 0.0f;
    }
    if (drifts) {
        body.driftMass = mass;
        if (body.drifting) return;
        body.drifting = true;
        // Velocities stay; becoming dynamic wakes a body.
        if (b->GetType() != b2_kinematicBody) b->SetType(b2_kinematicBody);
        b->SetAwake(true);
    } else if (body.drifting || b->GetType() != b2_dynamicBody) {
        body.drifting = false;
        b->SetType(b2_dynamicBody);
        ApplyMass(body);
        // What was pushed since the last step still acts in it.
        if (body.force.x != 0.0f || body.force.y != 0.0f) b->ApplyForceToCenter(body.force, true);
        if (body.torque != 0.0f) b->ApplyTorque(body.torque, true);
    }
}

void PhysicsWorld::Impl::Push(PhysicsBody& body, b2Vec2 force, const b2Vec2* point, bool impulse) {
    b2Body* b = body.body;
    if (!IsDynamic(body)) return;
    const b2Vec2 arm = point ? *point - b->GetWorldCenter() : b2Vec2_zero;
    if (!body.drifting) {
        if (impulse) {
            if (point)
                b->ApplyLinearImpulse(force, *point, true);
            else
                b->ApplyLinearImpulseToCenter(force, true);
            return;
        }
        if (point)
            b->ApplyForce(force, *point, true);
        else
            b->ApplyForceToCenter(force, true);
        body.force += force;
        body.torque += b2Cross(arm, force);
        return;
    }
    b->SetAwake(true);
    if (impulse) {
        b->SetLinearVelocity(b->GetLinearVelocity() + body.driftMass.inverseMass * force);
        b->SetAngularVelocity(b->GetAngularVelocity() + body.driftMass.inverseInertia * b2Cross(arm, force));
        return;
    }
    body.force += force;
    body.torque += b2Cross(arm, force);
}

void PhysicsWorld::Impl::Turn(PhysicsBody& body, float torque, bool impulse) {
    b2Body* b = body.body;
    if (!IsDynamic(body)) return;
    if (!body.drifting) {
        if (impulse) {
            b->ApplyAngularImpulse(torque, true);
            return;
        }
        b->ApplyTorque(torque, true);
        body.torque += torque;
        return;
    }
    b->SetAwake(true);
    if (impulse)
        b->SetAngularVelocity(b->GetAngularVelocity() + body.driftMass.inverseInertia * torque);
    else
        body.torque += torque;
}

void PhysicsWorld::Impl::Drift(float seconds) {
    const float h = seconds;
    const b2Vec2 gravity = world.GetGravity();
    for (auto& record : bodies) {
        PhysicsBody& body = *record;
        if (body.drifting && body.body->IsAwake()) {
            // Box2D's integration of a dynamic body's velocity, term for term.
            b2Body* b = body.body;
            const BodyMass& m = body.driftMass;
            b2Vec2 v = b->GetLinearVelocity();
            float w = b->GetAngularVelocity();
            v += h * m.inverseMass * (b->GetGravityScale() * m.mass * gravity + body.force);
            w += h * m.inverseInertia * body.torque;
            v *= 1.0f / (1.0f + h * b->GetLinearDamping());
            w *= 1.0f / (1.0f + h * b->GetAngularDamping());
            b->SetLinearVelocity(v);
            b->SetAngularVelocity(w);
        }
        // The step uses up what was pushed since the last one (Box2D's own copy included).
        body.force.SetZero();
        body.torque = 0;
    }
}

} // namespace Engine
