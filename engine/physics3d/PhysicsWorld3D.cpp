/*
 * Keeps a Bullet world in step with the nodes that carry 3D bodies and joints. Components register
 * plain records; Enter and Join build the Bullet objects later, when FixedStep runs Sync. A fixed
 * step has a set order: Sync carries new bodies, moved nodes and waiting joints into Bullet, the
 * world steps once, and WriteBack puts the results on the nodes. The placement stored in each
 * record links the two ends, since Sync compares the node with it to tell a move by code from one
 * made by WriteBack.
 */
#include "engine/physics3d/PhysicsWorld3D.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Joint3D.h"
#include "engine/physics3d/Physics3DInternal.h"
#include "engine/physics3d/Rigidbody3D.h"

namespace Engine {

namespace {

/// Seconds a body stays nearly still before it sleeps (Bullet keeps this for every world).
constexpr float SleepDelaySeconds = 0.5f;
/// How far a node may be from where the world left it before it counts as moved by code.
constexpr float MovedDistance = 1e-4f;
// Compared with 1 minus the absolute dot product of two rotations, which is 1 minus the cosine of
// half the angle between them; 1e-5 comes to a turn of about half a degree.
constexpr float MovedTurn = 1e-5f;

btTransform NodeTransform(const Node& node) {
    Node::WorldPose pose = node.WorldPlacement();
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

// Bullet's box takes half extents, so a Size of (1, 2, 3) goes in as (0.5, 1, 1.5). A capsule's
// Height includes both caps: height 2 with radius 0.5 leaves a straight part of 1, and a height
// below twice the radius gives a ball. An Axis other than 0 or 2 means y.
std::unique_ptr<btCollisionShape> MakeShape(const Collider3DDef& def) {
    if (def.Shape == ColliderShape3D::Box) return std::make_unique<btBoxShape>(ToBt(def.Size * 0.5f));
    // Bullet's capsule height is the straight part between the caps.
    float radius = std::max(def.Radius, 0.001f);
    float straight = std::max(def.Height - 2 * radius, 0.0f);
    if (def.Axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
    if (def.Axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
    return std::make_unique<btCapsuleShape>(radius, straight);
}

float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

int Depth(const Node& node) {
    int depth = 0;
    for (const Node* n = node.Parent(); n; n = n->Parent()) ++depth;
    return depth;
}

} // namespace

PhysicsWorld3D::Impl::Impl() {
    gDeactivationTime = SleepDelaySeconds;
    world.setGravity({0, -9.81f, 0});
}

PhysicsWorld3D::Impl::~Impl() {
    for (auto& link : joints) Unjoin(*link);
    for (auto& body : bodies)
        if (body->body) world.removeRigidBody(body->body.get());
}

// The record is held by pointer, so the address given to the owner stays valid while the list
// grows. Its Bullet body stays null until Enter runs.
Body3D* PhysicsWorld3D::Impl::AddBody(Rigidbody3D& owner) {
    auto body = std::make_unique<Body3D>();
    body->owner = &owner;
    bodies.push_back(std::move(body));
    return bodies.back().get();
}

void PhysicsWorld3D::Impl::RemoveBody(Body3D* body) {
    // Only the constraint goes; the link stays in the list, so Sync keeps trying Join and the
    // joint returns once both components have bodies in the world again.
    for (auto& link : joints)
        if (link->a == body || link->b == body) Unjoin(*link);
    if (body->body) world.removeRigidBody(body->body.get());
    std::erase_if(bodies, [&](const auto& b) { return b.get() == body; });
}

JointLink3D* PhysicsWorld3D::Impl::AddJoint(Joint3D& owner) {
    auto link = std::make_unique<JointLink3D>();
    link->owner = &owner;
    joints.push_back(std::move(link));
    return joints.back().get();
}

void PhysicsWorld3D::Impl::RemoveJoint(JointLink3D* link) {
    Unjoin(*link);
    std::erase_if(joints, [&](const auto& j) { return j.get() == link; });
}

// Does nothing for a link without a constraint, which keeps jointCount equal to the number of
// links that have one. The world holds a plain pointer, so the constraint is taken out before it
// is freed.
void PhysicsWorld3D::Impl::Unjoin(JointLink3D& link) {
    if (!link.constraint) return;
    world.removeConstraint(link.constraint.get());
    link.constraint.reset();
    link.a = link.b = nullptr;
    --jointCount;
}

void PhysicsWorld3D::Impl::Enter(Body3D& b) {
    Rigidbody3D& owner = *b.owner;
    const Node& node = owner.GetNode();
    std::vector<Collider3D*> colliders = node.GetComponents<Collider3D>();
    // The centre of mass: the middle of the shapes' centres (the node's origin without shapes).
    Vector3 center;
    for (const Collider3D* c : colliders) center += c->Center();
    if (!colliders.empty()) center = center / static_cast<float>(colliders.size());
    // Bullet takes a body's origin as its centre of mass, so the shapes are shifted by -center and
    // the offset is kept to convert between node and body. Two colliders centred at y 0 and y 2
    // give a centre at y 1 and children at -1 and +1.
    b.centerOfMass = btTransform(btQuaternion::getIdentity(), ToBt(center));
    b.shape = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
    for (const Collider3D* c : colliders) {
        const Collider3DDef& def = c->Def();
        // The compound shape only points at its children; parts owns them and has to live as long
        // as the shape does.
        b.parts.push_back(MakeShape(def));
        b.shape->addChildShape(btTransform(ToBt(def.Rotation), ToBt(def.Center - center)), b.parts.back().get());
    }
    if (colliders.empty()) {
        // A body without shapes still needs one for Bullet: a tiny ball that hardly ever touches.
        b.parts.push_back(std::make_unique<btSphereShape>(0.01f));
        b.shape->addChildShape(btTransform::getIdentity(), b.parts.back().get());
    }

    const Rigidbody3DDef& def = owner._def;
    const float mass = std::max(def.Mass, 0.0f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    info.m_startWorldTransform = NodeTransform(node) * b.centerOfMass;
    info.m_linearDamping = def.LinearDamping;
    info.m_angularDamping = def.AngularDamping;
    info.m_linearSleepingThreshold = def.SleepLinearSpeed;
    info.m_angularSleepingThreshold = def.SleepAngularSpeed * Mathf::Deg2Rad;
    info.m_restitution = def.Restitution;
    info.m_friction = def.Friction;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    if (mass > 0) {
        b.body->setLinearVelocity(ToBt(owner._linearVelocity));
        b.body->setAngularVelocity(ToBt(owner._angularVelocity * Mathf::Deg2Rad));
    }
    world.addRigidBody(b.body.get());
    Node::WorldPose pose = node.WorldPlacement();
    b.placedPosition = pose.position;
    b.placedRotation = pose.rotation;

    for (const Rigidbody3D::PendingPush& push : owner._pending) {
        if (mass <= 0) break;
        b.body->activate(true);
        btVector3 at = push.atCenter ? btVector3(0, 0, 0) : ToBt(push.position) - b.body->getCenterOfMassPosition();
        if (push.mode == ForceMode3D::Force)
            b.body->applyForce(ToBt(push.amount), at);
        else
            b.body->applyImpulse(ToBt(push.amount), at);
    }
    owner._pending.clear();
    // Comes after the pushes because each of them activates the body; a requested sleep wins over
    // them.
    if (owner._sleepRequested && mass > 0) b.body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld3D::Impl::Join(JointLink3D& link) {
    Joint3D& owner = *link.owner;
    Rigidbody3D* self = owner.GetNode().GetComponent<Rigidbody3D>();
    Rigidbody3D* other = owner._def.ConnectedBody;
    // Returning leaves the link without a constraint, so Sync asks again at each step until both
    // bodies are in the world.
    if (!self || !other || self == other || !self->_body || !other->_body) return;
    Body3D* a = self->_body;
    Body3D* b = other->_body;
    if (!a->body || !b->body) return;

    // The joint's frame in the world: at the anchor, x along the axis, y along the secondary axis.
    const Joint3DDef& def = owner._def;
    const Node& node = owner.GetNode();
    Node::WorldPose pose = node.WorldPlacement();
    Vector3 axis = (pose.rotation * def.Axis).Normalized();
    Vector3 secondary = pose.rotation * def.SecondaryAxis;
    // Takes out the part of secondary that runs along axis, which makes the two perpendicular. If
    // they were parallel nothing is left, and a direction square to axis is made from world z, or
    // from world x when axis is z itself.
    secondary = (secondary - axis * Vector3::Dot(secondary, axis)).Normalized();
    if (secondary.Magnitude() < 0.5f) secondary = Vector3::Cross(axis, {0, 0, 1}).Normalized();
    if (secondary.Magnitude() < 0.5f) secondary = Vector3::Cross(axis, {1, 0, 0}).Normalized();
    Vector3 third = Vector3::Cross(axis, secondary);
    // The constructor takes rows, so listing the x parts first puts axis, secondary and third in
    // the columns.
    btMatrix3x3 basis(axis.x, secondary.x, third.x, axis.y, secondary.y, third.y, axis.z, secondary.z, third.z);
    btTransform frame(basis, ToBt(node.TransformPoint(def.Anchor)));
    // Both bodies get the same world frame, each seen from its own centre of mass, so the pose at
    // this moment is the joint's zero, from which the limits count.
    btTransform inA = a->body->getWorldTransform().inverse() * frame;
    btTransform inB = b->body->getWorldTransform().inverse() * frame;

    if (def.Type == JointType3D::Hinge) {
        // Bullet's hinge turns about the frame's z: the frame is turned so that z is the axis.
        btTransform turn(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
        // The limits are negated and also swapped, to keep the lower one first: 0 to 140 degrees
        // goes in as -140 to 0.
        auto hinge = std::make_unique<btHingeConstraint>(*a->body, *b->body, inA * turn, inB * turn);
        // Bullet measures the hinge's angle the other way round.
        hinge->setLimit(-def.HighAngle * Mathf::Deg2Rad, -def.LowAngle * Mathf::Deg2Rad);
        link.constraint = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, inA, inB);
        cone->setLimit(def.SwingSpan1 * Mathf::Deg2Rad, def.SwingSpan2 * Mathf::Deg2Rad,
                       def.TwistSpan * Mathf::Deg2Rad);
        link.constraint = std::move(cone);
    }
    link.a = a;
    link.b = b;
    // The true turns off collisions between the two linked bodies, whose shapes may overlap at the
    // joint.
    world.addConstraint(link.constraint.get(), true);
    ++jointCount;
}

void PhysicsWorld3D::Impl::Sync() {
    for (auto& b : bodies) {
        if (!b->body) {
            Enter(*b);
            continue;
        }
        if (b->body->isStaticObject()) continue;
        Node::WorldPose pose = b->owner->GetNode().WorldPlacement();
        const bool moved = Vector3::Distance(pose.position, b->placedPosition) > MovedDistance ||
                           1 - std::fabs(Dot(pose.rotation, b->placedRotation)) > MovedTurn;
        if (!moved) continue;
        b->body->setWorldTransform(btTransform(ToBt(pose.rotation), ToBt(pose.position)) * b->centerOfMass);
        b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
        b->body->activate(true);
        b->placedPosition = pose.position;
        b->placedRotation = pose.rotation;
    }
    // Runs after the loop over the bodies, because Join needs the Bullet bodies of both ends; a
    // joint made live together with its bodies is thus joined in the same step.
    for (auto& link : joints)
        if (!link->constraint) Join(*link);
}

void PhysicsWorld3D::Impl::WriteBack() {
    // Parents first: a node placed after its parent keeps its own body's placement.
    order.clear();
    for (auto& b : bodies)
        if (b->body && !b->body->isStaticObject()) order.emplace_back(Depth(b->owner->GetNode()), b.get());
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        // Undoes the offset that Enter applied: with the centre 1 above the node and no rotation,
        // a body at y 3 puts the node at y 2.
        btTransform t = b->body->getWorldTransform() * b->centerOfMass.inverse();
        Node& node = b->owner->GetNode();
        node.SetPosition(FromBt(t.getOrigin()));
        node.SetRotation(FromBt(t.getRotation()));
    }
    // Read back after every node is placed: a parent placed later would have moved it again.
    for (auto& [depth, b] : order) {
        // Reading the node, rather than storing t, means that rounding along the parent chain does
        // not count as a move in the next Sync.
        Node::WorldPose pose = b->owner->GetNode().WorldPlacement();
        b->placedPosition = pose.position;
        b->placedRotation = pose.rotation;
    }
}

PhysicsWorld3D::PhysicsWorld3D() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld3D::~PhysicsWorld3D() = default;

void PhysicsWorld3D::FixedStep(Scene&, float seconds) {
    _impl->Sync();
    if (_impl->bodies.empty()) return;
    // One step of exactly the scene's fixed step; forces added for it are cleared after it.
    _impl->world.stepSimulation(seconds, 0);
    _impl->WriteBack();
}

Vector3 PhysicsWorld3D::Gravity() const { return FromBt(_impl->world.getGravity()); }
void PhysicsWorld3D::SetGravity(const Vector3& gravity) { _impl->world.setGravity(ToBt(gravity)); }
int PhysicsWorld3D::BodyCount() const {
    return static_cast<int>(
        std::count_if(_impl->bodies.begin(), _impl->bodies.end(), [](const auto& b) { return b->body != nullptr; }));
}
int PhysicsWorld3D::JointCount() const { return _impl->jointCount; }

} // namespace Engine
