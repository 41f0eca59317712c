#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_timer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace Engine {

// ---------------------------------------------------------------------------------------------
// Placement helpers

NodePose ComposePose(const Node& node) {
    const Node::WorldPose world = node.WorldPlacement();
    return {world.position, world.rotation, world.scale};
}

float PlanarAngle(const Quaternion& q) {
    // The x axis turned by q is (1 - 2(y² + z²), 2(xy + wz), ...).
    return std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

bool HoldsPosition(RigidbodyConstraints2D constraints) {
    return (constraints & RigidbodyConstraints2D::FreezePosition) != RigidbodyConstraints2D::None;
}

bool HasContacts(const b2Fixture& fixture) {
    for (const b2ContactEdge* edge = fixture.GetBody()->GetContactList(); edge; edge = edge->next)
        if (edge->contact->GetFixtureA() == &fixture || edge->contact->GetFixtureB() == &fixture) return true;
    return false;
}

int Depth(const Node& node) {
    int depth = 0;
    for (const Node* n = node.Parent(); n; n = n->Parent()) ++depth;
    return depth;
}

} // namespace

PhysicsBody* PhysicsWorld::Impl::FindOwner(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        for (int i = 0; i < n->ComponentCount(); ++i)
            if (auto* body = Detail::CastComponent<Rigidbody2D>(n->ComponentAt(i)); body && body->_body)
                return body->_body;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Registry

PhysicsWorld::Impl::Impl() {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    std::fill(std::begin(layerMasks), std::end(layerMasks), AllLayers);
    hits.reserve(64);
    contacts.reserve(16);
    delivering.reserve(16);
}

PhysicsWorld::Impl::~Impl() {
    // The scene removes its nodes before its systems; anything left must not point here.
    for (auto& body : bodies) {
        body->component->_world = nullptr;
        body->component->_body = nullptr;
    }
    for (auto& shape : shapes) {
        shape->component->_world = nullptr;
        shape->component->_shape = nullptr;
    }
}

PhysicsBody* PhysicsWorld::Impl::AddBody(Rigidbody2D& component) {
    auto record = std::make_unique<PhysicsBody>();
    PhysicsBody* body = record.get();
    body->component = &component;
    body->node = &component.GetNode();
    body->index = bodies.size();
    bodies.push_back(std::move(record));
    pendingBodies.push_back(body);
    // Colliders already live under this node may now belong to it, and bodies under it sit on it.
    Node& node = component.GetNode();
    for (Collider2D* collider : node.GetComponentsInChildren<Collider2D>())
        if (collider->_shape) MarkPending(collider->_shape);
    for (Rigidbody2D* below : node.GetComponentsInChildren<Rigidbody2D>())
        if (below != &component && below->_body) SetNested(*below->_body, true);
    return body;
}

void PhysicsWorld::Impl::RemoveBody(PhysicsBody* body) {
    if (body->body) {
        // Its shapes wait for the next body above them (or a static body of their own).
        for (b2Fixture* f = body->body->GetFixtureList(); f; f = f->GetNext()) {
            PhysicsShape* shape = ShapeOf(f);
            if (!f->IsSensor()) CountSolid(shape->layer, -1);
            shape->fixture = nullptr;
            shape->owner = nullptr;
            ListTrigger(*shape);
            MarkPending(shape);
        }
        world.DestroyBody(body->body);
        body->body = nullptr;
    }
    if (body->driftQueued)
        driftPending.erase(std::remove(driftPending.begin(), driftPending.end(), body), driftPending.end());
    for (PhysicsShape* shape : pendingShapes)
        if (shape->owner == body) shape->owner = nullptr;
    pendingBodies.erase(std::remove(pendingBodies.begin(), pendingBodies.end(), body), pendingBodies.end());
    SetNested(*body, false);
    body->holdsPosition = false;
    ListHolding(*body);
    size_t index = body->index;
    if (index + 1 != bodies.size()) {
        std::swap(bodies[index], bodies.back());
        bodies[index]->index = index;
    }
    bodies.pop_back();
}

PhysicsShape* PhysicsWorld::Impl::AddShape(Collider2D& component) {
    auto record = std::make_unique<PhysicsShape>();
    PhysicsShape* shape = record.get();
    shape->component = &component;
    shape->node = &component.GetNode();
    shape->serial = nextSerial++;
    shape->index = shapes.size();
    shape->pending = false;
    shapes.push_back(std::move(record));
    MarkPending(shape);
    return shape;
}

void PhysicsWorld::Impl::RemoveShape(PhysicsShape* shape) {
    DestroyFixture(*shape);
    if (shape->pending)
        pendingShapes.erase(std::remove(pendingShapes.begin(), pendingShapes.end(), shape), pendingShapes.end());
    size_t index = shape->index;
    if (index + 1 != shapes.size()) {
        std::swap(shapes[index], shapes.back());
        shapes[index]->index = index;
    }
    shapes.pop_back();
}

void PhysicsWorld::Impl::MarkPending(PhysicsShape* shape) {
    if (shape->pending) return;
    shape->pending = true;
    pendingShapes.push_back(shape);
}

void PhysicsWorld::Impl::MarkGeometryDirty(PhysicsShape* shape) {
    shape->geometryDirty = true;
    geometryDirty = true;
}

void PhysicsWorld::Impl::SetNested(PhysicsBody& body, bool nested) {
    if (body.nested == nested) return;
    body.nested = nested;
    nestedCount += nested ? 1 : -1;
}

namespace {

// Puts item in list (listed: its place there) or takes it out, the last one taking its place.
template <class T>
void SetListed(std::vector<T*>& list, T& item, size_t T::*slot, bool listed) {
    if (listed == (item.*slot != NotListed)) return;
    if (listed) {
        item.*slot = list.size();
        list.push_back(&item);
        return;
    }
    const size_t at = item.*slot;
    list[at] = list.back();
    list[at]->*slot = at;
    list.pop_back();
    item.*slot = NotListed;
}

} // namespace

void PhysicsWorld::Impl::ListHolding(PhysicsBody& body) {
    SetListed(holding, body, &PhysicsBody::holdingSlot, body.holdsPosition);
}

void PhysicsWorld::Impl::ListTrigger(PhysicsShape& shape) {
    SetListed(triggers, shape, &PhysicsShape::triggerSlot, shape.fixture && shape.fixture->IsSensor());
}

// ---------------------------------------------------------------------------------------------
// Mirroring the scene

void PhysicsWorld::Impl::Prepare() {
    if (Node::ChangeEpoch() != syncedEpoch) {
        SyncPoses();
    } else if (geometryDirty) {
        for (auto& shape : shapes)
            if (shape->geometryDirty && shape->fixture && UpdateGeometry(*shape, false)) RefreshBody(*shape);
    }
    geometryDirty = false;
    if (!pendingBodies.empty() || !pendingShapes.empty()) ResolveStructure();
    syncedEpoch = Node::ChangeEpoch();
    if (driftDirty || !driftPending.empty()) SettleDrift();
}

void PhysicsWorld::Impl::SyncPoses() {
    for (auto& record : bodies) {
        PhysicsBody& body = *record;
        if (!body.body) continue;
        if (body.node->Parent() != body.parent) {
            body.parent = body.node->Parent();
            SetNested(body, body.parent && FindOwner(*body.parent));
        }
        // A node whose world placement was not touched since it was read stands where it stood.
        if (body.node->WorldVersion() == body.seen) continue;
        NodePose pose = ComposePose(*body.node);
        body.seen = body.node->WorldVersion();
        if (pose == body.pose) continue;
        NodePose old = body.pose;
        body.pose = pose;
        Teleport(body, old);
    }
    for (auto& record : shapes) {
        PhysicsShape& shape = *record;
        if (!shape.fixture) continue;
        // A shape off its body's node that moved to another parent may now belong to another
        // body: it is attached again (kept as it is when its body stays the same).
        if (!shape.onOwnerNode && shape.node->Parent() != shape.parent) {
            MarkPending(&shape);
            continue;
        }
        if (int layer = shape.node->Layer(); layer != shape.layer) {
            if (!shape.fixture->IsSensor()) {
                CountSolid(shape.layer, -1);
                CountSolid(layer, 1);
            }
            if (shape.owner) QueueDrift(*shape.owner);
            const bool widens = (layerMasks[layer] & ~layerMasks[shape.layer]) != 0;
            shape.layer = layer;
            // Box2D looks for new pairs of a refiltered shape all over again; a layer that
            // collides with no more layers than the old one can only end contacts, so a shape
            // without contacts has nothing to refilter.
            if (widens || HasContacts(*shape.fixture)) shape.fixture->Refilter();
        }
        bool changed = false;
        if (!shape.owner) {
            NodePose pose = shape.pose;
            if (shape.node->WorldVersion() != shape.seen) {
                pose = ComposePose(*shape.node);
                shape.seen = shape.node->WorldVersion();
            }
            if (pose != shape.pose) {
                b2Vec2 position(pose.position.x, pose.position.y);
                float angle = PlanarAngle(pose.rotation);
                if (position != shape.ownBody->GetPosition() || angle != shape.ownBody->GetAngle())
                    shape.ownBody->SetTransform(position, angle);
                shape.pose = pose;
            }
            changed = UpdateGeometry(shape, false);
        } else if (!shape.onOwnerNode) {
            NodePose pose = shape.pose;
            if (shape.node->WorldVersion() != shape.seen) {
                pose = ComposePose(*shape.node);
                shape.seen = shape.node->WorldVersion();
            }
            if (pose != shape.pose || shape.geometryDirty) {
                shape.pose = pose;
                changed = UpdateGeometry(shape, false);
            }
        } else if (shape.geometryDirty || shape.owner->pose.scale.x != shape.scale.x ||
                   shape.owner->pose.scale.y != shape.scale.y) {
            changed = UpdateGeometry(shape, false);
        }
        if (changed) RefreshBody(shape);
    }
}

void PhysicsWorld::Impl::Teleport(PhysicsBody& body, const NodePose& old) {
    // Only a change in the plane moves the body; depth and scale do not.
    bool moved = body.pose.position.x != old.position.x || body.pose.position.y != old.position.y;
    bool turned = body.pose.rotation != old.rotation && PlanarAngle(body.pose.rotation) != PlanarAngle(old.rotation);
    if (!moved && !turned) return;
    b2Vec2 position(body.pose.position.x, body.pose.position.y);
    float angle = turned ? PlanarAngle(body.pose.rotation) : body.body->GetAngle();
    body.body->SetTransform(position, angle);
    if (body.body->GetType() != b2_staticBody) body.body->SetAwake(true);
    body.position = position;
    body.angle = angle;
    body.held = position;
}

void PhysicsWorld::Impl::ResolveStructure() {
    for (PhysicsBody* body : pendingBodies) CreateBody(*body);
    // Attaching never adds to the list, but take it first all the same.
    attaching.swap(pendingShapes);
    for (PhysicsShape* shape : attaching) Attach(*shape);
    attaching.clear();
    // Velocities last: Box2D keeps the origin's velocity when shapes move the centre of mass,
    // which would set a body spinning about its origin drifting.
    for (PhysicsBody* body : pendingBodies) {
        const Rigidbody2D& component = *body->component;
        body->body->SetLinearVelocity(ToB2(component._linearVelocity));
        body->body->SetAngularVelocity(component._angularVelocity * Mathf::Deg2Rad);
    }
    pendingBodies.clear();
}

void PhysicsWorld::Impl::CreateBody(PhysicsBody& body) {
    const Rigidbody2D& component = *body.component;
    const Rigidbody2DDef& def = component._def;
    body.pose = ComposePose(*body.node);
    body.seen = body.node->WorldVersion();
    body.parent = body.node->Parent();
    SetNested(body, body.parent && FindOwner(*body.parent));

    b2BodyDef bodyDef;
    bodyDef.type = ToB2(def.Type);
    bodyDef.position.Set(body.pose.position.x, body.pose.position.y);
    bodyDef.angle = PlanarAngle(body.pose.rotation);
    bodyDef.linearDamping = std::max(0.0f, def.LinearDrag);
    bodyDef.angularDamping = std::max(0.0f, def.AngularDrag);
    bodyDef.gravityScale = def.GravityScale;
    bodyDef.bullet = def.Continuous;
    bodyDef.fixedRotation = HasConstraint(def.Constraints, RigidbodyConstraints2D::FreezeRotation);
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    body.body = world.CreateBody(&bodyDef);
    body.position = bodyDef.position;
    body.angle = bodyDef.angle;
    body.held = bodyDef.position;
    body.holdsPosition = HoldsPosition(def.Constraints);
    ListHolding(body);
    ApplyMass(body);
}

void PhysicsWorld::Impl::Attach(PhysicsShape& shape) {
    shape.pending = false;
    shape.parent = shape.node->Parent();
    PhysicsBody* owner = FindOwner(*shape.node);
    bool same = shape.fixture && owner == shape.owner;
    if (!same) {
        DestroyFixture(shape);
        shape.owner = owner;
        shape.onOwnerNode = owner && owner->node == shape.node;
        if (!owner) {
            shape.pose = ComposePose(*shape.node);
            shape.seen = shape.node->WorldVersion();
            b2BodyDef bodyDef;
            bodyDef.type = b2_staticBody;
            bodyDef.position.Set(shape.pose.position.x, shape.pose.position.y);
            bodyDef.angle = PlanarAngle(shape.pose.rotation);
            shape.ownBody = world.CreateBody(&bodyDef);
        }
    }
    if (owner && !shape.onOwnerNode) {
        shape.pose = ComposePose(*shape.node);
        shape.seen = shape.node->WorldVersion();
    }
    shape.layer = shape.node->Layer();
    bool rebuilt = UpdateGeometry(shape, !same);
    if (same && rebuilt)
        RefreshBody(shape);
    else if (!same && owner)
        ApplyMass(*owner);
}

void PhysicsWorld::Impl::DestroyFixture(PhysicsShape& shape) {
    if (shape.fixture && !shape.fixture->IsSensor()) CountSolid(shape.layer, -1);
    if (shape.fixture && shape.owner) {
        shape.owner->body->DestroyFixture(shape.fixture);
        ApplyMass(*shape.owner);
    }
    shape.fixture = nullptr;
    ListTrigger(shape);
    if (shape.ownBody) {
        world.DestroyBody(shape.ownBody);
        shape.ownBody = nullptr;
    }
}

bool PhysicsWorld::Impl::UpdateGeometry(PhysicsShape& shape, bool force) {
    // The shape in its body's frame: offset by where its node sits on the body, scaled by the node.
    Vector2 center;
    float angle = 0;
    Vector2 scale;
    if (!shape.owner) {
        scale = {shape.pose.scale.x, shape.pose.scale.y};
    } else if (shape.onOwnerNode) {
        scale = {shape.owner->pose.scale.x, shape.owner->pose.scale.y};
    } else {
        const NodePose& bodyPose = shape.owner->pose;
        float bodyAngle = PlanarAngle(bodyPose.rotation);
        b2Rot inverse(-bodyAngle);
        b2Vec2 d = b2Mul(
            inverse, b2Vec2(shape.pose.position.x - bodyPose.position.x, shape.pose.position.y - bodyPose.position.y));
        center = FromB2(d);
        angle = PlanarAngle(shape.pose.rotation) - bodyAngle;
        scale = {shape.pose.scale.x, shape.pose.scale.y};
    }
    // A cell of a turning piece keeps its place on the body, but its node's placement, written
    // back from the body, wobbles in the last bits: such wobbles do not rebuild the shape.
    constexpr float Wobble = 1e-5f;
    bool same = std::fabs(center.x - shape.center.x) < Wobble && std::fabs(center.y - shape.center.y) < Wobble &&
                std::fabs(std::remainder(angle - shape.angle, 2 * b2_pi)) < Wobble && scale == shape.scale;
    if (!force && !shape.geometryDirty && shape.fixture && same) return false;
    shape.center = center;
    shape.angle = angle;
    shape.scale = scale;
    shape.geometryDirty = false;

    const Collider2D& collider = *shape.component;
    const ColliderMaterial2D& material = collider.Material();
    b2CircleShape circle;
    b2PolygonShape box;
    FillFixtureShape(shape, circle, box);
    if (!shape.fixture) {
        b2FixtureDef def;
        def.shape = collider.ShapeKind() == Collider2D::Kind::Circle ? static_cast<const b2Shape*>(&circle)
                                                                     : static_cast<const b2Shape*>(&box);
        def.density = std::max(0.0f, material.Density);
        def.friction = std::max(0.0f, material.Friction);
        def.restitution = std::max(0.0f, material.Bounciness);
        def.isSensor = collider.IsTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&shape);
        shape.fixture = shape.Body()->CreateFixture(&def);
        if (!def.isSensor) CountSolid(shape.layer, 1);
        ListTrigger(shape);
        return true;
    }
    // Change the fixture in place: recreating it would end its contacts and report them again.
    b2Shape* fixtureShape = shape.fixture->GetShape();
    if (fixtureShape->GetType() == b2Shape::e_circle)
        *static_cast<b2CircleShape*>(fixtureShape) = circle;
    else
        *static_cast<b2PolygonShape*>(fixtureShape) = box;
    shape.fixture->SetDensity(std::max(0.0f, material.Density));
    shape.fixture->SetFriction(std::max(0.0f, material.Friction));
    shape.fixture->SetRestitution(std::max(0.0f, material.Bounciness));
    if (shape.fixture->IsSensor() != collider.IsTrigger()) {
        shape.fixture->SetSensor(collider.IsTrigger());
        ListTrigger(shape);
        shape.fixture->Refilter();
        CountSolid(shape.layer, collider.IsTrigger() ? -1 : 1);
    }
    return true;
}

void PhysicsWorld::Impl::FillFixtureShape(const PhysicsShape& shape, b2CircleShape& circle, b2PolygonShape& box) const {
    const Collider2D& collider = *shape.component;
    Vector2 scale = shape.scale;
    Vector2 offset = Vector2::Scale(collider.Offset(), scale);
    b2Vec2 center = ToB2(shape.center) + b2Mul(b2Rot(shape.angle), ToB2(offset));
    if (collider.ShapeKind() == Collider2D::Kind::Circle) {
        float radius = static_cast<const CircleCollider2D&>(collider).Radius();
        circle.m_p = center;
        circle.m_radius = std::max(0.0f, radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    } else {
        Vector2 size = static_cast<const BoxCollider2D&>(collider).Size();
        // Box2D cannot weigh a box without area: keep the smallest one it handles.
        constexpr float MinHalf = 0.5f * b2_linearSlop;
        float hx = std::max(MinHalf, 0.5f * std::fabs(size.x * scale.x));
        float hy = std::max(MinHalf, 0.5f * std::fabs(size.y * scale.y));
        box.SetAsBox(hx, hy, center, shape.angle);
    }
}

void PhysicsWorld::Impl::RefreshBody(PhysicsShape& shape) {
    // Moving the body onto itself refreshes its shapes' bounds in the broad phase.
    b2Body* body = shape.Body();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    if (shape.owner) ApplyMass(*shape.owner);
}

void PhysicsWorld::Impl::ApplyMass(PhysicsBody& body) {
    const Rigidbody2DDef& def = body.component->_def;
    // A drifting body's mass, and whether it drifts on, are settled before the next step or query.
    if (def.Type == RigidbodyType2D::Dynamic) QueueDrift(body);
    b2Body* b = body.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    if (def.UseAutoMass) return;
    b2MassData data;
    b->GetMassData(&data);
    if (data.mass <= 0) return;
    b2MassData scaled = AuthoredMass(data, def);
    b->SetMassData(&scaled);
}

void PhysicsWorld::Impl::ApplyBodyType(PhysicsBody& body) {
    b2Body* b = body.body;
    if (!b) return;
    const RigidbodyType2D type = body.component->_def.Type;
    // A dynamic body may drift: that is settled before the next step or query.
    if (type == RigidbodyType2D::Dynamic) {
        QueueDrift(body);
        return;
    }
    const bool wasDrifting = body.drifting;
    body.drifting = false;
    body.force.SetZero();
    body.torque = 0;
    const b2BodyType target = type == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_staticBody;
    if (b->GetType() != target)
        b->SetType(target);
    else if (wasDrifting)
        b->SetAwake(true); // Box2D wakes a body whose type changes
}

void PhysicsWorld::Impl::ApplyConstraints(PhysicsBody& body) {
    if (!body.body) return;
    const Rigidbody2DDef& def = body.component->_def;
    bool fixed = HasConstraint(def.Constraints, RigidbodyConstraints2D::FreezeRotation);
    if (body.body->IsFixedRotation() != fixed) {
        body.body->SetFixedRotation(fixed);
        ApplyMass(body);
    }
    body.held = body.body->GetPosition();
    body.holdsPosition = HoldsPosition(def.Constraints);
    ListHolding(body);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Impl::Step(float seconds) {
    Prepare();
    HoldFrozen(false);
    Drift(seconds);
    contacts.clear();
    world.Step(seconds, 8, 3);
    HoldFrozen(true);
    bool wasSynced = Node::ChangeEpoch() == syncedEpoch;
    WriteBack();
    // Moving a node moves the nodes under it: a body below a moving body must be looked at again.
    if (wasSynced && nestedCount == 0) syncedEpoch = Node::ChangeEpoch();
    FindTriggerEnters();
    Deliver();
}

void PhysicsWorld::Impl::HoldFrozen(bool afterStep) {
    for (PhysicsBody* record : holding) {
        b2Body* b = record->body;
        if (!b || !IsDynamic(*record) || !b->IsAwake()) continue;
        RigidbodyConstraints2D constraints = record->component->_def.Constraints;
        bool freezeX = HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionX);
        bool freezeY = HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionY);
        if (!freezeX && !freezeY) continue;
        b2Vec2 v = b->GetLinearVelocity();
        if (freezeX) v.x = 0;
        if (freezeY) v.y = 0;
        b->SetLinearVelocity(v);
        if (!afterStep) continue;
        b2Vec2 p = b->GetPosition();
        b2Vec2 target(freezeX ? record->held.x : p.x, freezeY ? record->held.y : p.y);
        if (target != p) b->SetTransform(target, b->GetAngle());
    }
}

void PhysicsWorld::Impl::WriteBack() {
    moved.clear();
    for (auto& record : bodies) {
        b2Body* b = record->body;
        if (!b || b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        if (b->GetPosition() == record->position && b->GetAngle() == record->angle) continue;
        moved.push_back(record.get());
    }
    // Parents first, so a child body's node is placed after the node above it has moved.
    if (moved.size() > 1 && nestedCount > 0) {
        std::sort(moved.begin(), moved.end(), [](const PhysicsBody* a, const PhysicsBody* b) {
            int da = Depth(*a->node), db = Depth(*b->node);
            return da != db ? da < db : a->index < b->index;
        });
    }
    for (PhysicsBody* body : moved) {
        Node& node = *body->node;
        b2Vec2 p = body->body->GetPosition();
        float angle = body->body->GetAngle();
        node.SetPosition({p.x, p.y, body->pose.position.z});
        if (angle != body->angle) {
            const Quaternion& q = body->pose.rotation;
            Quaternion rotation;
            if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) {
                rotation = {0, 0, std::sin(0.5f * angle), std::cos(0.5f * angle)};
            } else {
                // A node tilted out of the plane keeps its tilt and turns about the world z axis.
                rotation = Quaternion::AngleAxis((angle - body->angle) * Mathf::Rad2Deg, Vector3::Forward()) * q;
            }
            node.SetRotation(rotation);
        }
        body->pose = ComposePose(node);
        body->seen = node.WorldVersion();
        body->position = p;
        body->angle = angle;
    }
}

// ---------------------------------------------------------------------------------------------
// The public face

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(Scene&, float seconds) {
    if (seconds > 0) _impl->Step(seconds);
}

Vector2 PhysicsWorld::Gravity() const { return FromB2(_impl->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 gravity) {
    _impl->world.SetGravity(ToB2(gravity));
    // Resting bodies feel the new gravity at once.
    for (auto& body : _impl->bodies)
        if (body->body && Impl::IsDynamic(*body)) body->body->SetAwake(true);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("PhysicsWorld::SetLayerCollision: layer out of range 0..31");
        return;
    }
    LayerMask* masks = _impl->layerMasks;
    if (collide) {
        masks[a] |= LayerBit(b);
        masks[b] |= LayerBit(a);
    } else {
        masks[a] &= ~LayerBit(b);
        masks[b] &= ~LayerBit(a);
    }
    // Contacts between the two layers are looked at again in the next step, and bodies that
    // could touch nothing may now touch something (or the other way round).
    _impl->driftDirty = true;
    for (auto& shape : _impl->shapes)
        if (shape->fixture && (shape->layer == a || shape->layer == b)) shape->fixture->Refilter();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_impl->layerMasks[a] & LayerBit(b)) != 0;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? _impl->layerMasks[layer] : 0;
}

bool PhysicsWorld::QueriesHitTriggers() const { return _impl->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { _impl->queriesHitTriggers = hit; }

void PhysicsWorld::SyncTransforms() { _impl->Prepare(); }

int PhysicsWorld::BodyCount() const { return static_cast<int>(_impl->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return static_cast<int>(_impl->shapes.size()); }
int PhysicsWorld::DriftingBodyCount() const {
    _impl->Prepare();
    return static_cast<int>(std::count_if(_impl->bodies.begin(), _impl->bodies.end(),
                                          [](const auto& body) { return body->drifting; }));
}

} // namespace Engine

// ---------------------------------------------------------------------------------------------
// Box2D's clock
//
// Box2D's step keeps a profile of itself (b2Profile): its timer reads the clock around every
// phase of the step and every island it solves, five reads an island. A board's bubbles are an
// island each, so a step of a full board read the clock about a thousand times, half of the
// step's time, for figures nothing here looks at. The library is built without its timer
// (scripts/debian-deps.sh takes it out of the archive) and this one reads no clock, as Box2D's
// own does on a platform it knows no clock of: every b2Profile figure is 0. It is defined here,
// beside the step, so that every program that steps a world links it.

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
