// Ray, line and box casts and overlap tests, on a small board of unit bubbles.
#include <cmath>

#include "tests/engine/physics/PhysicsScene.h"

using namespace PhysicsTesting;

namespace {

// The mask has a single bit, so queries using it pass over the zone, the limit and pieces left on
// layer 0.
constexpr LayerMask Board = LayerBit(BoardLayer);

// Bubbles A and B touch side by side, D sits on A, C stands one cell away from B; a trigger zone
// and a limit lie on their own layers.
class PhysicsQueryTest : public PhysicsSceneTest {
protected:
    void SetUp() override {
        // The base SetUp creates and builds the scene, so it must run before any node is added.
        // The order A, B, C below matters too: tests with equal distances expect the collider
        // created first.
        PhysicsSceneTest::SetUp();
        a = &AddBubble("A", {0.5f, 0.5f});
        b = &AddBubble("B", {1.5f, 0.5f});
        c = &AddBubble("C", {3.5f, 0.5f});
        d = &AddBubble("D", {0.5f, 1.5f});
        zone = &AddBox("Zone", {6, 0.5f}, {1, 1}, ZoneLayer, true, "Destroy");
        // Covers x from -3 to 7 and y from -1.5 to -0.5, so a ray going down from y = 0.5 meets
        // its top after 1 unit.
        limit = &AddBox("Limit", {2, -1}, {10, 1}, LimitLayer, false, "Limit");
    }
    // Addresses of nodes that live in the scene. They are set anew for each test, and one must not
    // be used after its node has been destroyed and the frame has ended.
    Node *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *zone = nullptr, *limit = nullptr;
};

// One ray and its result. A row expecting a miss leaves expectedDistance at 0, because the
// distance is compared only after a hit.
struct RayCase {
    const char* what;
    Vector2 origin, direction;
    float distance;
    LayerMask mask;
    const char* expected; // "" for a miss
    float expectedDistance;
};

TEST_F(PhysicsQueryTest, RaysFindTheExpectedColliderAtTheExpectedDistance) {
    // The neighbour rays start 0.51 from a bubble's centre, just past its edge and 0.01 inside the
    // touching neighbour, hence distance 0. From x = 2.01 a ray of 0.7 ends at 2.71, short of C's
    // edge at x = 3, while a longer one hits it after 3 - 2.01 = 0.99.
    const RayCase cases[] = {
        {"from inside a collider", {0.5f, 0.5f}, {1, 0}, 0.7f, Board, "A", 0},
        {"neighbour ray 0.51 -> 1.21 to the right", {1.01f, 0.5f}, {1, 0}, 0.7f, Board, "B", 0},
        {"neighbour ray to the left", {0.99f, 0.5f}, {-1, 0}, 0.7f, Board, "A", 0},
        {"neighbour ray up", {0.5f, 1.01f}, {0, 1}, 0.7f, Board, "D", 0},
        {"neighbour ray down from D", {0.5f, 0.99f}, {0, -1}, 0.7f, Board, "A", 0},
        {"no neighbour across an empty cell", {2.01f, 0.5f}, {1, 0}, 0.7f, Board, "", 0},
        {"a longer ray reaches the far bubble", {2.01f, 0.5f}, {1, 0}, 5, Board, "C", 0.99f},
        {"direction need not be unit length", {2.01f, 0.5f}, {10, 0}, 5, Board, "C", 0.99f},
        {"falling onto a bubble from above", {0.5f, 4}, {0, -1}, 10, Board, "D", 2},
        {"the mask leaves the board out", {1.01f, 0.5f}, {1, 0}, 0.7f, LayerBit(LimitLayer), "", 0},
        {"triggers are hit by default", {4.5f, 0.5f}, {1, 0}, 3, AllLayers, "Zone", 1},
        {"a board mask skips the trigger", {4.5f, 0.5f}, {1, 0}, 3, Board, "", 0},
        {"down onto the limit", {2.5f, 0.5f}, {0, -1}, 5, LayerBit(LimitLayer), "Limit", 1},
        {"a zero distance tests the start only", {1.01f, 0.5f}, {1, 0}, 0, Board, "B", 0},
        {"a zero distance outside everything", {2.5f, 0.5f}, {1, 0}, 0, Board, "", 0},
    };
    for (const RayCase& rc : cases) {
        SCOPED_TRACE(rc.what);
        // The distance is in world units whatever the length of the direction, so {10, 0} gives
        // the same 0.99 as {1, 0}.
        RaycastHit2D hit = Physics2D::Raycast(rc.origin, rc.direction, rc.distance, rc.mask);
        EXPECT_EQ(NameOf(hit), rc.expected);
        if (hit) {
            EXPECT_NEAR(hit.distance, rc.expectedDistance, 1e-4f);
            EXPECT_EQ(hit.collider->GetNode().Name(), rc.expected);
        }
    }
}

TEST_F(PhysicsQueryTest, HitsDescribeThePointNormalAndBody) {
    RaycastHit2D hit = Physics2D::Raycast({0.5f, 4}, {0, -1}, 10, Board);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // The fraction is the share of the full ray: D's top is at y = 1.5 + 0.5 = 2, so the hit comes
    // after 2 of 10 units.
    EXPECT_NEAR(hit.fraction, 0.2f, 1e-5f);
    EXPECT_EQ(hit.rigidbody, d->GetComponent<Rigidbody2D>());

    // A ray starting inside a collider crosses no surface on its way in, so the hit reports the
    // start itself as its point and the reversed direction as its normal.
    RaycastHit2D inside = Physics2D::Raycast({0.5f, 0.5f}, {1, 0}, 1, Board);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.point, Vector2(0.5f, 0.5f));
    EXPECT_EQ(inside.normal, Vector2(-1, 0)); // back along the ray

    RaycastHit2D wall = Physics2D::Raycast({2.5f, 0.5f}, {0, -1}, 5, LayerBit(LimitLayer));
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall.rigidbody, nullptr); // a collider without a body
}

TEST_F(PhysicsQueryTest, BoxCastsStopWhereTheBoxFirstTouches) {
    // A 0.9 box falling down column 0 touches D's top (y = 2) when its centre is at 2.45.
    RaycastHit2D onBubble = Physics2D::BoxCast({0.5f, 5}, {0.9f, 0.9f}, 0, {0, -1}, 100, Board);
    ASSERT_TRUE(onBubble);
    EXPECT_EQ(NameOf(onBubble), "D");
    // The distance is how far the box's centre travels, 5 - 2.45 = 2.55. The point lies on the
    // touched surface, while the centroid is the box's centre at that moment.
    EXPECT_NEAR(onBubble.distance, 2.55f, 0.01f);
    EXPECT_NEAR(onBubble.point.y, 2.0f, 0.01f);
    EXPECT_NEAR(onBubble.centroid.y, 2.45f, 0.01f);

    EXPECT_FALSE(Physics2D::BoxCast({10, 5}, {0.9f, 0.9f}, 0, {0, -1}, 100, Board)) << "onto nothing";
    EXPECT_FALSE(Physics2D::BoxCast({0.5f, 5}, {0.9f, 0.9f}, 0, {0, 1}, 100, Board)) << "away from the board";

    // The box covers x from 0.75 to 1.25, reaching into A (0 to 1) and B (1 to 2) before it moves.
    RaycastHit2D overlapping = Physics2D::BoxCast({1.0f, 0.5f}, {0.5f, 0.5f}, 0, {0, 1}, 10, Board);
    ASSERT_TRUE(overlapping) << "a box that overlaps at the start hits at distance 0";
    EXPECT_EQ(overlapping.distance, 0);
    EXPECT_EQ(NameOf(overlapping), "A") << "A and B both overlap; A was created first";

    // A long slanted sweep crosses many pieces of its path before it reaches D.
    Vector2 dir = Vector2(1, -1).Normalized();
    // The path runs 20.5 units right and 20.5 down, straight at D's centre, with the box turned 45
    // degrees so that one side faces ahead. The hit point must lie on D's circle, 0.5 from its
    // centre, and the distance must be shorter than the way to that circle because the box has a
    // size of its own.
    RaycastHit2D slanted = Physics2D::BoxCast({-20, 22}, {0.2f, 0.2f}, 45, dir, 100, Board);
    ASSERT_TRUE(slanted);
    EXPECT_EQ(NameOf(slanted), "D");
    EXPECT_NEAR(Vector2::Distance(slanted.point, {0.5f, 1.5f}), 0.5f, 0.01f);
    EXPECT_LT(slanted.distance, 20.5f * std::sqrt(2.0f) - 0.5f);
}

TEST_F(PhysicsQueryTest, OverlapTestsFindWhatCoversThePointOrTouchesTheShape) {
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({1.4f, 0.6f}, Board)), "B");
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({2.5f, 0.5f}, Board)), "");
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({6, 0.5f})), "Zone");
    // The point is 0.5 from both B's right edge (x = 2) and C's left edge (x = 3). Radius 0.4
    // reaches neither and 0.6 reaches both, so the second check also settles which of two matches
    // is returned.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({2.5f, 0.5f}, 0.4f, Board)), "");
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({2.5f, 0.5f}, 0.6f, Board)), "B") << "B was created before C";
    // The same gap with a box: half of 1.2 is 0.6, enough to reach both bubbles, and half of 0.2
    // is not.
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({2.5f, 0.5f}, {1.2f, 0.2f}, 0, Board)), "B");
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({2.5f, 0.5f}, {0.2f, 0.2f}, 0, Board)), "");
    EXPECT_TRUE(b->GetComponent<CircleCollider2D>()->OverlapPoint({1.9f, 0.5f}));
    EXPECT_FALSE(b->GetComponent<CircleCollider2D>()->OverlapPoint({2.1f, 0.5f}));
}

TEST_F(PhysicsQueryTest, QueriesCanLeaveTriggersOut) {
    World().SetQueriesHitTriggers(false);
    // No mask is passed, so the zone's layer is included and the world's setting alone decides
    // whether it is hit.
    EXPECT_FALSE(Physics2D::Raycast({4.5f, 0.5f}, {1, 0}, 3));
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0.5f}), nullptr);
    World().SetQueriesHitTriggers(true);
    EXPECT_TRUE(Physics2D::Raycast({4.5f, 0.5f}, {1, 0}, 3));
}

// No Step runs in this test. Each query must pick up the layer, enabled state, position, parent
// and activity set just before it, so a collider placement kept from an earlier query would fail
// here.
TEST_F(PhysicsQueryTest, ChangesOfThisFrameAreSeenByTheNextQueryWithoutAStep) {
    const Vector2 rightOfA{1.01f, 0.5f};
    ASSERT_EQ(NameOf(Physics2D::Raycast(rightOfA, {1, 0}, 0.7f, Board)), "B");

    b->SetLayer(DropLayer);
    EXPECT_EQ(NameOf(Physics2D::Raycast(rightOfA, {1, 0}, 0.7f, Board)), "") << "moved off the board's layer";
    EXPECT_EQ(NameOf(Physics2D::Raycast(rightOfA, {1, 0}, 0.7f, LayerBit(DropLayer))), "B");
    // B goes back to the board's layer so that the next miss can come only from the disabled
    // collider.
    b->SetLayer(BoardLayer);

    b->GetComponent<CircleCollider2D>()->SetEnabled(false);
    EXPECT_EQ(NameOf(Physics2D::Raycast(rightOfA, {1, 0}, 0.7f, Board)), "") << "collider switched off";
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}, Board), nullptr);
    b->GetComponent<CircleCollider2D>()->SetEnabled(true);
    EXPECT_EQ(NameOf(Physics2D::Raycast(rightOfA, {1, 0}, 0.7f, Board)), "B") << "and on again";

    c->SetPosition({2.5f, 0.5f});
    EXPECT_EQ(NameOf(Physics2D::Raycast({2.01f, 0.5f}, {1, 0}, 0.7f, Board)), "C") << "moved next to B";

    Node& area = scene->CreateNode("Area");
    area.SetPosition({0, 10});
    d->SetParent(&area, false); // keeps its local placement: now at (0.5, 11.5)
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.5f, 11.5f}, Board)), "D") << "moved with a new parent";
    area.SetPosition({0, 20});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.5f, 21.5f}, Board)), "D") << "moved with its parent";
    area.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 21.5f}, Board), nullptr) << "parent deactivated";
}

TEST_F(PhysicsQueryTest, CollidersOffABodysNodeFollowTheirNodesAfterTheyWereFound) {
    // A wall without a body, under a parent.
    Node& holder = scene->CreateNode("Holder");
    Node& wall = holder.AddChild("Wall");
    wall.SetPosition({30, 0});
    wall.AddComponent<BoxCollider2D>(BoxCollider2DDef{.Size = {1, 1}});
    // The wall is queried once before it moves, so the later checks cover a collider whose
    // position has already been used by a query.
    ASSERT_EQ(NameOf(Physics2D::OverlapPoint({30, 0})), "Wall");
    wall.SetPosition({32, 0});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({32, 0})), "Wall") << "moved";
    EXPECT_EQ(Physics2D::OverlapPoint({30, 0}), nullptr);
    holder.SetPosition({0, 5});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({32, 5})), "Wall") << "moved with its parent";

    // A cell moved on its piece, then the piece turned a quarter turn.
    Node& piece = AddPiece("Piece", {20, 0}, {{0, 0}, {1, 0}});
    ASSERT_EQ(NameOf(Physics2D::OverlapPoint({21, 0})), "Piece.cell1");
    piece.Child(1)->SetLocalPosition({0, -1});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({20, -1})), "Piece.cell1") << "moved on its piece";
    EXPECT_EQ(Physics2D::OverlapPoint({21, 0}), nullptr);
    // A quarter turn takes local (x, y) to (-y, x), so the cell at (0, -1) goes to (1, 0), which
    // is world (21, 0) again.
    piece.SetEulerAngles({0, 0, 90});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({21, 0})), "Piece.cell1") << "turned with its piece";
}

TEST_F(PhysicsQueryTest, RemovedCollidersAreNoLongerFound) {
    // Counts are compared with this starting value, so the test does not depend on how many bodies
    // the world holds for colliders without one of their own.
    const int bodies = World().BodyCount();
    a->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
    EXPECT_EQ(World().BodyCount(), bodies - 1);
    a->SetActive(true);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.5f, 0.5f})), "A");

    // Destroy only marks the node: the query right after it still finds A. Once Step has ended the
    // frame, the pointer a must not be used again.
    Destroy(a);
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0.5f, 0.5f})), "A") << "destruction waits for the end of the frame";
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
    EXPECT_EQ(World().BodyCount(), bodies - 1);
}

TEST_F(PhysicsQueryTest, CollidersScaleAndTurnWithTheirNodes) {
    Node& big = AddBubble("Big", {10, 0});
    big.SetLocalScale({2, 2, 1});
    // The scale of 2 makes the radius 1, so the circle reaches x = 11. Unscaled it would end at
    // 10.5 and miss this point.
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({10.9f, 0})), "Big");

    // A piece of two cells turned a quarter turn: the cell at local (1, 0) is now above the root.
    Node& piece = AddPiece("Piece", {20, 0}, {{0, 0}, {1, 0}});
    piece.SetEulerAngles({0, 0, 90});
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({20, 1})), "Piece.cell1");
    EXPECT_EQ(Physics2D::OverlapPoint({21, 0}), nullptr);
    Collider2D* cell = piece.Child(1)->GetComponent<Collider2D>();
    // The cell's node has no body, so its collider belongs to the one on the piece's root.
    EXPECT_EQ(cell->AttachedRigidbody(), piece.GetComponent<Rigidbody2D>());
}

// The board's row cast: a line across the board at a row's height, every hit nearest first.
TEST_F(PhysicsQueryTest, LineCastsListEveryHitNearestFirstUpToTheBuffer) {
    // A full row of eight at y = 10, created out of order.
    const int order[] = {5, 0, 7, 2, 4, 1, 6, 3};
    // Column n is centred at x = -3.5 + n, so R0 covers -4 to -3. The shuffled creation order
    // makes sure that the sorted result comes from distance and not from creation.
    for (int column : order) AddBubble("R" + std::to_string(column), {-3.5f + static_cast<float>(column), 10.5f});

    RaycastHit2D hits[8];
    int count = Physics2D::LinecastNonAlloc({-4, 10.5f}, {4, 10.5f}, hits, 8, Board);
    ASSERT_EQ(count, 8) << "the first bubble touches the start and is listed once";
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(NameOf(hits[i]), "R" + std::to_string(i));
        if (i > 0) {
            EXPECT_GE(hits[i].distance, hits[i - 1].distance);
        }
    }
    // The line starts exactly on R0's left edge, which counts as touching at distance 0.
    EXPECT_EQ(hits[0].distance, 0);

    RaycastHit2D few[3];
    ASSERT_EQ(Physics2D::LinecastNonAlloc({-4, 10.5f}, {4, 10.5f}, few, 3, Board), 3) << "the buffer limits the count";
    // A short buffer must keep the nearest hits, R0 to R2, although R5 and R7 were created before
    // two of them.
    EXPECT_EQ(NameOf(few[2]), "R2");

    // The column cast: from the top row down, nearest to the top first.
    RaycastHit2D column[4];
    // The start is D's centre, so D comes first at distance 0, and A follows at its top, y = 1.
    // The limit also lies on this line but is left out by the mask.
    ASSERT_EQ(Physics2D::LinecastNonAlloc({0.5f, 1.5f}, {0.5f, -10.5f}, column, 4, Board), 2);
    EXPECT_EQ(NameOf(column[0]), "D");
    EXPECT_EQ(NameOf(column[1]), "A");

    EXPECT_EQ(Physics2D::LinecastNonAlloc({-4, 10.5f}, {4, 10.5f}, hits, 8, Board & ~Board), 0) << "empty mask";
    // A null buffer is accepted together with a size of 0 and gives a count of 0.
    EXPECT_EQ(Physics2D::LinecastNonAlloc({-4, 10.5f}, {4, 10.5f}, nullptr, 0, Board), 0);
    EXPECT_EQ(NameOf(Physics2D::Linecast({-4, 10.5f}, {4, 10.5f}, Board)), "R0");
}

TEST_F(PhysicsQueryTest, EqualDistancesAreOrderedByCentreAlongTheLineThenByCreation) {
    // Three colliders all hold the start point (distance 0). The large one's centre lies behind
    // the start, the small ones' ahead of it; Twin2 and Twin1 share a centre.
    AddBubble("Twin2", {30.3f, 0});
    AddBubble("Twin1", {30.3f, 0});
    Node& large = AddBubble("Large", {29.0f, 0});
    // Radius 1.5 around x = 29 reaches 30.5 and so covers the start at x = 30. Along the line its
    // centre is at -1 and the twins' at +0.3, which puts it first although it was created last.
    large.SetLocalScale({3, 3, 1});
    RaycastHit2D hits[4];
    ASSERT_EQ(Physics2D::LinecastNonAlloc({30, 0}, {33, 0}, hits, 4, Board), 3);
    EXPECT_EQ(NameOf(hits[0]), "Large");
    EXPECT_EQ(NameOf(hits[1]), "Twin2") << "created first";
    EXPECT_EQ(NameOf(hits[2]), "Twin1");
    // A single ray must pick the same winner among equal distances as the head of the sorted list.
    EXPECT_EQ(NameOf(Physics2D::Raycast({30, 0}, {1, 0}, 3, Board)), "Large");
}

// The queries are static and take no scene, so they must cope with one where no body or collider
// was ever added: a false hit, a count of 0 and a null collider. The plain TEST avoids the
// fixture, whose SetUp adds bubbles.
TEST(PhysicsQueryWithoutPhysics, ASceneWithoutPhysicsHitsNothing) {
    Scene scene("Empty");
    scene.Build();
    RaycastHit2D hits[2];
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
    EXPECT_EQ(Physics2D::LinecastNonAlloc({0, 0}, {1, 0}, hits, 2), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

} // namespace
