// Contacts and triggers of a step, and their delivery to the nodes involved.
#include <algorithm>

#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsInternal.h"

namespace Engine {

namespace {

// Folds two creation serials into one key that does not depend on argument order: the smaller
// fills the upper 32 bits, the larger the lower. Serials 7 and 3 give (3 << 32) | 7 either way
// round, so a pair keeps its key from step to step.
std::uint64_t PairKey(const PhysicsShape& a, const PhysicsShape& b) {
    std::uint32_t lo = std::min(a.serial, b.serial), hi = std::max(a.serial, b.serial);
    return (std::uint64_t{lo} << 32) | hi;
}

// A collider without a body stands for itself, so its own node is used.
Node& BodyNode(Collider2D& collider, Rigidbody2D* body) { return body ? body->GetNode() : collider.GetNode(); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Box2D callbacks, inside the step: record only.

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Triggers are found by the overlap pass after the step, which also sees kinematic and
    // sleeping bodies; Box2D's sensor contacts would only duplicate it.
    if (a->IsSensor() || b->IsSensor()) return false;
    // Just a's row of the layer table is read, so the answer is independent of argument order as
    // long as the rows mirror each other.
    return (layerMasks[ShapeOf(a)->layer] & LayerBit(ShapeOf(b)->layer)) != 0;
}

// Copies what the notice will need into a record, since no handler may run while Box2D is
// stepping. Colliders and bodies are held as weak references because an earlier handler may remove
// them before the record's turn comes.
void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    PhysicsShape* a = ShapeOf(fa);
    PhysicsShape* b = ShapeOf(fb);
    ContactRecord record;
    record.a = a->component;
    record.b = b->component;
    record.bodyA = a->owner ? a->owner->component : nullptr;
    record.bodyB = b->owner ? b->owner->component : nullptr;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    record.count = std::min(2, contact->GetManifold()->pointCount);
    for (int i = 0; i < record.count; ++i) {
        record.points[i] = manifold.points[i];
        record.separations[i] = manifold.separations[i];
    }
    record.normal = manifold.normal;
    // The relative velocity needs a place to be measured at: body A's centre of mass serves when
    // the contact has no points.
    b2Vec2 at = record.count > 0 ? manifold.points[0] : fa->GetBody()->GetWorldCenter();
    // Taken here and not at delivery, by which time the solver may have changed both velocities.
    // With a at rest and b falling at 3 units per second this is (0, -3).
    record.relativeVelocity =
        fb->GetBody()->GetLinearVelocityFromWorldPoint(at) - fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    contacts.push_back(std::move(record));
}

// ---------------------------------------------------------------------------------------------
// Triggers: every trigger is tested against what overlaps it after each step.

void PhysicsWorld::Impl::FindTriggerEnters() {
    // Enter notices come from comparing two passes: the overlaps found now against the sorted keys
    // the previous pass left in overlapping. Returning true from this callback moves on to the
    // next candidate.
    struct Overlaps : b2QueryCallback {
        Impl* impl;
        PhysicsShape* trigger;
        bool ReportFixture(b2Fixture* fixture) override {
            PhysicsShape* other = ShapeOf(fixture);
            if (other == trigger || fixture->GetBody() == trigger->fixture->GetBody()) return true;
            // A pair of triggers is tested once, from the earlier one.
            if (fixture->IsSensor() && other->serial < trigger->serial) return true;
            if ((impl->layerMasks[trigger->layer] & LayerBit(other->layer)) == 0) return true;
            // Like the solid contacts, two motionless shapes never notice each other.
            if (fixture->GetBody()->GetType() == b2_staticBody &&
                trigger->fixture->GetBody()->GetType() == b2_staticBody)
                return true;
            // The broad phase offers candidates by their enlarged bounds; the exact shapes decide
            // here.
            if (!b2TestOverlap(trigger->fixture->GetShape(), 0, fixture->GetShape(), 0,
                               trigger->fixture->GetBody()->GetTransform(), fixture->GetBody()->GetTransform()))
                return true;
            impl->overlapFound.push_back({PairKey(*trigger, *other), {trigger, other}});
            return true;
        }
    };
    overlapFound.clear();
    for (PhysicsShape* shape : triggers) {
        Overlaps query;
        query.impl = this;
        query.trigger = shape;
        world.QueryAABB(&query, shape->fixture->GetAABB(0));
    }
    // Sorting by key makes notices follow creation order instead of broad phase order, and leaves
    // the key list sorted for the next pass's binary search.
    std::sort(overlapFound.begin(), overlapFound.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    overlapScratch.clear();
    for (const auto& [key, pair] : overlapFound) {
        overlapScratch.push_back(key);
        // A pair known from the previous pass keeps its key but gives no new notice. If that pass
        // held {A} and this one finds {A, B}, just B enters. A pair that parts for one pass drops
        // out of the list and enters anew when it returns.
        if (std::binary_search(overlapping.begin(), overlapping.end(), key)) continue;
        TriggerRecord record;
        record.trigger = pair.first->component;
        record.other = pair.second->component;
        record.triggerBody = pair.first->owner ? pair.first->owner->component : nullptr;
        record.otherBody = pair.second->owner ? pair.second->owner->component : nullptr;
        triggerEnters.push_back(std::move(record));
    }
    overlapping.swap(overlapScratch);
}

// ---------------------------------------------------------------------------------------------
// Delivery, after the step: handlers may change anything, including the physics.

void PhysicsWorld::Impl::Deliver() {
    if (contacts.empty() && triggerEnters.empty()) return;
    delivered.clear();
    // Work on the step's own lists, so that a handler running a query or a change cannot disturb them.
    delivering.swap(contacts);
    triggersDelivering.swap(triggerEnters);
    for (const ContactRecord& record : delivering) {
        DeliverContact(record, true);
        DeliverContact(record, false);
    }
    for (const TriggerRecord& record : triggersDelivering) {
        Collider2D* trigger = record.trigger.Get();
        Collider2D* other = record.other.Get();
        if (!trigger || !other) continue;
        DeliverTrigger(*trigger, record.triggerBody.Get(), *other, record.otherBody.Get());
        // The weak references are read again, since handlers of the first call may have removed a
        // body.
        DeliverTrigger(*other, record.otherBody.Get(), *trigger, record.triggerBody.Get());
    }
    delivering.clear();
    triggersDelivering.clear();
}

// Two bodies with several colliders can produce many records in one step; the receiver hears of
// the other node once per kind of notice. The node pointers serve as identities and are not
// followed here.
bool PhysicsWorld::Impl::FirstNotice(const Node* receiver, const Node* other, bool trigger) {
    Delivered entry{receiver, other, trigger};
    if (std::find(delivered.begin(), delivered.end(), entry) != delivered.end()) return false;
    delivered.push_back(entry);
    return true;
}

void PhysicsWorld::Impl::DeliverContact(const ContactRecord& record, bool sideA) {
    Collider2D* own = (sideA ? record.a : record.b).Get();
    Collider2D* other = (sideA ? record.b : record.a).Get();
    // A collider switched off or removed by an earlier notice no longer touches anything.
    if (!own || !other || !own->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) return;
    Rigidbody2D* ownBody = (sideA ? record.bodyA : record.bodyB).Get();
    Rigidbody2D* otherBody = (sideA ? record.bodyB : record.bodyA).Get();

    Collision2D collision;
    collision.collider = other;
    collision.rigidbody = otherBody;
    collision.node = &other->GetNode();
    collision.bodyNode = &BodyNode(*other, otherBody);
    collision.ownCollider = own;
    collision.ownRigidbody = ownBody;
    // The record's normal points from a to b; each side gets the one pointing at itself.
    b2Vec2 normal = sideA ? -record.normal : record.normal;
    // Both sides get the other's velocity minus their own: with b falling onto a resting a, a
    // receives (0, -3) and b receives (0, 3).
    collision.relativeVelocity = FromB2(sideA ? record.relativeVelocity : -record.relativeVelocity);
    collision.contactCount = record.count;
    for (int i = 0; i < record.count; ++i)
        collision.contacts[i] = {FromB2(record.points[i]), FromB2(normal), record.separations[i]};

    // The body's node hears first, then the collider's own node if that is a different one.
    Node* receivers[2] = {&BodyNode(*own, ownBody), &own->GetNode()};
    for (int r = 0; r < 2; ++r) {
        Node* receiver = receivers[r];
        if (r == 1 && receiver == receivers[0]) break;
        // FirstNotice runs before the active check, so an inactive receiver is recorded too and
        // gets no later notice of this pair, even if a handler activates it during the same
        // delivery.
        if (!FirstNotice(receiver, collision.bodyNode, false) || !receiver->ActiveInHierarchy()) continue;
        // The count is read anew each time round, as a handler may add or remove components.
        for (int i = 0; i < receiver->ComponentCount(); ++i) receiver->ComponentAt(i)->OnCollisionEnter2D(collision);
    }
}

void PhysicsWorld::Impl::DeliverTrigger(Collider2D& own, Rigidbody2D* ownBody, Collider2D& other,
                                        Rigidbody2D* otherBody) {
    // Checked in both calls for a pair, so a handler that switches a collider off in the first
    // call silences the second.
    if (!own.IsActiveAndEnabled() || !other.IsActiveAndEnabled()) return;
    // Repeats are judged by the other body's node, while the handler receives the collider: when
    // two colliders of one body enter together, the receiver gets the first of them.
    const Node* otherBodyNode = &BodyNode(other, otherBody);
    Node* receivers[2] = {&BodyNode(own, ownBody), &own.GetNode()};
    for (int r = 0; r < 2; ++r) {
        Node* receiver = receivers[r];
        if (r == 1 && receiver == receivers[0]) break;
        if (!FirstNotice(receiver, otherBodyNode, true) || !receiver->ActiveInHierarchy()) continue;
        for (int i = 0; i < receiver->ComponentCount(); ++i) receiver->ComponentAt(i)->OnTriggerEnter2D(other);
    }
}

} // namespace Engine
