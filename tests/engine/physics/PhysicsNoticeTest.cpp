// Contact and trigger notices: who receives them, how often, and what they carry.
#include <algorithm>
#include <set>

#include "tests/engine/physics/PhysicsScene.h"

using namespace PhysicsTesting;

namespace {

std::multiset<std::string> Others(const std::vector<Notice>& notices) {
    std::multiset<std::string> out;
    for (const Notice& n : notices) out.insert(n.trigger ? n.other : n.otherBody);
    return out;
}

class PhysicsNoticeTest : public PhysicsSceneTest {
protected:
    // A flat piece of four cells moving up at 5 units a second, 0.05 below a bubble over its
    // first cell and a limit over its last two.
    Node& FlyingPieceUnderBubbleAndLimit() {
        Node& piece = AddPiece("Piece", {0, 0}, {{-1.5f, 0}, {-0.5f, 0}, {0.5f, 0}, {1.5f, 0}});
        AddBubble("Bubble", {-1.5f, 1.05f});
        AddBox("Limit", {1.05f, 1.05f}, {1.9f, 1}, LimitLayer, false, "Limit");
        piece.GetComponent<Rigidbody2D>()->SetLinearVelocity({0, 5});
        return piece;
    }
    int StepUntilNoticed(const std::string& receiver, int maxSteps = 10) {
        for (int i = 0; i < maxSteps; ++i) {
            Step();
            if (!For(receiver).empty()) return steps;
        }
        return -1;
    }
};

TEST_F(PhysicsNoticeTest, APieceTouchingABubbleAndALimitInOneStepIsNoticedOncePerPairOfNodes) {
    Node& piece = FlyingPieceUnderBubbleAndLimit();
    for (Node* n : {&piece, piece.Child(0), piece.Child(1), piece.Child(2), piece.Child(3)}) Record(*n);
    Record(*scene->Root().Find("Bubble"));
    Record(*scene->Root().Find("Limit"));

    int step = StepUntilNoticed("Piece");
    ASSERT_GT(step, 0) << "the piece never touched";
    // Three fixture pairs touch (cell 0 with the bubble, cells 2 and 3 with the limit).
    EXPECT_EQ(Others(For("Piece", step)), (std::multiset<std::string>{"Bubble", "Limit"}));
    EXPECT_EQ(Others(For("Limit", step)), (std::multiset<std::string>{"Piece"}));
    EXPECT_EQ(Others(For("Bubble", step)), (std::multiset<std::string>{"Piece"}));
    // Each cell is a collider's node of its own and hears of what it touched.
    EXPECT_EQ(Others(For("Piece.cell0")), (std::multiset<std::string>{"Bubble"}));
    EXPECT_TRUE(For("Piece.cell1").empty());
    EXPECT_EQ(Others(For("Piece.cell2")), (std::multiset<std::string>{"Limit"}));
    EXPECT_EQ(Others(For("Piece.cell3")), (std::multiset<std::string>{"Limit"}));
    EXPECT_EQ(journal.size(), 7u) << "nothing arrived in another step";

    for (const Notice& n : For("Piece", step)) {
        const Collision2D& c = n.collision;
        EXPECT_EQ(c.ownRigidbody, piece.GetComponent<Rigidbody2D>());
        EXPECT_EQ(c.ownCollider->GetNode().Parent(), &piece) << "one of the piece's own cells";
        EXPECT_GT(c.contactCount, 0);
        EXPECT_LT(c.contacts[0].normal.y, -0.9f) << "pointing from the other side at the piece";
        EXPECT_LT(c.relativeVelocity.y, -4.0f) << "the other side approaches at about 5 units a second";
        Rigidbody2D* expected =
            n.otherBody == "Limit" ? nullptr : scene->Root().Find("Bubble")->GetComponent<Rigidbody2D>();
        EXPECT_EQ(c.rigidbody, expected);
        EXPECT_EQ(c.node->Name() == "Limit" || c.node->Name() == "Bubble", true) << "the other collider's node";
    }
    for (const Notice& n : For("Bubble")) {
        EXPECT_EQ(n.other, "Piece.cell0") << "the other collider's node is the cell";
        EXPECT_EQ(n.collision.bodyNode, &piece);
        EXPECT_GT(n.collision.contacts[0].normal.y, 0.9f);
    }
}

// Lands like a block shape: on its first contact it switches its cells off, leaves bubbles in
// their place and goes at the end of the frame.
struct Landing {
    int Contacts = 0;
    std::vector<Vector2> Landed;
};
class Lander : public Behaviour<Lander> {
public:
    Landing* Out = nullptr;
    void OnCollisionEnter2D(const Collision2D&) override {
        ++Out->Contacts;
        for (Node* cell : GetNode().Children()) {
            cell->GetComponent<Collider2D>()->SetEnabled(false);
            Node& bubble = GetScene()->CreateNode("Landed");
            bubble.SetPosition(cell->Position());
            bubble.SetLayer(BoardLayer);
            bubble.AddComponent<Rigidbody2D>(Rigidbody2DDef{.Type = RigidbodyType2D::Kinematic});
            bubble.AddComponent<CircleCollider2D>();
            Out->Landed.push_back(Vector2(cell->Position()));
        }
        Destroy(&GetNode());
    }
};

TEST_F(PhysicsNoticeTest, AHandlerMayChangeThePhysicsAndLaterNoticesOfItsSwitchedOffCollidersAreDropped) {
    Node& piece = FlyingPieceUnderBubbleAndLimit();
    Landing landing;
    piece.AddComponent<Lander>()->Out = &landing;
    for (int i = 0; i < 10 && landing.Contacts == 0; ++i) Step();
    ASSERT_EQ(landing.Contacts, 1);
    ASSERT_EQ(landing.Landed.size(), 4u);
    EXPECT_EQ(scene->Root().Find("Piece"), nullptr) << "gone at the end of the frame";
    Step();
    for (Vector2 at : landing.Landed) {
        Collider2D* found = Physics2D::OverlapPoint(at, LayerBit(BoardLayer));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetNode().Name(), "Landed");
    }
}

TEST_F(PhysicsNoticeTest, AKinematicBubblePlacedInsideATriggerIsNoticedEvenAfterItFellAsleep) {
    Node& bubble = AddBubble("Bubble", {0, 0});
    Node& zone = AddBox("Zone", {5, 0}, {1, 1}, ZoneLayer, true, "Destroy");
    Record(bubble);
    Record(zone);
    Step(40); // longer than Box2D needs to put a resting body to sleep
    EXPECT_FALSE(bubble.GetComponent<Rigidbody2D>()->IsAwake());
    EXPECT_TRUE(journal.empty());

    bubble.SetPosition({5, 0.2f});
    Step();
    ASSERT_EQ(For("Zone").size(), 1u);
    EXPECT_TRUE(For("Zone")[0].trigger);
    EXPECT_EQ(For("Zone")[0].other, "Bubble");
    ASSERT_EQ(For("Bubble").size(), 1u);
    EXPECT_EQ(For("Bubble")[0].other, "Zone");

    Step(3);
    EXPECT_EQ(journal.size(), 2u) << "staying inside is not entering again";

    bubble.SetPosition({0, 0});
    Step();
    bubble.SetPosition({4.6f, 0});
    Step();
    EXPECT_EQ(For("Zone").size(), 2u) << "leaving and coming back enters again";
}

TEST_F(PhysicsNoticeTest, APieceEnteringATriggerIsNoticedOncePerPairOfNodes) {
    Node& piece = AddPiece("Piece", {0, 0}, {{-0.5f, 0}, {0.5f, 0}});
    AddBox("Zone", {0, 3}, {4, 1}, ZoneLayer, true);
    Record(piece);
    Record(*piece.Child(0));
    Record(*scene->Root().Find("Zone"));
    piece.GetComponent<Rigidbody2D>()->SetLinearVelocity({0, 10});
    int step = StepUntilNoticed("Zone", 30);
    ASSERT_GT(step, 0);
    EXPECT_EQ(For("Zone").size(), 1u) << "both cells enter at once: one notice for the piece";
    EXPECT_EQ(For("Piece").size(), 1u);
    EXPECT_EQ(For("Piece")[0].other, "Zone");
    EXPECT_EQ(For("Piece.cell0").size(), 1u);
}

TEST_F(PhysicsNoticeTest, ShapesThatCannotMoveNeverNoticeEachOther) {
    AddBox("Zone", {0, 0}, {2, 2}, ZoneLayer, true);
    AddBox("Post", {0, 0}, {0.5f, 0.5f}, BoardLayer);
    Node& fixed = AddBubble("Fixed", {0.5f, 0}, BoardLayer, {.Type = RigidbodyType2D::Static});
    Record(*scene->Root().Find("Zone"));
    Record(fixed);
    Step(3);
    EXPECT_TRUE(journal.empty());
    fixed.GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    Step();
    EXPECT_EQ(Others(For("Zone")), (std::multiset<std::string>{"Fixed"})) << "kinematic now";
}

TEST_F(PhysicsNoticeTest, TheLayerMatrixKeepsLayersApart) {
    World().SetLayerCollision(BoardLayer, ZoneLayer, false);
    EXPECT_FALSE(World().GetLayerCollision(ZoneLayer, BoardLayer));
    Node& bubble = AddBubble("Bubble", {0, 0});
    Node& zone = AddBox("Zone", {0, 0}, {2, 2}, ZoneLayer, true);
    Record(zone);
    Step(2);
    EXPECT_TRUE(journal.empty()) << "no trigger between the layers";
    bubble.SetLayer(DropLayer);
    Step();
    EXPECT_EQ(For("Zone").size(), 1u) << "a layer change counts at the next step";

    // A piece passes through a bubble of a layer it does not collide with.
    World().SetLayerCollision(0, DropLayer, false);
    Node& piece = AddPiece("Piece", {10, 0}, {{0, 0}});
    AddBubble("Ghost", {10, 2}, DropLayer);
    Record(piece);
    piece.GetComponent<Rigidbody2D>()->SetLinearVelocity({0, 10});
    Step(40);
    EXPECT_TRUE(For("Piece").empty());
    EXPECT_GT(piece.Position().y, 4.0f);
}

// A layer change reaches the contacts of the next step whichever way it goes: into a layer
// that collides with fewer layers (a resting body loses its support) or with more (a body
// already overlapping a wall touches it).
TEST_F(PhysicsNoticeTest, ALayerChangeEndsAndStartsSolidContactsAtTheNextStep) {
    // The drop layer collides with fewer layers than the board layer.
    World().SetLayerCollision(BoardLayer, DropLayer, false);
    World().SetLayerCollision(DropLayer, DropLayer, false);
    AddBox("Floor", {0, 0}, {4, 1}, BoardLayer);
    Node& falling = AddBubble("Falling", {-1, 1}, BoardLayer, {});
    Node& still = AddBubble("Still", {1, 0.8f}, DropLayer, {.GravityScale = 0});
    Record(still);
    Step(10);
    ASSERT_NEAR(falling.Position().y, 1.0f, 0.05f) << "resting on the floor";
    ASSERT_TRUE(For("Still").empty()) << "passes through the floor";

    falling.SetLayer(DropLayer);
    still.SetLayer(BoardLayer);
    Step();
    EXPECT_EQ(Others(For("Still")), (std::multiset<std::string>{"Floor"}));
    Step(30);
    EXPECT_LT(falling.Position().y, 0.0f) << "falls through the floor";
}

} // namespace
