// Dynamic bodies that can touch nothing drift: the world moves them itself. They must move as the
// simulation moves a dynamic body, start and stop drifting as what they can touch changes, and
// stay seen by triggers and queries.
#include <functional>

#include "tests/engine/physics/PhysicsScene.h"

using namespace PhysicsTesting;

namespace {

// Bodies on the drop layer have nothing solid to touch until a test switches a layer pair on, so
// by default they drift.
class DriftTest : public PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        // The drop layer meets only the zones' triggers; every other layer meets every layer.
        for (int layer = 0; layer < 32; ++layer) World().SetLayerCollision(DropLayer, layer, false);
        // Must follow the loop, which clears the drop layer's pair with every layer, this one and
        // itself included.
        World().SetLayerCollision(DropLayer, ZoneLayer, true);
    }

    Rigidbody2D* Body(const std::string& name, Vector2 at, int layer, Rigidbody2DDef def = {}) {
        return AddBubble(name, at, layer, def).GetComponent<Rigidbody2D>();
    }

    // Compares the whole visible state after a step. The offset is added to the simulated body,
    // which lies that far away so that the two never meet. Rotation and angular velocity get a
    // tolerance of 0.01, a hundred times that of positions; sleep state must match exactly.
    static void ExpectSameMotion(Rigidbody2D& drifting, Rigidbody2D& simulated, Vector2 offset) {
        constexpr float Tolerance = 1e-4f;
        const Vector2 a = drifting.Position(), b = simulated.Position() + offset;
        EXPECT_NEAR(a.x, b.x, Tolerance);
        EXPECT_NEAR(a.y, b.y, Tolerance);
        EXPECT_NEAR(drifting.Rotation(), simulated.Rotation(), Tolerance * 100);
        EXPECT_NEAR(drifting.LinearVelocity().x, simulated.LinearVelocity().x, Tolerance);
        EXPECT_NEAR(drifting.LinearVelocity().y, simulated.LinearVelocity().y, Tolerance);
        EXPECT_NEAR(drifting.AngularVelocity(), simulated.AngularVelocity(), Tolerance * 100);
        EXPECT_EQ(drifting.IsAwake(), simulated.IsAwake());
        EXPECT_FLOAT_EQ(drifting.Mass(), simulated.Mass());
        EXPECT_FLOAT_EQ(drifting.Inertia(), simulated.Inertia());
    }
};

// What is done to both bodies, and when.
struct Handling {
    const char* name;
    Rigidbody2DDef def;
    // Called before each step, once for each body, or null to leave them alone. An act that
    // changes the world therefore runs twice in a step and must give the same result when
    // repeated.
    std::function<void(Rigidbody2D&, int step, PhysicsWorld&)> act;
};

// Takes the parameter through WithParamInterface because DriftTest is already a test fixture;
// TestWithParam would bring in a second Test base.
class DriftMotionTest : public DriftTest, public ::testing::WithParamInterface<Handling> {};

TEST_P(DriftMotionTest, ADriftingBodyMovesAsASimulatedOne) {
    const Handling& h = GetParam();
    // The same body twice, apart: one on the drop layer, which meets nothing solid, and one on the
    // board layer, which meets itself (so the body can touch a bubble and is simulated).
    const Vector2 offset{20, 0};
    Rigidbody2D* drifting = Body("Drifting", {0, 0}, DropLayer, h.def);
    Rigidbody2D* simulated = Body("Simulated", -offset, BoardLayer, h.def);
    // Exactly one of the two may drift, or the test would compare two bodies moved in the same
    // way.
    ASSERT_EQ(World().DriftingBodyCount(), 1);
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE(step);
        if (h.act) {
            h.act(*drifting, step, World());
            h.act(*simulated, step, World());
        }
        Step();
        ExpectSameMotion(*drifting, *simulated, offset);
        // Stops at the first step that differs, since later steps would only repeat the same
        // divergence.
        if (HasFailure()) return;
    }
    EXPECT_EQ(World().DriftingBodyCount(), 1);
}

const Handling Handlings[] = {
    {"Gravity", {.GravityScale = 1.7f}, nullptr},
    {"Drag",
     {.LinearDrag = 0.8f, .AngularDrag = 2},
     [](Rigidbody2D& b, int step, PhysicsWorld&) {
         if (step == 0) {
             b.SetLinearVelocity({3, 5});
             b.SetAngularVelocity(200);
         }
     }},
    {"TorqueEveryStep", {}, [](Rigidbody2D& b, int, PhysicsWorld&) { b.AddTorque(0.3f); }},
    {"ForcesAndImpulsesAtPoints",
     {},
     [](Rigidbody2D& b, int step, PhysicsWorld&) {
         if (step == 0) b.AddForce({2, 4}, ForceMode2D::Impulse);
         // Pushing at 0.5 above the position also turns the body: the torque is 0 * 0 - 0.5 * 1 =
         // -0.5. The impulse at step 40 acts 0.4 to the right and turns it the other way, 0.4 * 3
         // = 1.2.
         if (step < 20) b.AddForceAtPosition({1, 0}, b.Position() + Vector2(0, 0.5f));
         if (step == 30) b.AddTorque(0.5f, ForceMode2D::Impulse);
         if (step == 40) b.AddForceAtPosition({0, 3}, b.Position() + Vector2(0.4f, 0), ForceMode2D::Impulse);
     }},
    {"AuthoredMass", {.Mass = 3}, [](Rigidbody2D& b, int, PhysicsWorld&) {
         // A force of 6 on a mass of 3 accelerates by 2, so a drifting body that ignored its
         // authored mass would part from the simulated one.
         b.AddForce({6, 0});
         b.AddTorque(0.2f);
     }},
    {"MassFromTheCollider", {.UseAutoMass = true}, [](Rigidbody2D& b, int step, PhysicsWorld&) {
         b.AddForce({1, 0});
         // The mass is set while it is still taken from the collider, and auto mass ends 20 steps
         // later. ExpectSameMotion compares mass and inertia too, so both bodies must agree on the
         // value in force at each stage.
         if (step == 30) b.SetMass(5);
         if (step == 50) b.SetUseAutoMass(false);
     }},
    {"RotationFrozen",
     {.Constraints = RigidbodyConstraints2D::FreezeRotation},
     [](Rigidbody2D& b, int step, PhysicsWorld&) {
         // Torque is applied from the first step, while rotation is still frozen; once released at
         // step 40, both bodies must start turning alike.
         b.AddTorque(0.3f);
         if (step == 40) b.SetConstraints(RigidbodyConstraints2D::None);
     }},
    {"PositionFrozenAlongX",
     {.Constraints = RigidbodyConstraints2D::FreezePositionX},
     [](Rigidbody2D& b, int, PhysicsWorld&) { b.AddForce({5, 0}); }},
    {"GravityChanged",
     {},
     [](Rigidbody2D&, int step, PhysicsWorld& world) {
         // Gravity belongs to the world, so one call reaches both bodies. The second call, made
         // for the other body, sets the same value again.
         if (step == 20) world.SetGravity({2, -3});
     }},
    {"AsleepWithoutGravityUntilPushed",
     {.GravityScale = 0},
     [](Rigidbody2D& b, int step, PhysicsWorld&) {
         // Until then the body is at rest with nothing acting on it, so it may fall asleep. Both
         // must do so in the same step and wake on this push.
         if (step == 60) b.AddForce({0, 1}, ForceMode2D::Impulse);
     }},
};

INSTANTIATE_TEST_SUITE_P(Handlings, DriftMotionTest, ::testing::ValuesIn(Handlings),
                         [](const auto& info) { return std::string(info.param.name); });

// Ways a drifting body's fall onto a floor becomes a fall that can touch the floor.
enum class Change { Nothing, LayersMadeToCollide, FloorMadeSolid, BodyMovedToACollidingLayer, FloorAdded };

std::string ChangeName(const ::testing::TestParamInfo<Change>& info) {
    const char* names[] = {"Nothing", "LayersMadeToCollide", "FloorMadeSolid", "BodyMovedToACollidingLayer",
                           "FloorAdded"};
    // Indexed by the value of Change, so the names must keep its order and a new value needs a
    // name here.
    return names[static_cast<int>(info.param)];
}

class DriftEndTest : public DriftTest, public ::testing::WithParamInterface<Change> {};

TEST_P(DriftEndTest, ABodyThatCanTouchSomethingAgainLandsOnIt) {
    const Change change = GetParam();
    // The drop layer meets the limits when the floor starts as a trigger or is added later.
    if (change == Change::FloorMadeSolid || change == Change::FloorAdded)
        World().SetLayerCollision(DropLayer, LimitLayer, true);
    Node* floor = nullptr;
    auto addFloor = [&](bool trigger) { floor = &AddBox("Floor", {0, -2}, {10, 1}, LimitLayer, trigger); };
    // The floor starts as a trigger for FloorMadeSolid and solid for the rest. With FloorAdded
    // there is none yet, and floor stays null until the switch below.
    if (change != Change::FloorAdded) addFloor(change == Change::FloorMadeSolid);
    Rigidbody2D* body = Body("Body", {0, 0}, DropLayer);
    Record(body->GetNode());
    Step(5);
    // In each case the body must still be drifting here, or the change below would have nothing to
    // end. This also shows that a trigger on a layer it meets does not count as something to
    // touch.
    ASSERT_EQ(World().DriftingBodyCount(), 1);
    switch (change) {
    case Change::Nothing: break;
    case Change::LayersMadeToCollide: World().SetLayerCollision(DropLayer, LimitLayer, true); break;
    case Change::FloorMadeSolid: floor->GetComponent<BoxCollider2D>()->SetIsTrigger(false); break;
    // The limit layer still meets itself, so on it the body can touch the floor.
    case Change::BodyMovedToACollidingLayer: body->GetNode().SetLayer(LimitLayer); break;
    case Change::FloorAdded: addFloor(false); break;
    }
    Step(100);
    // The control case: with no change the body falls past the solid floor and records no contact.
    if (change == Change::Nothing) {
        EXPECT_EQ(World().DriftingBodyCount(), 1);
        EXPECT_LT(body->Position().y, -5.0f) << "falls through the floor it cannot touch";
        EXPECT_TRUE(For("Body").empty());
        return;
    }
    EXPECT_EQ(World().DriftingBodyCount(), 0);
    // The floor is centred at -2 and is 1 high, so its top is at -1.5 and the body's centre rests
    // half a unit above that.
    EXPECT_NEAR(body->Position().y, -1.0f, 0.05f) << "rests on the floor";
    // Landing must be recorded once. Asserted, as the next line reads the first entry.
    ASSERT_EQ(For("Body").size(), 1u);
    EXPECT_EQ(For("Body")[0].other, "Floor");
}

INSTANTIATE_TEST_SUITE_P(Changes, DriftEndTest,
                         ::testing::Values(Change::Nothing, Change::LayersMadeToCollide, Change::FloorMadeSolid,
                                           Change::BodyMovedToACollidingLayer, Change::FloorAdded),
                         ChangeName);

TEST_F(DriftTest, ABodyThatCanNoLongerTouchAnythingDriftsOnWithItsMotionAndWhatPushedIt) {
    // Both bodies meet the floor far below at first; then the drop layer stops meeting it, in the
    // step the bodies are pushed.
    World().SetLayerCollision(DropLayer, LimitLayer, true);
    // Too far down to be reached in these 40 steps: that it could be touched is enough to keep the
    // body simulated.
    AddBox("Floor", {0, -100}, {100, 1}, LimitLayer);
    const Vector2 offset{20, 0};
    Rigidbody2D* drifting = Body("Drifting", {0, 0}, DropLayer);
    Rigidbody2D* simulated = Body("Simulated", -offset, BoardLayer);
    for (Rigidbody2D* b : {drifting, simulated}) b->SetLinearVelocity({2, 1});
    Step(10);
    ASSERT_EQ(World().DriftingBodyCount(), 0);
    for (Rigidbody2D* b : {drifting, simulated}) {
        // Pushed while still simulated, with the layer change before the next step. The force and
        // torque still waiting for that step must carry over to the drifting body, or its velocity
        // falls behind in the first comparison.
        b->AddForce({30, 0});
        b->AddTorque(0.4f);
    }
    World().SetLayerCollision(DropLayer, LimitLayer, false);
    for (int step = 0; step < 30; ++step) {
        Step();
        ASSERT_EQ(World().DriftingBodyCount(), 1);
        SCOPED_TRACE(step);
        ExpectSameMotion(*drifting, *simulated, offset);
        if (HasFailure()) return;
    }
}

TEST_F(DriftTest, ABodyDriftsWhileWhatItCouldTouchIsGone) {
    World().SetLayerCollision(DropLayer, LimitLayer, true);
    // Far from the body on purpose: what counts is whether a shape could ever be touched, not how
    // near it is. The count follows each change without a step in between.
    Node& post = AddBubble("Post", {5, 5}, LimitLayer);
    Body("Body", {0, 0}, DropLayer);
    EXPECT_EQ(World().DriftingBodyCount(), 0);
    post.SetActive(false);
    EXPECT_EQ(World().DriftingBodyCount(), 1);
    post.SetActive(true);
    EXPECT_EQ(World().DriftingBodyCount(), 0);
}

TEST_F(DriftTest, ABodyMovedBetweenLayersThatHoldOtherShapesDriftsOnlyOnTheOneThatMeetsNothing) {
    // Both layers keep solid shapes throughout: only the moved body's own layer decides.
    AddBubble("Neighbour", {5, 0}, BoardLayer);
    Body("Drifting", {-5, 0}, DropLayer);
    Rigidbody2D* body = Body("Body", {0, 0}, BoardLayer);
    // This is the body on the drop layer. The other shares the board layer with Neighbour and is
    // simulated.
    EXPECT_EQ(World().DriftingBodyCount(), 1);
    body->GetNode().SetLayer(DropLayer);
    EXPECT_EQ(World().DriftingBodyCount(), 2);
    body->GetNode().SetLayer(BoardLayer);
    EXPECT_EQ(World().DriftingBodyCount(), 1);
}

TEST_F(DriftTest, TriggersAndQueriesStillSeeADriftingBody) {
    Record(AddBox("Zone", {0, -3}, {4, 1}, ZoneLayer, true));
    Rigidbody2D* body = Body("Body", {0, 0}, DropLayer);
    Step(2);
    ASSERT_EQ(World().DriftingBodyCount(), 1);
    // The ray starts below and passes the zone before it reaches the body; the layer mask lets it
    // see only the drop layer.
    RaycastHit2D hit = Physics2D::Raycast({0, -10}, {0, 1}, 20, LayerBit(DropLayer));
    EXPECT_EQ(NameOf(hit), "Body");
    EXPECT_FALSE(Physics2D::Raycast({0, -10}, {0, 1}, 20, LayerBit(BoardLayer)));
    Step(50);
    // The body passes through the zone in these steps and must be reported once, as a trigger.
    ASSERT_EQ(For("Zone").size(), 1u);
    EXPECT_EQ(For("Zone")[0].other, "Body");
    EXPECT_TRUE(For("Zone")[0].trigger);
    // Being below the zone's centre shows that the trigger did not hold the body up.
    EXPECT_LT(body->Position().y, -3.0f);
}

TEST_F(DriftTest, ABodyWhoseMassSitsOffItsOriginIsSimulated) {
    // A kinematic body turns about its origin, a dynamic one about its centre of mass.
    Node& node = scene->CreateNode("OffCentre");
    node.SetLayer(DropLayer);
    node.AddComponent<Rigidbody2D>(Rigidbody2DDef{.UseAutoMass = true});
    // With auto mass the offset puts the centre of mass at (0.5, 0), away from the node's origin.
    node.AddComponent<CircleCollider2D>(CircleCollider2DDef{.Radius = 0.5f, .Offset = {0.5f, 0}});
    Body("Centred", {5, 0}, DropLayer, {.UseAutoMass = true});
    // The one that drifts is Centred. Both share a layer that meets nothing solid and take their
    // mass from the collider, so the offset alone keeps the other one simulated.
    EXPECT_EQ(World().DriftingBodyCount(), 1);
}

} // namespace
