#pragma once
// The Box2D side of the physics: included by the physics sources only, never by a header.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace Engine {

/// A node's world placement, as mirrored in a body or shape (compared to see whether it moved).
struct NodePose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    bool operator==(const NodePose&) const = default;
};
/// A node's world placement, as it keeps it (Node::Position(), Rotation() and LossyScale()).
NodePose ComposePose(const Node& node);
/// The angle in radians of a world rotation's x axis in the xy plane.
float PlanarAngle(const Quaternion& q);

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

/// What a dynamic body weighs: its mass and its inertia about its centre of mass, with their
/// inverses (0 for a body that cannot turn), and the centre in the body's frame.
struct BodyMass {
    float mass = 1;
    float inverseMass = 1;
    float inertia = 0;
    float inverseInertia = 0;
    b2Vec2 center{0, 0};
};

/// A mass worked out from shapes (inertia about the body's origin, as b2MassData holds it),
/// scaled to a body's authored mass: the shapes' centre and spread of mass stay.
b2MassData AuthoredMass(const b2MassData& shapes, const Rigidbody2DDef& def);

/// The place of a record in a list it is not in.
inline constexpr size_t NotListed = ~size_t{0};

/// A live Rigidbody2D mirrored in the world.
struct PhysicsBody {
    Rigidbody2D* component = nullptr;
    Node* node = nullptr;
    b2Body* body = nullptr; // created lazily, before the next step or query
    NodePose pose;          // the node's placement when last mirrored
    std::uint32_t seen = 0; // the node's WorldVersion when pose was read from it
    b2Vec2 position{0, 0};  // the body's transform when last set or read
    float angle = 0;
    b2Vec2 held{0, 0};            // coordinates kept by position freezes
    const Node* parent = nullptr; // the node's parent when last looked at
    bool nested = false;          // another body sits on a node above this one
    bool holdsPosition = false;   // a position freeze is set
    // A dynamic body that can touch nothing (every solid shape of it is on a layer that collides
    // with no layer holding a solid shape) drifts: Box2D carries it as a kinematic body, which it
    // never pairs with anything, and the world gives it gravity, forces and damping itself.
    bool drifting = false;
    bool driftQueued = false;   // in Impl::driftPending
    BodyMass driftMass;         // what a drifting body weighs (Box2D gives kinematic bodies none)
    b2Vec2 force{0, 0};         // forces applied since the last step, as Box2D sums them
    float torque = 0;
    size_t index = 0;               // in Impl::bodies
    size_t holdingSlot = NotListed; // in Impl::holding, while holdsPosition
};

/// A live Collider2D mirrored in the world as one Box2D fixture.
struct PhysicsShape {
    Collider2D* component = nullptr;
    Node* node = nullptr;
    PhysicsBody* owner = nullptr; // nullptr: the shape sits on a static body of its own
    b2Body* ownBody = nullptr;
    b2Fixture* fixture = nullptr;
    NodePose pose;                // the node's placement, for shapes off their body's node
    std::uint32_t seen = 0;       // the node's WorldVersion when pose was read from it
    const Node* parent = nullptr; // the node's parent when last attached
    Vector2 center;               // what the fixture was built from, in the body's frame
    float angle = 0;
    Vector2 scale{1, 1};
    int layer = 0;
    std::uint32_t serial = 0; // creation order: ties in queries, identity of trigger pairs
    std::uint32_t stamp = 0;  // the last query that looked at this shape
    bool onOwnerNode = false;
    bool pending = true; // to be (re)attached to its body
    bool geometryDirty = false;
    size_t index = 0;                // in Impl::shapes
    size_t triggerSlot = NotListed; // in Impl::triggers, while its fixture is a sensor

    b2Body* Body() const { return owner ? owner->body : ownBody; }
};

/// One hit gathered by a query before sorting.
struct QueryHit {
    PhysicsShape* shape = nullptr;
    float distance = 0;
    float along = 0; // the shape's centre projected on the cast direction: the tie order
    b2Vec2 point{0, 0};
    b2Vec2 normal{0, 0};
};

struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter {
    Impl();
    ~Impl() override;

    // Registry, called by the components' lifecycle.
    PhysicsBody* AddBody(Rigidbody2D& component);
    void RemoveBody(PhysicsBody* body);
    PhysicsShape* AddShape(Collider2D& component);
    void RemoveShape(PhysicsShape* shape);
    void MarkGeometryDirty(PhysicsShape* shape);
    /// The nearest live body on node or above it.
    static PhysicsBody* FindOwner(const Node& node);

    /// Mirrors every change of the scene since the last call: placements, layers, scales,
    /// new bodies and colliders. Cheap when nothing changed.
    void Prepare();

    // Settings applied to a Box2D body from its component.
    void ApplyMass(PhysicsBody& body);
    /// The body type the component asks for, applied to the Box2D body (a dynamic body may
    /// drift: decided in Prepare).
    void ApplyBodyType(PhysicsBody& body);
    void ApplyConstraints(PhysicsBody& body);
    /// Moves the body to its node after the node moved from old (body.pose is the new placement).
    void Teleport(PhysicsBody& body, const NodePose& old);

    // Drifting bodies (PhysicsDrift.cpp).
    /// Whether the body moves as a dynamic body: a Box2D dynamic body, or a drifting one.
    static bool IsDynamic(const PhysicsBody& body) {
        return body.drifting || (body.body && body.body->GetType() == b2_dynamicBody);
    }
    /// What a dynamic body of these shapes and settings weighs, as Box2D works it out.
    BodyMass DynamicMass(const PhysicsBody& body) const;
    /// Decides again whether dynamic bodies drift: the bodies queued by `QueueDrift` (a change
    /// of their type, mass or shapes), or every body after a change of which layers hold solid
    /// shapes or collide (`driftDirty`).
    void SettleDrift();
    void QueueDrift(PhysicsBody& body);
    /// Counts a solid shape in or out of a layer (`solidLayers`).
    void CountSolid(int layer, int delta);
    /// Pushes a dynamic body: a force (or an impulse) at a world point (nullptr: its centre of
    /// mass), and a torque (or an angular impulse), as Box2D's `ApplyForce`, `ApplyTorque` and
    /// their impulse forms do. Nothing happens to a body that is not dynamic.
    void Push(PhysicsBody& body, b2Vec2 force, const b2Vec2* point, bool impulse);
    void Turn(PhysicsBody& body, float torque, bool impulse);
    /// Integrates the velocities of the drifting bodies over one step, as Box2D integrates a
    /// dynamic body's, so that Box2D's step moves them as it would have.
    void Drift(float seconds);

    // Step.
    void Step(float seconds);

    // Queries (PhysicsQueries.cpp).
    bool Accepts(const PhysicsShape& shape, LayerMask mask) const;
    void GatherPointHits(b2Vec2 point, LayerMask mask, b2Vec2 direction);
    void GatherRayHits(b2Vec2 origin, b2Vec2 end, LayerMask mask, bool all);
    RaycastHit2D ToHit(const QueryHit& hit, float castLength) const;
    int WriteHits(RaycastHit2D* results, int capacity, float castLength);
    /// The earliest created accepted shape within bounds that touches the query shape.
    PhysicsShape* FindTouching(const b2DistanceProxy& proxy, const b2Transform& xf, const b2AABB& bounds,
                               LayerMask mask);

    static PhysicsShape* ShapeOf(const b2Fixture* fixture) {
        return reinterpret_cast<PhysicsShape*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
    }

    b2World world{b2Vec2(0, -9.81f)};
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<std::unique_ptr<PhysicsShape>> shapes;
    // The few records the step looks at each time, apart from the many it need not: the
    // bodies holding a position freeze and the shapes whose fixture is a trigger.
    std::vector<PhysicsBody*> holding;
    std::vector<PhysicsShape*> triggers;
    std::vector<PhysicsBody*> pendingBodies;
    std::vector<PhysicsShape*> pendingShapes;
    std::vector<PhysicsShape*> attaching;
    bool geometryDirty = false;
    bool driftDirty = false;
    std::vector<PhysicsBody*> driftPending, settling;
    int solidCounts[32] = {};
    LayerMask solidLayers = 0; // the layers holding at least one solid (not trigger) shape
    int nestedCount = 0;
    std::uint64_t syncedEpoch = ~std::uint64_t{0};
    std::uint32_t nextSerial = 1;
    std::uint32_t queryStamp = 0;
    LayerMask layerMasks[32];
    bool queriesHitTriggers = true;

    // Notices of the step being delivered.
    struct ContactRecord {
        Weak<Collider2D> a, b;
        Weak<Rigidbody2D> bodyA, bodyB;
        int count = 0;
        b2Vec2 points[2];
        float separations[2] = {0, 0};
        b2Vec2 normal{0, 0};           // from a to b
        b2Vec2 relativeVelocity{0, 0}; // b's velocity minus a's at the first point
    };
    struct TriggerRecord {
        Weak<Collider2D> trigger, other;
        Weak<Rigidbody2D> triggerBody, otherBody;
    };
    struct Delivered {
        const Node* receiver;
        const Node* other;
        bool trigger;
        bool operator==(const Delivered&) const = default;
    };
    std::vector<ContactRecord> contacts, delivering;
    std::vector<TriggerRecord> triggerEnters, triggersDelivering;
    std::vector<std::uint64_t> overlapping, overlapScratch;
    std::vector<std::pair<std::uint64_t, std::pair<PhysicsShape*, PhysicsShape*>>> overlapFound;
    std::vector<Delivered> delivered;
    std::vector<PhysicsBody*> moved;

    // Scratch of the queries, kept to avoid allocating per query.
    std::vector<QueryHit> hits;

private:
    void SyncPoses();
    void ResolveStructure();
    void CreateBody(PhysicsBody& body);
    void MarkPending(PhysicsShape* shape);
    void SetNested(PhysicsBody& body, bool nested);
    /// Puts the record in its list or takes it out, as it now holds a position or has a trigger.
    void ListHolding(PhysicsBody& body);
    void ListTrigger(PhysicsShape& shape);
    void RefreshBody(PhysicsShape& shape);
    void Attach(PhysicsShape& shape);
    void DestroyFixture(PhysicsShape& shape);
    bool UpdateGeometry(PhysicsShape& shape, bool force);
    void FillFixtureShape(const PhysicsShape& shape, b2CircleShape& circle, b2PolygonShape& box) const;

    void HoldFrozen(bool afterStep);
    void WriteBack();
    void FindTriggerEnters();
    void Deliver();
    void DeliverContact(const ContactRecord& record, bool sideA);
    void Settle(PhysicsBody& body);
    void DeliverTrigger(Collider2D& own, Rigidbody2D* ownBody, Collider2D& other, Rigidbody2D* otherBody);
    bool FirstNotice(const Node* receiver, const Node* other, bool trigger);

    // Box2D callbacks: they only record, the world is locked while they run.
    void BeginContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

} // namespace Engine
