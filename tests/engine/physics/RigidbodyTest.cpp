// Bodies: types, gravity scale, forces, torque, constraints, and the link between body and node.
#include <cmath>

#include "tests/engine/physics/PhysicsScene.h"

using namespace PhysicsTesting;

namespace {

// The size of the gravity the expected values assume, taken as positive: the checks negate it
// because falling runs towards -y. It has to agree with the world's own setting wherever a test
// does not call SetGravity.
constexpr float G = 9.81f;

class RigidbodyTest : public PhysicsSceneTest {
protected:
    // The body type comes from def, not from the name: the default falls under gravity, while the
    // Carrier further down is made kinematic through it. The checks rely on the bubble being a
    // disc of mass 1 and radius 0.5 by default.
    Rigidbody2D* Dynamic(const std::string& name, Vector2 at, Rigidbody2DDef def = {}) {
        return AddBubble(name, at, BoardLayer, def).GetComponent<Rigidbody2D>();
    }
    // Y and X read the node and not the body, so a check through them also fails when a step moves
    // the body without writing the result back to its node.
    static float Y(Rigidbody2D* body) { return body->GetNode().Position().y; }
    static float X(Rigidbody2D* body) { return body->GetNode().Position().x; }
};

TEST_F(RigidbodyTest, GravityScaleSetsHowFastABodyFalls) {
    // Full, half, no and reversed gravity. The bodies start 3 apart on x, so discs of radius 0.5
    // fall side by side without touching.
    const float scales[] = {1, 0.5f, 0, -1};
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 4; ++i)
        bodies.push_back(Dynamic("B" + std::to_string(i), {3.0f * i, 0}, {.GravityScale = scales[i]}));
    // Each step is 0.02 s. The velocity changes before the position does, so at scale 1 the fall
    // is 9.81 * 0.0004 * 1275 = 5.003, not the 4.905 of half g t². The expected position has to
    // use the sum.
    Step(50); // one second
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(scales[i]);
        EXPECT_NEAR(bodies[i]->LinearVelocity().y, -G * scales[i], 1e-3f);
        // Box2D's integration: the sum of the 50 velocities times the step.
        EXPECT_NEAR(Y(bodies[i]), -G * scales[i] * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);
        // Exact equality is meant: nothing acts along x, so not even a rounding error may creep
        // in.
        EXPECT_EQ(X(bodies[i]), 3.0f * i);
    }
    // This body had scale 0 and is still at rest. Both changes must reach a body that already
    // exists: gravity 1 times scale 2 over 10 steps, 0.2 s, gives -0.4.
    bodies[2]->SetGravityScale(2);
    World().SetGravity({0, -1});
    Step(10);
    EXPECT_NEAR(bodies[2]->LinearVelocity().y, -2 * 0.2f, 1e-4f);
}

TEST_F(RigidbodyTest, BodyTypesDecideWhatMovesTheBody) {
    Rigidbody2D* body = Dynamic("Body", {0, 0});
    Step(10);
    // Ten steps of free fall give about -1.96. The assertion guards the rest of the test, which
    // would prove little if the body were not moving when its type changes.
    Vector2 falling = body->LinearVelocity();
    ASSERT_LT(falling.y, -1.5f);

    body->SetBodyType(RigidbodyType2D::Kinematic);
    EXPECT_TRUE(body->IsKinematic());
    float y = Y(body);
    Step(10);
    EXPECT_NEAR(body->LinearVelocity().y, falling.y, 1e-5f) << "no gravity: a kinematic body keeps its velocity";
    // Constant velocity means a straight line: 0.2 s at -1.96 takes the body about 0.39 further
    // down, with no extra from gravity.
    EXPECT_NEAR(Y(body), y + falling.y * 0.2f, 1e-4f);

    // Settling: kinematic and still.
    body->SetLinearVelocity({0, 0});
    // Both velocities have to be cleared by hand, since the change to kinematic keeps them. Only
    // then can the position stay exactly equal over the next ten steps.
    body->SetAngularVelocity(0);
    y = Y(body);
    Step(10);
    EXPECT_EQ(Y(body), y);

    // The fall starts again from zero, so ten steps give -9.81 * 0.2 = -1.962. Any velocity left
    // from before the kinematic phase would show up here as a larger value.
    body->SetBodyType(RigidbodyType2D::Dynamic);
    Step(10);
    EXPECT_NEAR(body->LinearVelocity().y, -G * 0.2f, 1e-3f) << "falls again";

    body->SetBodyType(RigidbodyType2D::Static);
    // Unlike the change to kinematic, the change to static drops the velocity at once, before a
    // step has run. The large impulse that follows must leave no trace either.
    EXPECT_EQ(body->LinearVelocity(), Vector2(0, 0));
    body->AddForce({0, 100}, ForceMode2D::Impulse);
    y = Y(body);
    Step(5);
    EXPECT_EQ(Y(body), y);
}

TEST_F(RigidbodyTest, ForcesAndImpulsesScaleWithMass) {
    // Without gravity the velocities below come from the pushes alone. The bodies are placed 5
    // apart on y so that they do not touch.
    World().SetGravity({0, 0});
    Rigidbody2D* light = Dynamic("Light", {0, 0});
    Rigidbody2D* heavy = Dynamic("Heavy", {0, 5}, {.Mass = 2});
    EXPECT_EQ(light->Mass(), 1.0f);
    EXPECT_EQ(heavy->Mass(), 2.0f);

    // The same impulse goes to both: 6 / 1 = 6 for the light body and 6 / 2 = 3 for the heavy one.
    // The velocities are read before any step, since an impulse does not wait for one.
    light->AddForce({6, 0}, ForceMode2D::Impulse);
    heavy->AddForce({6, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(light->LinearVelocity().x, 6, 1e-5f) << "an impulse changes the velocity at once";
    EXPECT_NEAR(heavy->LinearVelocity().x, 3, 1e-5f);
    Step();
    // One step at velocity 6 covers 6 * 0.02 = 0.12.
    EXPECT_NEAR(X(light), 0.12f, 1e-5f);

    Rigidbody2D* pushed = Dynamic("Pushed", {0, 10});
    // The mode is left out, which means a force: 50 for 0.02 s on mass 1 gives velocity 1. The
    // second step checks that the force is cleared after use; if it were kept, the velocity would
    // be 2.
    pushed->AddForce({50, 0});
    Step();
    EXPECT_NEAR(pushed->LinearVelocity().x, 1, 1e-4f) << "a force acts over one step";
    Step();
    EXPECT_NEAR(pushed->LinearVelocity().x, 1, 1e-4f) << "and then no more";

    Rigidbody2D* struck = Dynamic("Struck", {0, 15});
    // The point lies 0.5 above the centre, so the impulse along +x has the moment 0 * 0 - 0.5 * 1
    // = -0.5. Negative is clockwise, and the linear velocity is the same as for a push through the
    // centre.
    struck->AddForceAtPosition({1, 0}, {0, 15.5f}, ForceMode2D::Impulse);
    EXPECT_NEAR(struck->LinearVelocity().x, 1, 1e-5f);
    EXPECT_LT(struck->AngularVelocity(), 0) << "struck above its centre: turns clockwise";

    Node& box = scene->CreateNode("Box");
    // Automatic mass is asked for while the node has no collider yet, so the mass must be worked
    // out again when the box arrives: 2 * 1 * 1.5 = 3.
    box.AddComponent<Rigidbody2D>(Rigidbody2DDef{.UseAutoMass = true});
    box.AddComponent<BoxCollider2D>(BoxCollider2DDef{.Size = {2, 1}, .Material = {.Density = 1.5f}});
    EXPECT_NEAR(box.GetComponent<Rigidbody2D>()->Mass(), 3, 1e-4f) << "area times density";
    // With automatic mass off, the value set by hand stands and the collider's 3 no longer counts.
    box.GetComponent<Rigidbody2D>()->SetUseAutoMass(false);
    box.GetComponent<Rigidbody2D>()->SetMass(5);
    EXPECT_NEAR(box.GetComponent<Rigidbody2D>()->Mass(), 5, 1e-5f);
}

TEST_F(RigidbodyTest, TorqueTurnsTheBodyAndItsNode) {
    World().SetGravity({0, 0});
    // Angular drag is zero so that the spin after a step is exactly what the torque gave it, and
    // the angle can be worked out by hand.
    Rigidbody2D* spun = Dynamic("Spun", {0, 0}, {.AngularDrag = 0});
    // A disc of mass 1 and radius 0.5.
    EXPECT_NEAR(spun->Inertia(), 0.125f, 1e-5f);
    spun->AddTorque(1, ForceMode2D::Impulse);
    // Impulse over inertia is 1 / 0.125 = 8 radians per second, while AngularVelocity answers in
    // degrees, about 458.
    EXPECT_NEAR(spun->AngularVelocity(), 8 * Mathf::Rad2Deg, 1e-2f);
    Step();
    // One step turns it by 8 * 0.02 = 0.16 radians, about 9.17 degrees. Node and body are both
    // checked, as the angle must arrive in the two places.
    EXPECT_NEAR(spun->GetNode().EulerAngles().z, 0.16f * Mathf::Rad2Deg, 1e-2f);
    EXPECT_NEAR(spun->Rotation(), 0.16f * Mathf::Rad2Deg, 1e-2f);

    Rigidbody2D* twisted = Dynamic("Twisted", {5, 0}, {.AngularDrag = 0});
    // Without the impulse mode the torque acts for one step: 1 * 0.02 / 0.125 = 0.16 radians per
    // second, a fiftieth of what the impulse gave.
    twisted->AddTorque(1);
    Step();
    EXPECT_NEAR(twisted->AngularVelocity(), 0.16f * Mathf::Rad2Deg, 1e-3f) << "a torque over one step";
}

TEST_F(RigidbodyTest, ConstraintsHoldTheBodyUntilReleased) {
    // Gravity stays on in this test, so a body with only x frozen must go on falling while the
    // sideways impulse is swallowed.
    Rigidbody2D* sliding = Dynamic("Sliding", {0, 0}, {.Constraints = RigidbodyConstraints2D::FreezePositionX});
    sliding->AddForce({5, 0}, ForceMode2D::Impulse);
    Step(20);
    EXPECT_EQ(X(sliding), 0.0f);
    EXPECT_EQ(sliding->LinearVelocity().x, 0.0f);
    EXPECT_LT(Y(sliding), -0.5f) << "y is free";
    // The freeze must hold the x the body has now, not the one it was created with. If it kept the
    // old value, the next steps would pull the body back to 0.
    sliding->GetNode().SetPosition({3, 0});
    Step(5);
    EXPECT_EQ(X(sliding), 3.0f) << "the held x follows a move of the node";

    Rigidbody2D* fixed = Dynamic("Fixed", {10, 0}, {.Constraints = RigidbodyConstraints2D::FreezeAll});
    fixed->AddForce({5, 5}, ForceMode2D::Impulse);
    fixed->AddTorque(1, ForceMode2D::Impulse);
    Step(20);
    // An impulse, a torque and 20 steps of gravity have all acted by now, and the comparison is
    // exact: a frozen body may not drift even slightly.
    EXPECT_EQ(fixed->GetNode().Position(), Vector3(10, 0, 0));
    EXPECT_EQ(fixed->Rotation(), 0.0f);
    EXPECT_EQ(fixed->AngularVelocity(), 0.0f);

    // After the release the same kind of push works: 5 * 0.4 s = 2 takes x to about 12, and
    // gravity pulls it some 0.82 down. The bounds are loose because only the fact of moving
    // matters.
    fixed->SetConstraints(RigidbodyConstraints2D::None);
    fixed->AddForce({5, 0}, ForceMode2D::Impulse);
    fixed->AddTorque(1, ForceMode2D::Impulse);
    Step(20);
    EXPECT_GT(X(fixed), 11.0f);
    EXPECT_LT(Y(fixed), -0.5f);
    EXPECT_GT(fixed->Rotation(), 10.0f) << "released: it turns";
    // The release must leave an inertia above zero; with none, the torque could not have turned
    // the body.
    EXPECT_GT(fixed->Inertia(), 0.0f);

    Rigidbody2D* caught = Dynamic("Caught", {15, 0});
    caught->AddForce({5, 0}, ForceMode2D::Impulse);
    Step(5);
    caught->SetConstraints(RigidbodyConstraints2D::FreezePosition);
    // Read after the freeze and before the next step, when the body has moved about 0.5 along x
    // and fallen a little. The freeze must stop both motions right there.
    const Vector3 held = caught->GetNode().Position();
    Step(20);
    EXPECT_EQ(caught->GetNode().Position(), held) << "a freeze set on a moving body holds it where it is";

    Rigidbody2D* upright = Dynamic("Upright", {20, 0}, {.Constraints = RigidbodyConstraints2D::FreezeRotation});
    upright->AddTorque(1, ForceMode2D::Impulse);
    Step(5);
    EXPECT_EQ(upright->Rotation(), 0.0f);
    EXPECT_LT(Y(upright), 0.0f);
}

TEST_F(RigidbodyTest, TheBodyFollowsItsNodeAndTheNodeItsBody) {
    Rigidbody2D* body = Dynamic("Body", {0, 0});
    Node& marker = body->GetNode().AddChild("Marker");
    // The marker has no body of its own, so it can only move by following its parent's node.
    marker.SetLocalPosition({0, 1});
    body->GetNode().SetPosition({5, 5});
    EXPECT_EQ(body->Position(), Vector2(5, 5)) << "teleported before any step";
    Step();
    EXPECT_LT(Y(body), 5.0f);
    EXPECT_EQ(X(body), 5.0f);
    EXPECT_NEAR(marker.Position().y, Y(body) + 1, 1e-5f);

    // A kinematic piece under a launcher that game code moves.
    Node& launcher = scene->CreateNode("Launcher");
    Node& piece = AddPiece("Piece", {0, 0}, {{0, 0}});
    // Kinematic, so gravity leaves the piece alone and any movement comes from the launcher.
    piece.GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    // False keeps the local placement instead of the world one. The next line sets that placement
    // anyway, 2 above the launcher, which gives -10 + 2 = -8 in the loop.
    piece.SetParent(&launcher, false);
    piece.SetLocalPosition({0, 2});
    for (int i = 1; i <= 3; ++i) {
        launcher.SetPosition({static_cast<float>(i), -10});
        Step();
        // The launcher is moved by code and has no body, so the piece's body must pick up its
        // node's new world position within the same step, without lagging one behind.
        EXPECT_EQ(piece.GetComponent<Rigidbody2D>()->Position(), Vector2(static_cast<float>(i), -8));
    }

    // A body under a moving body is carried along with its node.
    Rigidbody2D* carrier = Dynamic("Carrier", {30, 0}, {.Type = RigidbodyType2D::Kinematic});
    carrier->SetLinearVelocity({1, 0});
    Node& rider = carrier->GetNode().AddChild("Rider");
    rider.SetLocalPosition({0, 2});
    // With no gravity and no velocity of its own, the rider can reach x = 30.2 only by being
    // carried: 10 steps at the carrier's velocity 1 make 0.2. It sits 2 above, clear of the
    // carrier's disc.
    rider.AddComponent<Rigidbody2D>(Rigidbody2DDef{.GravityScale = 0});
    rider.AddComponent<CircleCollider2D>();
    Step(10);
    EXPECT_NEAR(X(carrier), 30.2f, 1e-4f);
    EXPECT_NEAR(rider.GetComponent<Rigidbody2D>()->Position().x, 30.2f, 1e-4f);
    EXPECT_NEAR(rider.GetComponent<Rigidbody2D>()->Position().y, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ATurningPieceCarriesItsCellsAlong) {
    World().SetGravity({0, 0});
    Node& piece = AddPiece("Piece", {0, 0}, {{0, 0}, {1, 0}});
    Rigidbody2D* body = piece.GetComponent<Rigidbody2D>();
    body->SetAngularDrag(0);
    // Degrees per second: 50 steps make one second and so a quarter turn, counterclockwise.
    body->SetAngularVelocity(90);
    Step(50);
    EXPECT_NEAR(body->Rotation(), 90, 0.5f);
    // It turns about its centre of mass, (0.5, 0), which stays where it was.
    EXPECT_NEAR(body->WorldCenterOfMass().x, 0.5f, 1e-4f);
    EXPECT_NEAR(body->WorldCenterOfMass().y, 0, 1e-4f);
    // The cell started at (1, 0), which is (0.5, 0) from the centre of mass. A quarter turn makes
    // that (0, 0.5), so it ends at (0.5, 0.5).
    Vector3 cell = piece.Child(1)->Position();
    EXPECT_NEAR(cell.x, 0.5f, 0.01f);
    EXPECT_NEAR(cell.y, 0.5f, 0.01f);
    // The query must find the shape at the turned place, not just the node. Both cells are now
    // centred on x = 0.5, so (1.5, 0) has to be empty.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(Vector2(cell))), "Piece.cell1");
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
}

TEST_F(RigidbodyTest, CollidersJoinTheNearestBodyWhateverOrderTheyCameIn) {
    Node& ball = scene->CreateNode("Ball");
    ball.AddComponent<CircleCollider2D>();
    Collider2D* collider = ball.GetComponent<Collider2D>();
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    auto* body = ball.AddComponent<Rigidbody2D>();
    EXPECT_EQ(collider->AttachedRigidbody(), body) << "a body added after its collider takes it";
    Step(10);
    EXPECT_LT(ball.Position().y, 0.0f);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(Vector2(ball.Position()))), "Ball") << "the shape falls with it";

    // A body added above a body and a bare collider takes the bare collider only.
    Node& group = scene->CreateNode("Group");
    group.SetPosition({10, 0});
    Node& inner = group.AddChild("Inner");
    inner.AddComponent<Rigidbody2D>(Rigidbody2DDef{.Type = RigidbodyType2D::Kinematic});
    inner.AddComponent<CircleCollider2D>();
    Node& bare = group.AddChild("Bare");
    bare.SetLocalPosition({2, 0});
    bare.AddComponent<CircleCollider2D>();
    auto* outer = group.AddComponent<Rigidbody2D>(Rigidbody2DDef{.Type = RigidbodyType2D::Kinematic});
    // The inner collider already has a nearer body, and a new one higher up must not take it away.
    EXPECT_EQ(inner.GetComponent<Collider2D>()->AttachedRigidbody(), inner.GetComponent<Rigidbody2D>());
    EXPECT_EQ(bare.GetComponent<Collider2D>()->AttachedRigidbody(), outer);
    // Disabling the outer body frees its collider but does not remove it: the shape must still be
    // found at 10 + 2 = 12, now attached to no body.
    outer->SetEnabled(false);
    EXPECT_EQ(bare.GetComponent<Collider2D>()->AttachedRigidbody(), nullptr) << "back on its own";
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({12, 0})), "Bare");
}

TEST_F(RigidbodyTest, AnInactiveBodyLeavesTheWorldAndComesBackAsItWas) {
    Rigidbody2D* body = Dynamic("Body", {0, 0});
    Step(10);
    const Vector2 velocity = body->LinearVelocity();
    const Vector3 position = body->GetNode().Position();
    // Counted before the node is switched off, so the test depends on the change by one and not on
    // what else the world holds.
    const int count = World().BodyCount();
    body->GetNode().SetActive(false);
    EXPECT_EQ(World().BodyCount(), count - 1);
    EXPECT_FALSE(body->IsSimulated());
    Step(10);
    EXPECT_EQ(body->GetNode().Position(), position) << "not stepped while inactive";
    body->GetNode().SetActive(true);
    EXPECT_EQ(World().BodyCount(), count);
    // The velocity of about -1.96 must survive leaving and rejoining the world; the step that
    // follows shows the fall going on.
    EXPECT_NEAR(body->LinearVelocity().y, velocity.y, 1e-5f);
    Step();
    EXPECT_LT(body->GetNode().Position().y, position.y);

    // Here only the component is disabled while the node stays active, so the collider remains in
    // the world. With the whole node inactive, the body itself left the count.
    body->SetEnabled(false);
    EXPECT_FALSE(body->IsSimulated());
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(Vector2(body->GetNode().Position()))), "Body")
        << "without its body the collider stands still on its own";
}

TEST_F(RigidbodyTest, CopiesOfATemplateGetBodiesOfTheirOwn) {
    Node& shape = scene->CreateTemplate("Shape");
    shape.AddComponent<Rigidbody2D>(Rigidbody2DDef{.Type = RigidbodyType2D::Kinematic, .GravityScale = 0});
    Node& cell = shape.AddChild("Cell");
    cell.SetLocalPosition({1, 0});
    cell.AddComponent<BoxCollider2D>();
    EXPECT_EQ(World().BodyCount(), 0) << "templates are not simulated";

    Node& first = Instantiate(shape, nullptr, Vector3(0, 0, 0));
    // Copied from the first copy, not from the template, so copying a body that is already in the
    // world is covered too.
    Node& second = Instantiate(first, nullptr, Vector3(10, 0, 0));
    EXPECT_EQ(World().BodyCount(), 2);
    // The cell sits 1 to the right of its piece, hence 10 + 1 = 11. Its collider must point at the
    // second copy's body; a link carried over from the source would name the first one.
    Collider2D* hit = Physics2D::OverlapPoint({11, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->AttachedRigidbody(), second.GetComponent<Rigidbody2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0})->AttachedRigidbody(), first.GetComponent<Rigidbody2D>());
    EXPECT_TRUE(second.GetComponent<Rigidbody2D>()->IsKinematic());
}

} // namespace

namespace {

// Moving a node to another parent keeps its body when nothing the body is made of changes (the
// bubbles moved to the drop area keep moving, and their contacts go on), and rebuilds what
// changed otherwise: a shape under a differently scaled parent, a cell moved to another piece.
TEST_F(RigidbodyTest, ReparentingKeepsTheBodyUnlessWhatItIsMadeOfChanges) {
    World().SetGravity({0, 0});
    // The floor is 1 high and centred at -1, so its top is at -0.5, just where the disc of radius
    // 0.5 ends. They touch from the start without gravity.
    AddBox("Floor", {0, -1}, {40, 1}, BoardLayer);
    Rigidbody2D* body = Dynamic("Body", {0, 0}, {.GravityScale = 0});
    Record(body->GetNode());
    body->SetLinearVelocity({1, 0});
    Step(2);
    ASSERT_EQ(For("Body").size(), 1u) << "resting on the floor";

    Node& area = scene->CreateNode("Drop area");
    body->GetNode().SetParent(&area, true);
    Step(3);
    EXPECT_EQ(For("Body").size(), 1u) << "the same contact goes on: the same body";
    EXPECT_NEAR(body->LinearVelocity().x, 1.0f, 1e-3f) << "and the same motion";
    // Two steps before the move and three after it, at velocity 1: 5 * 0.02 = 0.1.
    EXPECT_NEAR(X(body), 0.1f, 1e-3f);

    // Under a parent scaled by 2, keeping its local placement: the circle doubles.
    Node& big = scene->CreateNode("Big");
    big.SetPosition({20, 5});
    big.SetLocalScale({2, 2, 1});
    auto* circle = body->GetNode().GetComponent<CircleCollider2D>();
    // The local x of 0.1 is kept and scaled by 2, giving 20 + 0.2 = 20.2.
    body->GetNode().SetParent(&big, false);
    const Vector2 center = body->Position();
    EXPECT_NEAR(center.x, 20.2f, 1e-3f) << "its local placement kept, now scaled by 2";
    // A point 0.9 from the centre lies outside the old radius of 0.5 and inside the doubled one of
    // 1, so it tells whether the shape was rebuilt.
    EXPECT_TRUE(circle->OverlapPoint(center + Vector2{0.9f, 0}));
    EXPECT_NEAR(body->LinearVelocity().x, 1.0f, 1e-3f);

    // A cell moved from one piece to another belongs to the other piece's body from then on.
    Node& a = AddPiece("A", {0, 10}, {{0, 0}, {1, 0}});
    Node& b = AddPiece("B", {10, 10}, {{0, 0}});
    Step();
    Node& cell = *a.Find("A.cell1");
    auto* box = cell.GetComponent<BoxCollider2D>();
    ASSERT_EQ(box->AttachedRigidbody(), a.GetComponent<Rigidbody2D>());
    // True keeps the cell at (1, 10) in the world, 9 to the left of its new piece. The link to B's
    // body is checked at once and again after a step, so a late update cannot undo it.
    cell.SetParent(&b, true);
    EXPECT_EQ(box->AttachedRigidbody(), b.GetComponent<Rigidbody2D>());
    Step();
    EXPECT_EQ(box->AttachedRigidbody(), b.GetComponent<Rigidbody2D>());
    // Where it was in the world, now on B's body: it moves with B.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({1, 10}, AllLayers)), "A.cell1");
    b.GetComponent<Rigidbody2D>()->SetLinearVelocity({0, -5});
    Step(10);
    // Only B was given a velocity: -5 for 0.2 s takes the cell from 10 to 9, while A must stay at
    // 10.
    EXPECT_NEAR(cell.Position().y, 9.0f, 1e-3f);
    EXPECT_NEAR(a.Position().y, 10.0f, 1e-3f) << "A keeps its other cell and stays";
}

} // namespace
