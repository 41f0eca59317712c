/*
 * Tests the component lookups, the world placements a node keeps between reads, and the order of
 * children on the engine's node tree. Lookups are repeated and compared with pointers whose type
 * the compiler knows. Placements are compared with an independent calculation, either WalkUp,
 * which uses local values alone, or the inverse arithmetic written out in the test. The
 * parameterised suite reads a placement first, applies one change, and then reads again. The last
 * test follows a single list of children through a chain of moves, so each step builds on the
 * order left by the one before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

using namespace Engine;

// The searches by component type answer like dynamic_cast for every type, also for interfaces
// that sit at an offset inside the component and for types asked about again and again; and a
// node moved to another parent keeps its world placement to the bit. A node keeps its world
// placement between reads: every change above it is seen at the next read, with the values a
// walk up the parents gives; and children keep their order when some of them leave.

namespace {

// An interface that is not a component. Its virtual destructor makes it polymorphic, and the tag
// value shows whether a pointer that was found leads to the real subobject.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
// Has no interface, so it supplies the searches that must answer null.
class Plain : public Behaviour<Plain> {};
// Tagged is the second base, so its subobject starts at a different address from the component. A
// search that returned the component's address unchanged would give a wrong Tagged pointer.
class WithInterface : public Behaviour<WithInterface>, public Tagged {};
class Derived : public WithInterface {
public:
    // The inherited Behaviour is parameterised with WithInterface and knows nothing of Derived.
    // This override makes the clone a whole Derived.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Derived>(*this); }
};

TEST(NodeSearchTest, ComponentSearchesAnswerAsDynamicCastEveryTime) {
    Scene scene("Test");
    Node& a = scene.CreateNode("A");
    Node& b = scene.CreateNode("B");
    Node& c = a.AddChild("C");
    Plain* plainA = a.AddComponent<Plain>();
    WithInterface* withB = b.AddComponent<WithInterface>();
    Derived* derivedC = c.AddComponent<Derived>();
    // Later rounds ask the same questions again, so a remembered answer must equal the first one,
    // including the null answers.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a.GetComponent<Plain>(), plainA);
        EXPECT_EQ(a.GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(a.GetComponent<WithInterface>(), nullptr);
        EXPECT_EQ(b.GetComponent<Plain>(), nullptr);
        EXPECT_EQ(b.GetComponent<Tagged>(), static_cast<Tagged*>(withB));
        // Compared as void pointers, because comparing the typed pointers would convert one to the
        // other and hide the offset.
        EXPECT_NE(static_cast<void*>(b.GetComponent<Tagged>()), static_cast<void*>(withB)) << "at an offset";
        EXPECT_EQ(b.GetComponent<Tagged>()->tag, 7);
        EXPECT_EQ(c.GetComponent<WithInterface>(), derivedC);
        EXPECT_EQ(c.GetComponent<Tagged>(), static_cast<Tagged*>(derivedC));
        EXPECT_EQ(c.GetComponent<Derived>(), derivedC);
        EXPECT_EQ(b.GetComponent<Derived>(), nullptr);
        // The search from A covers its child C, whose Derived is the one Tagged in that subtree.
        EXPECT_EQ(a.GetComponentsInChildren<Tagged>().size(), 1u);
        // A search by base type also counts derived components: the one on B and the one on C.
        EXPECT_EQ(scene.FindAll<WithInterface>().size(), 2u);
    }
}

// The world placement by a walk up the parents, from the local values only.
Node::WorldPose WalkUp(const Node& node) {
    // A node without a parent has local values that are its world values, which ends the
    // recursion.
    if (!node.Parent()) return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
    // The parent's pose is worked out first, then the local position is scaled, turned and
    // shifted, in that order. With a parent at x = 10 of scale 2 and no turn, local x = 1 gives
    // 12.
    const Node::WorldPose above = WalkUp(*node.Parent());
    return {above.position + above.rotation * Vector3::Scale(above.scale, node.LocalPosition()),
            above.rotation * node.LocalRotation(), Vector3::Scale(above.scale, node.LocalScale())};
}

TEST(NodeSearchTest, ReParentingKeepsTheWorldPlacementAsTheWalksComputeIt) {
    Scene scene("Test");
    Node& from = scene.CreateNode("From");
    from.SetLocalPosition({1.3f, -2.7f, 0.4f});
    from.SetLocalEulerAngles({0, 0, 33});
    from.SetLocalScale({1.7f, 0.6f, 1});
    Node& mid = from.AddChild("Mid");
    mid.SetLocalPosition({0.35f, 4.1f, 0});
    mid.SetLocalEulerAngles({10, 0, -71});
    Node& moved = mid.AddChild("Moved");
    moved.SetLocalPosition({-0.9f, 0.11f, 0.2f});
    moved.SetLocalEulerAngles({0, 5, 12});
    moved.SetLocalScale({0.8f, 1.25f, 1});
    Node& to = scene.CreateNode("To");
    to.SetLocalPosition({-3.3f, 0.7f, 0});
    to.SetLocalEulerAngles({0, 0, -140});
    to.SetLocalScale({0.45f, 2.2f, 1});
    Node& toChild = to.AddChild("ToChild");
    toChild.SetLocalPosition({0.5f, 0.25f, 0});
    toChild.SetLocalEulerAngles({0, 0, 17});

    // What the node-by-node arithmetic gives for the move.
    Vector3 worldPos = moved.Position();
    // The world values are read before the move, since afterwards they would already come from the
    // new parent.
    Quaternion worldRot = moved.Rotation();
    Vector3 worldScale = moved.LossyScale();
    // The expected local values undo the new parent's placement: the position through its inverse
    // transform, the rotation through its inverse on the left, and the scale by dividing axis by
    // axis. Float results depend on the order of operations, so the same steps are needed to reach
    // the same values.
    Vector3 expectedLocal = toChild.InverseTransformPoint(worldPos);
    Quaternion expectedRot = Quaternion::Inverse(toChild.Rotation()) * worldRot;
    Vector3 ps = toChild.LossyScale();
    Vector3 expectedScale{worldScale.x / ps.x, worldScale.y / ps.y, worldScale.z / ps.z};

    moved.SetParent(&toChild, true);
    EXPECT_EQ(moved.Parent(), &toChild);
    EXPECT_EQ(moved.LocalPosition(), expectedLocal);
    EXPECT_EQ(moved.LocalRotation(), expectedRot);
    EXPECT_EQ(moved.LocalScale(), expectedScale);
    // A tolerance is needed here, because going into the parent's space and back out again rounds.
    EXPECT_LT(Vector3::Distance(moved.Position(), worldPos), 1e-4f);

    // Without keeping the world placement, the local one stays.
    Vector3 local = moved.LocalPosition();
    // With false the local values stay, so the world placement follows the new parent.
    moved.SetParent(&from, false);
    EXPECT_EQ(moved.LocalPosition(), local);
}

TEST(NodeSearchTest, AParentThatOnlyMovesPlacesAndTakesInAsTheFullArithmeticDoes) {
    // A container that neither turns nor scales (a board's areas): what it places and what it
    // takes in keeping its world placement get the values the full operations give.
    Scene scene("Test");
    // Only a position is set, so the rotation and scale keep their defaults. This is the case
    // where the full arithmetic could be shortened, and the results must not differ.
    Node& area = scene.CreateNode("Area");
    area.SetLocalPosition({2.5f, -1.3f, 0.7f});
    Node& turned = scene.CreateNode("Turned");
    turned.SetLocalPosition({-0.9f, 3.1f, 0});
    turned.SetLocalEulerAngles({0, 0, 38});
    turned.SetLocalScale({1.3f, 0.7f, 1});
    Node& bubble = turned.AddChild("Bubble");
    bubble.SetLocalPosition({0.37f, -1.9f, 0.05f});
    bubble.SetLocalEulerAngles({0, 0, -12});
    bubble.SetLocalScale({0.9f, 1.1f, 1});

    const Node::WorldPose world = bubble.WorldPlacement();
    const Node::WorldPose box = area.WorldPlacement();
    // The reverse of a step in WalkUp: subtract the position, undo the rotation, then divide by
    // the scale. Taking these in another order would give a different point once the box turned or
    // scaled.
    auto intoBox = [&](const Vector3& p) {
        const Vector3 d = Quaternion::Inverse(box.rotation) * (p - box.position);
        return Vector3{d.x / box.scale.x, d.y / box.scale.y, d.z / box.scale.z};
    };
    const Vector3 expectedLocal = intoBox(world.position);
    const Quaternion expectedRotation = Quaternion::Inverse(box.rotation) * world.rotation;
    const Vector3 expectedScale{world.scale.x / box.scale.x, world.scale.y / box.scale.y, world.scale.z / box.scale.z};

    bubble.SetParent(&area, true);
    EXPECT_EQ(bubble.LocalPosition(), expectedLocal);
    EXPECT_EQ(bubble.LocalRotation(), expectedRotation);
    EXPECT_EQ(bubble.LocalScale(), expectedScale);
    // Moving in is checked above through the local values. This checks the way back out, from
    // those local values to the world.
    const Node::WorldPose walked = WalkUp(bubble);
    EXPECT_EQ(bubble.Position(), walked.position);
    EXPECT_EQ(bubble.Rotation(), walked.rotation);
    EXPECT_EQ(bubble.LossyScale(), walked.scale);
    EXPECT_LT(Vector3::Distance(bubble.Position(), world.position), 1e-5f);
    // The same conversion for a point that belongs to no node. With the area at (2.5, -1.3, 0.7)
    // the result is about (1.6, -4, -0.1).
    EXPECT_EQ(area.InverseTransformPoint({4.1f, -5.3f, 0.6f}), intoBox({4.1f, -5.3f, 0.6f}));
}


// One change to apply to the tree of the suite below. The name becomes part of the test's name, so
// it has to be unique and made of characters that GoogleTest accepts there.
struct PlacementChange {
    const char* name;
    std::function<void(Node& top, Node& mid, Node& leaf, Node& other)> apply;
};

class KeptPlacementTest : public ::testing::TestWithParam<PlacementChange> {};

// Top, Mid and Leaf form a chain, and Other stands apart as a second parent. The reads before the
// change matter: without them nothing would have been kept, and a change that failed to renew a
// kept placement would go unnoticed.
TEST_P(KeptPlacementTest, EveryChangeAboveANodeIsSeenAtItsNextRead) {
    Scene scene("Test");
    Node& top = scene.CreateNode("Top");
    top.SetLocalPosition({1.5f, -2, 0.25f});
    top.SetLocalEulerAngles({0, 0, 20});
    Node& mid = top.AddChild("Mid");
    mid.SetLocalPosition({0.5f, 3, 0});
    mid.SetLocalScale({1.5f, 0.5f, 1});
    Node& leaf = mid.AddChild("Leaf");
    leaf.SetLocalPosition({-0.75f, 0.2f, 0.1f});
    leaf.SetLocalEulerAngles({0, 0, -35});
    Node& other = scene.CreateNode("Other");
    other.SetLocalPosition({-4, 1, 0});
    other.SetLocalEulerAngles({0, 0, 90});

    // Read once, so that the placement is kept, then change something.
    (void)leaf.Position();
    (void)leaf.AddChild("Below").Position();
    GetParam().apply(top, mid, leaf, other);

    // WalkUp reads local values alone, so an outdated world placement cannot slip into the
    // expected result.
    const Node::WorldPose walked = WalkUp(leaf);
    EXPECT_EQ(leaf.Position(), walked.position);
    EXPECT_EQ(leaf.Rotation(), walked.rotation);
    EXPECT_EQ(leaf.LossyScale(), walked.scale);
    // Below was read before the change as well, so the change has to reach past Leaf to a node
    // further down.
    EXPECT_EQ(leaf.Find("Below")->Position(), WalkUp(*leaf.Find("Below")).position) << "and the node below it too";
}

// The cases cover local setters, world setters, the laid-out position and moves to another parent.
// The moves pass false, so the local values stay and the world placement is what has to change.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPlacementTest,
    ::testing::Values(
        PlacementChange{"TopMoved", [](Node& top, Node&, Node&, Node&) { top.SetLocalPosition({2, 2, 0}); }},
        PlacementChange{"TopTurned", [](Node& top, Node&, Node&, Node&) { top.SetLocalEulerAngles({0, 0, -50}); }},
        PlacementChange{"MidScaled", [](Node&, Node& mid, Node&, Node&) { mid.SetLocalScale({2, 3, 1}); }},
        PlacementChange{"MidPlacedInTheWorld", [](Node&, Node& mid, Node&, Node&) { mid.SetPosition({7, -1, 0}); }},
        PlacementChange{"MidTurnedInTheWorld",
                        [](Node&, Node& mid, Node&, Node&) { mid.SetRotation(Quaternion::Euler({0, 0, 64})); }},
        PlacementChange{"MidLaidOut", [](Node&, Node& mid, Node&, Node&) { mid.SetLocalPositionLaidOut({-1, 0, 0}); }},
        PlacementChange{"LeafMoved", [](Node&, Node&, Node& leaf, Node&) { leaf.SetLocalPosition({3, 3, 0}); }},
        PlacementChange{"LeafMovedToAnotherParentKeepingItsLocalPlacement",
                        [](Node&, Node&, Node& leaf, Node& other) { leaf.SetParent(&other, false); }},
        PlacementChange{"MidMovedToAnotherParentKeepingItsLocalPlacement",
                        [](Node&, Node& mid, Node&, Node& other) { mid.SetParent(&other, false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NodeSearchTest, ChildrenKeepTheirOrderWhenSomeLeave) {
    Scene scene("Test");
    Node& from = scene.CreateNode("From");
    Node& to = scene.CreateNode("To");
    std::vector<Node*> children;
    for (int i = 0; i < 10; ++i) children.push_back(&from.AddChild("C" + std::to_string(i)));
    // From the front, the back and the middle, in no order.
    for (int i : {4, 0, 9, 5}) children[static_cast<size_t>(i)]->SetParent(&to);
    std::vector<std::string> left, arrived;
    for (int i = 0; i < from.ChildCount(); ++i) {
        left.push_back(from.Child(i)->Name());
        // The index a node reports must match its place in the list, also after neighbours before
        // it have left.
        EXPECT_EQ(from.Child(i)->SiblingIndex(), i);
    }
    for (Node* child : to.Children()) arrived.push_back(child->Name());
    EXPECT_EQ(left, (std::vector<std::string>{"C1", "C2", "C3", "C6", "C7", "C8"}));
    // Arrivals are appended, so they stand in the order of the moves and not in their old order.
    EXPECT_EQ(arrived, (std::vector<std::string>{"C4", "C0", "C9", "C5"}));
    // Moving keeps the same node object, so earlier pointers to it stay valid.
    EXPECT_EQ(to.Find("C9"), children[9]);

    // From C1, C2, C3, C6, C7, C8 this puts C6 in front, and the next line then puts C1 at the
    // end.
    children[6]->SetAsFirstSibling();
    children[1]->SetAsLastSibling();
    left.clear();
    for (Node* child : from.Children()) left.push_back(child->Name());
    EXPECT_EQ(left, (std::vector<std::string>{"C6", "C2", "C3", "C7", "C8", "C1"}));

    // Every place stays right after nodes leave, come, move within the list or are copied, and
    // a node taken out is the one asked for.
    auto placesHold = [](const Node& parent) {
        for (int i = 0; i < parent.ChildCount(); ++i)
            if (parent.Child(i)->SiblingIndex() != i) return false;
        return true;
    };
    // Takes C2 out at once, without waiting for a tick. The pointer in children[2] must not be
    // used after this line.
    scene.DestroyImmediate(children[2]);
    // The list is C6, C3, C7, C8, C1 at this point, and C3 moves to the front. Late is then
    // appended, and C0 comes back from the other parent behind it.
    children[3]->SetSiblingIndex(0);
    Node& late = from.AddChild("Late");
    children[0]->SetParent(&from);
    left.clear();
    for (Node* child : from.Children()) left.push_back(child->Name());
    EXPECT_EQ(left, (std::vector<std::string>{"C3", "C6", "C7", "C8", "C1", "Late", "C0"}));
    EXPECT_TRUE(placesHold(from));
    EXPECT_TRUE(placesHold(to));
    EXPECT_EQ(late.SiblingIndex(), 5);
    Node& copy = Instantiate(from, nullptr);
    EXPECT_TRUE(placesHold(copy));
    // The copy starts with the same seven names. Once C3 has left, the children are C6, C7, C8,
    // C1, Late and C0, so Child(2) on the next line is C8.
    copy.Child(0)->SetParent(&to);
    copy.Child(2)->SetParent(&to);
    left.clear();
    for (Node* child : copy.Children()) left.push_back(child->Name());
    EXPECT_EQ(left, (std::vector<std::string>{"C6", "C7", "C1", "Late", "C0"}));
    EXPECT_TRUE(placesHold(copy));
}

} // namespace
