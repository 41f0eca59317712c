// Grid placement with padding, cell size, spacing, corners and rebuilds.
#include <functional>

#include "engine/core/Node.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using UiTest::Eps;

namespace {

class GridLayoutTest : public UiTest::UiFixture {
protected:
    // A 500 x 400 list with seven 100 x 50 cells, 10 apart, padding left 20, right 0, top 30, bottom 0,
    // three columns. Its top-left corner is at (290, 1160) on the 1080 x 1920 screen.
    void SetUp() override {
        UiFixture::SetUp();
        list = &CreateUiNode(Root(), "List", {.SizeDelta = {500, 400}});
        grid = list->AddComponent<GridLayoutGroup>();
        grid->SetPadding({.Left = 20, .Right = 0, .Top = 30, .Bottom = 0});
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(GridConstraint::FixedColumnCount);
        grid->SetConstraintCount(3);
        for (int i = 0; i < 7; ++i) items.push_back(&Box("Item" + std::to_string(i), {.SizeDelta = {7, 7}}, list));
    }
    // Top-left corner of item i on the screen, relative to the list's top-left corner (x right, y down).
    Vector2 Cell(int i) {
        Rect r = items[static_cast<size_t>(i)]->GetComponent<RectTransform>()->ScreenRect();
        return {r.x - 290, 1160 - r.YMax()};
    }
    Node* list = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<Node*> items;
};

TEST_F(GridLayoutTest, CellsFillRowsFromTheStartCornerInsideThePadding) {
    scene.Tick(1.0f / 60); // laid out at the end of the frame
    const Vector2 expected[] = {{20, 30}, {130, 30}, {240, 30}, {20, 90}, {130, 90}, {240, 90}, {20, 150}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Cell(i).x, expected[i].x, Eps);
        EXPECT_NEAR(Cell(i).y, expected[i].y, Eps);
        // Every child takes the cell size.
        EXPECT_EQ(items[static_cast<size_t>(i)]->GetComponent<RectTransform>()->Size(), (Vector2{100, 50}));
    }
    EXPECT_EQ(grid->CellCount(), (Vector2Int{3, 3}));
    EXPECT_EQ(grid->RequiredSize(), (Vector2{20 + 320, 30 + 170}));
}

TEST_F(GridLayoutTest, CornersAxesAlignmentAndCountsPlaceTheFirstCell) {
    struct Case {
        const char* what;
        std::function<void()> set;
        Vector2 first, last; // cells of item 0 and item 6
    };
    const Case cases[] = {
        {"upper right", [&] { grid->SetStartCorner(GridCorner::UpperRight); }, {240, 30}, {240, 150}},
        {"lower left", [&] { grid->SetStartCorner(GridCorner::LowerLeft); }, {20, 150}, {20, 30}},
        {"columns first, three rows",
         [&] {
             grid->SetStartAxis(GridAxis::Vertical);
             grid->SetConstraint(GridConstraint::FixedRowCount);
         },
         {20, 30},
         {240, 30}},
        // The block of three columns (320 wide) centred in the 480 left free by the padding.
        {"centred", [&] { grid->SetChildAlignment(ChildAlignment::UpperCenter); }, {100, 30}, {100, 150}},
        // As many columns as fit: (480 + 10) / 110 gives 4.
        {"flexible", [&] { grid->SetConstraint(GridConstraint::Flexible); }, {20, 30}, {240, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetStartCorner(GridCorner::UpperLeft);
        grid->SetStartAxis(GridAxis::Horizontal);
        grid->SetChildAlignment(ChildAlignment::UpperLeft);
        grid->SetConstraint(GridConstraint::FixedColumnCount);
        c.set();
        LayoutRebuilder::ForceRebuild(*list->GetComponent<RectTransform>());
        EXPECT_NEAR(Cell(0).x, c.first.x, Eps);
        EXPECT_NEAR(Cell(0).y, c.first.y, Eps);
        EXPECT_NEAR(Cell(6).x, c.last.x, Eps);
        EXPECT_NEAR(Cell(6).y, c.last.y, Eps);
    }
}

TEST_F(GridLayoutTest, HiddenMovedAndRemovedChildrenCloseUp) {
    scene.Tick(1.0f / 60);
    items[1]->SetActive(false);
    scene.Tick(1.0f / 60);
    EXPECT_NEAR(Cell(2).x, 130, Eps); // item 2 takes item 1's cell
    EXPECT_NEAR(Cell(4).x, 20, Eps);  // and the next row shifts along

    // A child moved to the front is laid out first after the next pass.
    items[6]->SetAsFirstSibling();
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Cell(6).x, 20, Eps);
    EXPECT_NEAR(Cell(6).y, 30, Eps);

    // A child being destroyed no longer takes a cell, even before the end of its frame.
    Destroy(items[6]);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Cell(0).x, 20, Eps);
    EXPECT_NEAR(Cell(0).y, 30, Eps);
}

TEST_F(GridLayoutTest, PaddingChangesApplyOnRebuild) {
    scene.Tick(1.0f / 60);
    // A list that scrolls by lowering its top padding one row, as a leaderboard climb does.
    RectPadding p = grid->Padding();
    p.Top = 30 - 60;
    grid->SetPadding(p);
    LayoutRebuilder::MarkLayoutForRebuild(*list->GetComponent<RectTransform>());
    EXPECT_NEAR(Cell(0).y, 30, Eps); // not yet: computed at the next pass
    scene.Tick(1.0f / 60);
    EXPECT_NEAR(Cell(0).y, -30, Eps);
    EXPECT_NEAR(Cell(3).y, 30, Eps);

    // A child moved by hand goes back to its cell at the next pass.
    items[0]->SetPosition({0, 0, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Cell(0).x, 20, Eps);
    EXPECT_NEAR(Cell(0).y, -30, Eps);
}

TEST_F(GridLayoutTest, CellChildrenOfOtherSizesFollowTheirCell) {
    // An item's own child stretched over it follows the cell size the grid gives.
    Node& fill = Box("Fill", {.AnchorMin = {0, 0}, .AnchorMax = {1, 1}, .SizeDelta = {-10, -10}}, items[0]);
    scene.Tick(1.0f / 60);
    Rect r = fill.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.width, 90, Eps);
    EXPECT_NEAR(r.height, 40, Eps);
    EXPECT_NEAR(r.x, 290 + 25, Eps);
    grid->SetCellSize({200, 100});
    scene.Tick(1.0f / 60);
    r = fill.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.width, 190, Eps);
    EXPECT_NEAR(r.height, 90, Eps);
}

} // namespace
