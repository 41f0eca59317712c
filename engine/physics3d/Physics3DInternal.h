#pragma once
// The Bullet side of the 3D physics: included by the physics3d sources only.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics3d/PhysicsWorld3D.h"

namespace Engine {

class Node;
class Rigidbody3D;
class Joint3D;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// One body of the world: made when its component becomes live, in the simulation from the
/// next step on.
struct Body3D {
    Rigidbody3D* owner = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::unique_ptr<btRigidBody> body; // null until it enters the world
    /// The centre of mass in the node's own space.
    btTransform centerOfMass = btTransform::getIdentity();
    /// The node's world placement as the world last left it: a different one was set by code.
    Vector3 placedPosition;
    Quaternion placedRotation;
};

/// One joint: made when both bodies are in the world.
struct JointLink3D {
    Joint3D* owner = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Body3D* a = nullptr;
    Body3D* b = nullptr;
};

struct PhysicsWorld3D::Impl {
    Impl();
    ~Impl();

    Body3D* AddBody(Rigidbody3D& owner);
    void RemoveBody(Body3D* body);
    JointLink3D* AddJoint(Joint3D& owner);
    void RemoveJoint(JointLink3D* link);
    /// Takes the constraint of link out of the world (its bodies are leaving).
    void Unjoin(JointLink3D& link);

    /// Brings bodies and joints made live since the last step into the world, and moves the
    /// bodies whose nodes were moved by code.
    void Sync();
    void Enter(Body3D& body);
    void Join(JointLink3D& link);
    void WriteBack();

    /// Contacts and pair algorithms kept ready in pools. Bullet's default of 4096 each takes
    /// 4.4 MiB, all of it touched at start; a ragdoll on the ground touches a few dozen pairs.
    /// Past the pools Bullet allocates each one on its own, so more bodies still collide.
    static constexpr int PooledContacts = 64;
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = PooledContacts;
        info.m_defaultMaxCollisionAlgorithmPoolSize = PooledContacts;
        return info;
    }
    btDefaultCollisionConfiguration config{Pools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<Body3D>> bodies;
    std::vector<std::unique_ptr<JointLink3D>> joints;
    std::vector<std::pair<int, Body3D*>> order; // write-back order, reused
    int jointCount = 0;
};

} // namespace Engine
