// When the canvas layout pass runs: after a change of the UI (a rectangle, a UI node moved, shown,
// hidden, re-ordered or re-parented, the screen resized), and not after moves elsewhere in the scene.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;

namespace {

// One row of the table below: change is applied between two frames, and laysOut tells whether the
// next frame must run one more layout pass. name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct ChangeCase {
    const char* name;
    std::function<void(Node& canvas, Node& panel, Node& label, Node& world, Node& bubble)> change;
    bool laysOut;
};

// Holds a UI half, Panel with its child Label, and a half outside the canvas, Board with its child
// Bubble, so that a case can change either one.
class LayoutPassTest : public UiTest::UiFixture, public ::testing::WithParamInterface<ChangeCase> {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        panel = &Box("Panel", {.SizeDelta = {400, 300}});
        label = &Box("Label", {.AnchoredPosition = {10, 20}, .SizeDelta = {100, 40}}, panel);
        // Gives Panel a later sibling; without it SetAsLastSibling in the reordering case would
        // change nothing.
        Box("Second", {});
        world = &scene.CreateNode("Board");
        bubble = &world->AddChild("Bubble");
        // These frames use up the passes called for by building the nodes, so that each test
        // starts from a settled count.
        Frame(0, 0, false);
        Frame(0, 0, false);
    }
    // A running total, so tests compare it with a value taken earlier rather than with a fixed
    // number.
    int Passes() { return UiSystem::Of(&scene)->LayoutPasses(); }

    Node* panel = nullptr;
    Node* label = nullptr;
    Node* world = nullptr;
    Node* bubble = nullptr;
};

TEST_P(LayoutPassTest, RunsOnlyAfterAChangeOfTheUi) {
    const ChangeCase& c = GetParam();
    int before = Passes();
    Frame(0, 0, false);
    // The later counts mean nothing if idle frames already lay out, so the test stops here in that
    // case.
    ASSERT_EQ(Passes(), before) << "a frame without changes lays nothing out";
    c.change(Root(), *panel, *label, *world, *bubble);
    Frame(0, 0, false);
    EXPECT_EQ(Passes(), before + (c.laysOut ? 1 : 0));
    Frame(0, 0, false);
    // The total must stay where it was. If the writes of a pass counted as changes, a case that
    // lays out would reach before + 2 here.
    EXPECT_EQ(Passes(), before + (c.laysOut ? 1 : 0)) << "the pass's own writes are not news";
}

// Each case runs as a test of its own with a fresh SetUp, so it may destroy or re-parent nodes
// without affecting the others.
INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutPassTest,
    ::testing::Values(
        // Elsewhere in the scene.
        ChangeCase{"BubbleMoves",
                   [](Node&, Node&, Node&, Node&, Node& b) {
                       b.SetLocalPosition({1, 2, 0});
                   },
                   false},
        ChangeCase{"BoardTurns",
                   [](Node&, Node&, Node&, Node& w, Node&) {
                       w.SetLocalEulerAngles({0, 0, 30});
                   },
                   false},
        ChangeCase{"BubbleHidden", [](Node&, Node&, Node&, Node&, Node& b) { b.SetActive(false); }, false},
        ChangeCase{"BubbleChangesParent", [](Node&, Node&, Node&, Node& w, Node& b) { b.SetParent(w.Parent()); },
                   false},
        ChangeCase{"BubbleDestroyed", [](Node&, Node&, Node&, Node&, Node& b) { Destroy(&b); }, false},
        // The UI.
        ChangeCase{"RectangleResized",
                   [](Node&, Node& p, Node&, Node&, Node&) {
                       p.GetComponent<RectTransform>()->SetSizeDelta({500, 300});
                   },
                   true},
        // Written in place: the pass would find nothing to do.
        ChangeCase{"AnchoredPositionSet",
                   [](Node&, Node&, Node& l, Node&, Node&) {
                       l.GetComponent<RectTransform>()->SetAnchoredPosition({30, 40});
                   },
                   false},
        ChangeCase{"UiNodeScaledAndTurned",
                   [](Node&, Node& p, Node&, Node&, Node&) {
                       // Scale and rotation act around the pivot and leave the size and anchored
                       // position as they were, so there is nothing to lay out.
                       p.SetLocalScale({1.2f, 1.2f, 1});
                       p.SetLocalEulerAngles({0, 0, 10});
                   },
                   false},
        ChangeCase{"UiNodeMoved",
                   [](Node&, Node&, Node& l, Node&, Node&) {
                       // Unlike SetAnchoredPosition, this goes past the rectangle, so a pass has
                       // to bring the anchored position into line with the node.
                       l.SetLocalPosition({5, 5, 0});
                   },
                   true},
        ChangeCase{"UiNodeHidden", [](Node&, Node& p, Node&, Node&, Node&) { p.SetActive(false); }, true},
        ChangeCase{"UiNodeReordered", [](Node&, Node& p, Node&, Node&, Node&) { p.SetAsLastSibling(); }, true},
        ChangeCase{"PlainNodeUnderUiMoved",
                   [](Node&, Node&, Node&, Node& w, Node& b) {
                       // A node without a rectangle straight under a UI node counts as UI.
                       (void)w;
                       // The move is a change of parent: Bubble leaves Board and becomes a child
                       // of Panel.
                       b.SetParent(b.GetScene()->Root().Find("Canvas")->Find("Panel"));
                   },
                   true},
        ChangeCase{"UiNodeLeavesTheCanvas", [](Node&, Node&, Node& l, Node& w, Node&) { l.SetParent(&w); }, true},
        ChangeCase{"ScreenResized", [](Node&, Node&, Node&, Node&, Node&) { Canvas::SetScreenSize(720, 1280); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

class LayoutMoveTest : public UiTest::UiFixture {};

TEST_F(LayoutMoveTest, AMoveUnderTheCanvasAfterThePassIsTakenByTheNextOne) {
    // A UI node moved from outside keeps its new place: the next pass reads it into the rectangle.
    Node& box = Box("Box", {.AnchoredPosition = {0, 0}});
    Frame(0, 0, false);
    // The box is anchored to the canvas centre, so local and anchored positions are the same
    // numbers. A pass that wrote the old rectangle back would return it to (0, 0).
    box.SetLocalPosition({25, -15, 0});
    Frame(0, 0, false);
    EXPECT_NEAR(box.GetComponent<RectTransform>()->AnchoredPosition().x, 25, UiTest::Eps);
    EXPECT_NEAR(box.GetComponent<RectTransform>()->AnchoredPosition().y, -15, UiTest::Eps);
}

// As a TEST_F on the parameterized fixture this runs once and has no case, so GetParam must not be
// called in it.
TEST_F(LayoutPassTest, AChildOfAGridMovedByItsAnchoredPositionIsPlacedByTheGridAgain) {
    // A grid places its children itself: a child's own move is the grid's news.
    panel->AddComponent<GridLayoutGroup>();
    Frame(0, 0, false);
    // Taken after a frame, so this is the place the grid gave Label and not the one set in SetUp.
    Vector3 cell = label->LocalPosition();
    int before = Passes();
    // The same call costs no pass in the AnchoredPositionSet case; here the parent is a grid, so
    // one pass runs and (123, 45) gives way to the cell.
    label->GetComponent<RectTransform>()->SetAnchoredPosition({123, 45});
    Frame(0, 0, false);
    EXPECT_EQ(Passes(), before + 1);
    EXPECT_EQ(label->LocalPosition(), cell);
}

TEST_F(LayoutMoveTest, AnAnchoredPositionWrittenWithoutAPassIsWhereThePassWouldPutIt) {
    Node& panel = Box("Panel", {.SizeDelta = {400, 300}});
    Node& label = Box("Label", {.AnchorMin = {1, 1}, .AnchorMax = {1, 1}, .SizeDelta = {100, 40}}, &panel);
    Node& inner = Box("Inner", {.AnchorMin = {0, 0}, .AnchorMax = {0, 0}}, &label);
    Frame(0, 0, false);
    label.GetComponent<RectTransform>()->SetAnchoredPosition({-30, -40});
    Frame(0, 0, false);
    // No pass has run since the write, so these are the values written in place. The forced pass
    // must then reproduce them exactly, for Label and for the child anchored to it.
    Vector3 label1 = label.LocalPosition(), inner1 = inner.LocalPosition();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(label.LocalPosition(), label1);
    EXPECT_EQ(inner.LocalPosition(), inner1);
    // Label hangs on the top-right corner of the 400 x 300 panel, which is (200, 150) from the
    // panel's centre; the offset (-30, -40) brings it to (170, 110).
    EXPECT_NEAR(label1.x, 200 - 30, UiTest::Eps);
    EXPECT_NEAR(label1.y, 150 - 40, UiTest::Eps);
}

} // namespace
