// The 3D physics: bodies on nodes, pushes, sleep, joints with limits, and the ragdoll builder.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Joint3D.h"
#include "engine/physics3d/PhysicsWorld3D.h"
#include "engine/physics3d/RagdollBuilder.h"
#include "engine/physics3d/Rigidbody3D.h"
#include "tests/support/TestRig.h"

using namespace Engine;

namespace {

// A scene of its own for each case. Gravity is zero unless given, so in the push and joint tests
// the bodies move only by what the test applies.
struct World3D {
    Scene scene{"Physics3D"};
    World3D(Vector3 gravity = {0, 0, 0}) {
        scene.Build();
        scene.System<PhysicsWorld3D>().SetGravity(gravity);
    }
    PhysicsWorld3D& Physics() { return scene.System<PhysicsWorld3D>(); }
    // Mass 0 is how the tests below make grounds and anchors that stay in place. Angular damping
    // is zero so that a spin is not slowed. The node belongs to the scene, so the returned
    // reference is good only while the World3D lives.
    Rigidbody3D& Body(const char* name, Vector3 at, float mass, Collider3DDef shape = {}, Node* parent = nullptr) {
        Node& node = scene.CreateNode(name, parent);
        node.SetPosition(at);
        node.AddComponent<Collider3D>(shape);
        return *node.AddComponent<Rigidbody3D>(Rigidbody3DDef{.Mass = mass, .AngularDamping = 0});
    }
    void Step(int count = 1) {
        // Ticking the whole scene by exactly one fixed delta gives one physics step per tick,
        // which the worked times in the tests count on.
        for (int i = 0; i < count; ++i) scene.Tick(Time::FixedDelta());
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct PushCase {
    const char* what;
    ForceMode3D mode;
    Vector3 amount;
    Vector3 offset; // of the point from the body's centre
    // If true, the push comes before the body has been through a step, and must be kept until the
    // body is simulated.
    bool beforeFirstStep;
    Vector3 velocity; // after the first step and still after the second
    bool turns;       // whether it spins about -z
};

TEST(Physics3DTest, PushesChangeTheMotionAsTheirModeSays) {
    // The bodies have mass 2, so a force of 10 over one step of 0.02 s gives 10 * 0.02 / 2 = 0.1,
    // while an impulse of 1 gives 1 / 2 = 0.5 whatever the step.
    const float dt = Time::FixedDelta();
    const PushCase cases[] = {
        {"a force acts during one step only", ForceMode3D::Force, {10, 0, 0}, {}, false, {10 * dt / 2, 0, 0}, false},
        {"an impulse changes the momentum at once", ForceMode3D::Impulse, {1, 0, 0}, {}, false, {0.5f, 0, 0}, false},
        {"a push waits for a body not yet simulated",
         ForceMode3D::Force,
         {0, 10, 0},
         {},
         true,
         {0, 10 * dt / 2, 0},
         false},
        {"a push above the centre also turns the body",
         ForceMode3D::Force,
         {10, 0, 0},
         {0, 0.5f, 0},
         false,
         {10 * dt / 2, 0, 0},
         true},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.what);
        World3D w;
        Rigidbody3D& body = w.Body("Box", {1, 2, 3}, 2);
        // A body joins the simulation with its first step, which the next check confirms. The
        // other cases therefore take one step first, so that the push meets a body already in the
        // world.
        if (!c.beforeFirstStep) w.Step();
        EXPECT_EQ(body.IsSimulated(), !c.beforeFirstStep);
        body.AddForceAtPosition(c.amount, Vector3{1, 2, 3} + c.offset, c.mode);
        w.Step();
        ExpectNear(body.LinearVelocity(), c.velocity, 1e-4f);
        w.Step();
        ExpectNear(body.LinearVelocity(), c.velocity, 1e-4f, "no push is left for the next step");
        // An offset of 0.5 up and a force of 10 along x give a moment of -5 about z, so the spin
        // must be negative. In the other cases the push goes through the centre and may not turn
        // the body at all.
        if (c.turns)
            EXPECT_LT(body.AngularVelocity().z, -1.0f);
        else
            ExpectNear(body.AngularVelocity(), {}, 1e-4f);
    }
}

TEST(Physics3DTest, NodesFollowTheirBodiesAndBodiesFollowNodesMovedByCode) {
    World3D w({0, -10, 0});
    // The shapes are shifted by half a unit in opposite directions, so node and centre of mass
    // differ. Mixing up the two when writing back to the node would show as an error of 0.5.
    Rigidbody3D& parent = w.Body("Parent", {0, 0, 0}, 1, {.Center = {0, 0.5f, 0}});
    Rigidbody3D& child = w.Body("Child", {2, 0, 0}, 1, {.Center = {0, -0.5f, 0}}, &parent.GetNode());
    w.Step();
    child.SetLinearVelocity({0, 0, 5}); // the child moves apart from its parent's node
    w.Step(49);
    // One second of free fall (the step's integration lands a little below half g t²).
    EXPECT_NEAR(parent.GetNode().Position().y, -5.0f, 0.15f);
    ExpectNear(parent.WorldCenterOfMass() - parent.GetNode().Position(), {0, 0.5f, 0}, 1e-4f, "offset centre");
    ExpectNear(child.WorldCenterOfMass() - child.GetNode().Position(), {0, -0.5f, 0}, 1e-4f,
               "a body's node sits at its body, also under another body's node");
    // 49 steps at 5 along z, 49 * 0.02 = 0.98 s, make 4.9. The child's node hangs under the
    // falling parent, so its place must come from its own body and not be moved a second time by
    // the parent.
    EXPECT_NEAR(child.GetNode().Position().z, 5 * 0.98f, 0.05f);

    // A node placed by code takes its body along, keeping the body's motion.
    child.GetNode().SetPosition({-3, 1, 0});
    w.Step();
    EXPECT_NEAR(child.WorldCenterOfMass().x, -3, 1e-3f);
    // The node was placed at z = 0, and one step at the kept velocity of 5 makes 0.1. A body put
    // there without its motion would still be at 0.
    EXPECT_NEAR(child.WorldCenterOfMass().z, 5 * Time::FixedDelta(), 1e-2f);
}

TEST(Physics3DTest, ABoxDroppedOnTheGroundFallsAsleep) {
    World3D w({0, -9.81f, 0});
    // One unit thick and centred at -0.5, so its upper face is at y = 0. A box with sides of 0.5
    // therefore rests with its centre at 0.25.
    w.Body("Ground", {0, -0.5f, 0}, 0, {.Size = {20, 1, 20}});
    Rigidbody3D& box = w.Body("Box", {0, 1, 0}, 1, {.Size = {0.5f, 0.5f, 0.5f}});
    int steps = 0;
    // The limit of 250 steps, 5 seconds, ends the loop if the box never settles; the check after
    // it then fails with the count.
    while (!box.IsSleeping() && steps < 250) {
        w.Step();
        ++steps;
    }
    EXPECT_TRUE(box.IsSleeping()) << "still awake after " << steps << " steps";
    EXPECT_NEAR(box.GetNode().Position().y, 0.25f, 0.03f) << "resting on the ground";
    // Checked without a further step: the push itself must wake the body, or it could be lost on
    // one that is asleep.
    box.AddForce({0, 100, 0});
    EXPECT_FALSE(box.IsSleeping()) << "a push wakes it";
}

TEST(Physics3DTest, MoreBodiesTouchingThanThePooledContactsStillRestOnTheGround) {
    // A stack of 12 x 12 boxes on the ground: well over a hundred touching pairs, beyond the
    // contacts the world keeps ready; every box must still be held up.
    World3D w({0, -9.81f, 0});
    w.Body("Ground", {0, -0.5f, 0}, 0, {.Size = {40, 1, 40}});
    std::vector<Rigidbody3D*> boxes;
    // Boxes 0.5 wide on a 0.6 grid start 0.1 apart, so each rests on the ground alone and the 144
    // boxes make 144 pairs. The grid runs from -3.3 to 3.3, well inside the ground.
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z)
            boxes.push_back(&w.Body("Box", {x * 0.6f - 3.3f, 0.25f, z * 0.6f - 3.3f}, 1, {.Size = {0.5f, 0.5f, 0.5f}}));
    // 60 steps are 1.2 s, in which a box without a contact would fall about 7 units, so a missing
    // contact cannot hide in the tolerance of 0.05.
    w.Step(60);
    for (const Rigidbody3D* box : boxes)
        EXPECT_NEAR(box->GetNode().Position().y, 0.25f, 0.05f) << "a box fell through the ground";
}

/// The turn of node about the world x axis, degrees (right-handed).
float TurnAboutX(const Node& node) {
    // Turning straight down by t about x gives y = -cos t and z = -sin t, so negating both lets
    // atan2 return t with its sign. At 60 degrees the vector is (0, -0.5, -0.87): a positive turn
    // swings the hanging end towards -z.
    Vector3 down = node.Rotation() * Vector3::Down();
    return std::atan2(-down.z, -down.y) * Mathf::Rad2Deg;
}

struct HingeCase {
    const char* what;
    float low, high;
    float pushZ; // force on the hanging end along z
    float expected;
};

TEST(Physics3DTest, AHingeTurnsAboutItsAxisWithinItsLimits) {
    const HingeCase cases[] = {
        {"pushed towards -z stops at the high limit", 0, 60, -30, 60},
        {"pushed towards +z stops at the low limit", 0, 60, 30, 0},
        {"a negative range: pushed towards +z stops at its low end", -45, 0, 30, -45},
        {"a negative range: pushed towards -z stops at zero", -45, 0, -30, 0},
    };
    for (const HingeCase& c : cases) {
        SCOPED_TRACE(c.what);
        World3D w;
        Rigidbody3D& anchor = w.Body("Anchor", {0, 0, 0}, 0, {.Size = {0.2f, 0.2f, 0.2f}});
        // The node sits at the pivot and the capsule hangs from it, its centre 0.5 below, so the
        // free end is at local (0, -1, 0), where the pushes are applied.
        Rigidbody3D& arm =
            w.Body("Arm", {0, 0, 0}, 1,
                   {.Shape = ColliderShape3D::Capsule, .Center = {0, -0.5f, 0}, .Radius = 0.1f, .Height = 1});
        arm.GetNode().AddComponent<Joint3D>(Joint3DDef{.Type = JointType3D::Hinge,
                                                       .ConnectedBody = &anchor,
                                                       .Axis = {1, 0, 0},
                                                       .SecondaryAxis = {0, 0, -1},
                                                       .LowAngle = c.low,
                                                       .HighAngle = c.high});
        // A force lasts one step, so it is applied anew before each of the 150 steps. The point is
        // taken from the node every time and so follows the swinging end, while the push keeps its
        // direction in the world.
        for (int i = 0; i < 150; ++i) {
            arm.AddForceAtPosition({0, 0, c.pushZ}, arm.GetNode().TransformPoint({0, -1, 0}));
            w.Step();
        }
        EXPECT_EQ(w.Physics().JointCount(), 1);
        // With no gravity and no limit, the arm would swing on to 90 degrees, in line with the
        // push. The push is still acting when the angle is read, so the limit is allowed to give
        // by a few degrees.
        EXPECT_NEAR(TurnAboutX(arm.GetNode()), c.expected, 4.0f);
        ExpectNear(arm.GetNode().Position(), {}, 0.02f, "the pivot holds");
    }
}

TEST(Physics3DTest, AConeTwistJointKeepsItsSwingInsideTheCone) {
    World3D w;
    Rigidbody3D& anchor = w.Body("Anchor", {0, 0, 0}, 0, {.Size = {0.2f, 0.2f, 0.2f}});
    Rigidbody3D& arm = w.Body(
        "Arm", {0, 0, 0}, 1, {.Shape = ColliderShape3D::Capsule, .Center = {0, -0.5f, 0}, .Radius = 0.1f, .Height = 1});
    arm.GetNode().AddComponent<Joint3D>(
        Joint3DDef{.ConnectedBody = &anchor, .Axis = {0, -1, 0}, .SwingSpan1 = 30, .SwingSpan2 = 30, .TwistSpan = 10});
    // The push has parts along both x and z, so the arm leans diagonally and both swing spans come
    // into play, not just one of them.
    for (int i = 0; i < 150; ++i) {
        arm.AddForceAtPosition({20, 0, 10}, arm.GetNode().TransformPoint({0, -1, 0}));
        w.Step();
    }
    Vector3 down = arm.GetNode().Rotation() * Vector3::Down();
    // The cosine of the angle between the arm and straight down. Rounding can take it slightly
    // past 1, where acos gives NaN, hence the clamp.
    float swing = std::acos(Mathf::Clamp(-down.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // Both bounds are needed: the lower one fails if the joint locks the arm, the upper one if the
    // cone of 30 degrees does not stop it.
    EXPECT_GT(swing, 20.0f) << "it swings";
    EXPECT_LT(swing, 35.0f) << "but no further than the cone";
    ExpectNear(arm.GetNode().Position(), {}, 0.02f, "the pivot holds");
    arm.GetNode().SetActive(false);
    w.Step();
    EXPECT_EQ(w.Physics().JointCount(), 0) << "a joint leaves with its body";
    // Only the anchor is left: deactivating the arm took away its body as well as the joint.
    EXPECT_EQ(w.Physics().BodyCount(), 1);
}

// The whole body has eleven bones and one joint fewer, as the pelvis hangs from nothing. Losing a
// bone at the end of a limb costs one body and one joint; losing the pelvis costs the joints of
// the chest and both thighs as well, 10 - 3 = 7.
struct BuilderCase {
    const char* what;
    std::vector<TestRig::Bone> missing;
    int bodies, joints;
};

TEST(Physics3DTest, TheRagdollBuilderMakesAHumanoidOfTheBonesItIsGiven) {
    const BuilderCase cases[] = {
        {"all eleven bones", {}, 11, 10},
        {"no head", {TestRig::Head}, 10, 9},
        {"no left elbow", {TestRig::LeftForeArm}, 10, 9},
        {"no pelvis: the chest and the thighs hang from nothing", {TestRig::Hips}, 10, 7},
        {"no spine: head and arms hang from the pelvis", {TestRig::Spine}, 10, 9},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.what);
        World3D w;
        TestRig::Rig rig = TestRig::Make(w.scene, "Rig");
        // A copy, so that clearing entries hides bones from the builder without touching the rig's
        // own list.
        std::array<Node*, TestRig::Count> bones = rig.Bones;
        for (TestRig::Bone b : c.missing) bones[b] = nullptr;
        RagdollBuilder* builder = &TestRig::AddBuilder(rig, bones);
        builder->_totalMass = 30;
        EXPECT_EQ(builder->Create(), c.bodies);
        // The bones already have bodies, so nothing may be added twice. The counts below would
        // also show a doubled body or joint.
        EXPECT_EQ(builder->Create(), 0) << "a second run adds nothing";
        // Bodies and joints are counted in the world after a step, since a new body is simulated
        // only from its first step on.
        w.Step();
        EXPECT_EQ(w.Physics().BodyCount(), c.bodies);
        EXPECT_EQ(w.Physics().JointCount(), c.joints);
        float mass = 0;
        for (Rigidbody3D* body : rig.Root->GetComponentsInChildren<Rigidbody3D>()) mass += body->Mass();
        // The sum must be 30 in every case, so the share of a missing bone has to go to the others
        // instead of being lost.
        EXPECT_NEAR(mass, 30, 1e-3f) << "the total mass is shared among the bodies there are";
    }
}

TEST(Physics3DTest, ARagdollDroppedOnTheGroundComesToRest) {
    World3D w({0, -9.81f, 0});
    w.Body("Ground", {0, -0.5f, 0}, 0, {.Size = {40, 1, 40}});
    TestRig::Rig rig = TestRig::Make(w.scene, "Rig");
    rig.Root->SetPosition({0, 1.5f, 0});
    RagdollBuilder* builder = &TestRig::AddBuilder(rig);
    builder->Create();
    w.Step();
    // A shove so it tumbles rather than folds straight down.
    for (Rigidbody3D* body : rig.Root->GetComponentsInChildren<Rigidbody3D>())
        body->AddForceAtPosition({300, 200, 0}, {0, 1.0f, 0});
    // All bodies have to be asleep at the same moment; a single one still awake answers false and
    // keeps the loop going.
    auto allAsleep = [&] {
        for (Rigidbody3D* body : rig.Root->GetComponentsInChildren<Rigidbody3D>())
            if (!body->IsSleeping()) return false;
        return true;
    };
    int steps = 0;
    // The limit is 400 steps, 8 seconds, so a ragdoll that keeps trembling fails the check below
    // instead of running forever.
    while (!allAsleep() && steps < 400) {
        w.Step();
        ++steps;
    }
    EXPECT_TRUE(allAsleep()) << "still moving after " << steps << " steps";
    for (Rigidbody3D* body : rig.Root->GetComponentsInChildren<Rigidbody3D>()) {
        // The ground's upper face is at y = 0, so a centre of mass below it means the body sank
        // in. The bound of 0.8 catches a ragdoll that fell asleep while still upright or hanging.
        EXPECT_GT(body->WorldCenterOfMass().y, 0.0f) << body->GetNode().Name() << " lies on the ground, not in it";
        EXPECT_LT(body->WorldCenterOfMass().y, 0.8f) << body->GetNode().Name() << " has fallen";
    }
}

} // namespace
