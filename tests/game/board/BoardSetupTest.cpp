// Taking a layout onto the board: snapping, the layout's counts and colours, the top-row
// marker, the builder's bubbles and generated blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Grid.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleArea.h"
#include "game/board/BubbleManager.h"
#include "game/board/Builder.h"
#include "game/board/LevelManager.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::Vector3;

// The cell one unit wide around (1.2, 3.9) spans x 1 to 2 and y 3 to 4, so the bubble must end on
// its centre, (1.5, 3.5). SetupArea also moves the whole layout under the board's own BubblesArea
// node.
TEST(BoardSetup, LayoutBubblesOffTheCellCentresAreSnappedOntoThem) {
    SceneFixture f;
    BubbleArea& area = f.AddLayout({"b......."});
    Engine::Node& bubble = *area.GetNode().Child(0);
    bubble.SetPosition({1.2f, 3.9f, 0});
    f.Board().SetupArea(&area);
    EXPECT_EQ(bubble.Position(), (Vector3{1.5f, 3.5f, 0}));
    EXPECT_EQ(area.GetNode().Parent(), f.Parts().BubblesArea);
}

TEST(BoardSetup, TheBoardAsksForTheNextShapeAfterSetUpAndEachLandingUntilTheLevelEnds) {
    SceneFixture f;
    int asked = 0;
    // Counts how often the board raises the event. It is attached before SetupLayout, because
    // set-up itself raises it once and a later listener would miss that call.
    f.Board()._onNextShape.AddListener([&] { ++asked; });
    f.SetupLayout({"bbbbbbbb"});
    EXPECT_EQ(asked, 1);
    f.Land({{0, 1, BubbleColor::Red}});
    EXPECT_EQ(asked, 1); // the resolution waits a frame before it searches
    f.Seconds(0.5f);
    EXPECT_EQ(asked, 2);
    // Once the level has ended, a landing no longer raises the event, so the count stays at 2
    // after the same half second that raised it before.
    f.Board().GameOver(false);
    f.Land({{1, 1, BubbleColor::Red}});
    f.Seconds(0.5f);
    EXPECT_EQ(asked, 2);
}

// The same off-centre start as in the snapping test, but with the grid's node switched off:
// SetupArea must then leave the bubble exactly where it was put.
TEST(BoardSetup, NothingIsSnappedWhileTheGridIsInactive) {
    SceneFixture f;
    f.Parts().Grid->GetNode().SetActive(false);
    BubbleArea& area = f.AddLayout({"b......."});
    Engine::Node& bubble = *area.GetNode().Child(0);
    bubble.SetPosition({1.2f, 3.9f, 0});
    f.Board().SetupArea(&area);
    EXPECT_EQ(bubble.Position(), (Vector3{1.2f, 3.9f, 0}));
}

// The expected results for one layout. In types, slot 0 is the total and slot n counts the bubbles
// whose colour index is n. The colors list holds each colour present once, in index order and not
// in the order of the layout.
struct CountCase {
    Rows layout;
    std::vector<int> types;
    std::vector<BubbleColor> colors;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter, so a failing case
// is named by its first row instead of by raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.layout.front(); }

class LayoutCounts : public testing::TestWithParam<CountCase> {};

// The layout is only added, not set up on the board: the area counts from its own children.
TEST_P(LayoutCounts, CountEveryChildOnceForItsColourAndOnceInTotal) {
    SceneFixture f;
    BubbleArea& area = f.AddLayout(GetParam().layout);
    EXPECT_EQ(area.GetTypes(), GetParam().types);
    EXPECT_EQ(area.GetColors(), GetParam().colors);
}

// In the first case three blues and two reds give a total of 5, with 3 in slot 1 and 2 in slot 3.
// In the second, cyan stands in the top row yet is listed last, because its index is the highest.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutCounts,
    testing::Values(CountCase{{"BBB.RR.."}, {5, 3, 0, 2, 0, 0, 0}, {BubbleColor::Blue, BubbleColor::Red}},
                    CountCase{{"c.......", "..yg...p"},
                              {4, 0, 1, 0, 1, 1, 1},
                              {BubbleColor::Yellow, BubbleColor::Green, BubbleColor::Pink, BubbleColor::Cyan}},
                    CountCase{{"GGGGGGGG"}, {8, 0, 0, 0, 8, 0, 0}, {BubbleColor::Green}}));

TEST(BoardSetup, CountsAreTakenOnceAndKeptWhenTheBoardChanges) {
    SceneFixture f;
    BubbleArea& area = f.SetupLayout({"BBR....."});
    EXPECT_EQ(area.GetTypes()[0], 3);
    f.Board().DestroyBubblesInSequence({f.At(0, 0)}, true);
    // The wait lets the destruction finish, so 2 of the 3 bubbles remain while the area still
    // reports the 3 it counted.
    f.Seconds(1);
    EXPECT_EQ(f.BubbleCount(), 2);
    EXPECT_EQ(area.GetTypes()[0], 3);
    EXPECT_EQ(area.GetColors(), (std::vector<BubbleColor>{BubbleColor::Blue, BubbleColor::Red}));
}

// None has index 0, the slot that also holds the total. The blue bubble adds one to slot 0 and one
// to slot 1, and the None bubble adds two to slot 0, which makes 3 for two bubbles.
TEST(BoardSetup, NoneBubblesCountTwiceInTheTotalAndAreNeverListedAsAColour) {
    SceneFixture f;
    BubbleArea& area = f.AddLayout({"B......."});
    f.Board().InstantiateNewBubble(&area.GetNode(), f.CellCenter(3, 0), ToIndex(BubbleColor::None));
    EXPECT_EQ(area.GetTypes(), (std::vector<int>{3, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(area.GetColors(), (std::vector<BubbleColor>{BubbleColor::Blue}));
}

TEST(BoardSetup, ALayoutChildWithoutABubbleIsNotCounted) {
    SceneFixture f;
    BubbleArea& area = f.AddLayout({"BR......"});
    f.GetScene().CreateNode("Decoration", &area.GetNode());
    EXPECT_EQ(area.GetTypes(), (std::vector<int>{2, 1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(area.GetColors(), (std::vector<BubbleColor>{BubbleColor::Blue, BubbleColor::Red}));
}

TEST(BoardSetup, ALayoutWithoutBubblesLeavesTheTopRowMarkerWhereItStood) {
    SceneFixture f;
    BubbleArea& area = f.AddLayout({"B......."});
    Engine::Destroy(area.GetNode().Child(0));
    // Destroy does not take the node out at once. The frame has to pass before the area is truly
    // empty, which the assertion confirms before set-up runs.
    f.Frames(1);
    ASSERT_EQ(area.GetNode().ChildCount(), 0);
    const Vector3 before = f.Parts().LastLine->Position();
    f.Board().SetupArea(&area);
    EXPECT_EQ(f.Parts().LastLine->Position(), before);
    EXPECT_TRUE(f.Parts().LastLine->ActiveSelf());
}

// The area is shifted by (2, -3). The marker follows the vertical shift, down 3 from TopRowY, but
// its x stays 0 whatever the sideways shift.
TEST(BoardSetup, TheTopRowMarkerStandsAtTheTopRowWhateverTheLayoutsPlacement) {
    SceneFixture f;
    BubbleArea& area = f.AddLayout({"..R.....", "........", "B......."});
    area.GetNode().SetPosition({2.0f, -3.0f, 0});
    f.Board().SetupArea(&area);
    EXPECT_EQ(f.Parts().LastLine->Position(), (Vector3{0, f.Geometry().TopRowY - 3, 0}));
    EXPECT_TRUE(f.Parts().LastLine->ActiveSelf());
    EXPECT_EQ(f.Board().StartingColors(), (std::vector<BubbleColor>{BubbleColor::Blue, BubbleColor::Red}));
}

TEST(BoardSetup, TheFirstBoardOfTheSceneIsPublishedAndAReloadPublishesTheNewOne) {
    BubbleManager* second = nullptr;
    // The second board is created while the fixture builds its scene, so two boards compete for
    // Instance and the first must keep it.
    SceneFixture f({.Customize = [&](SceneFixture& fixture) {
        second = fixture.GetScene().CreateNode("SecondBoard").AddComponent<BubbleManager>();
    }});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(BubbleManager::Instance, &f.Board());
    // The old board is known by a weak reference, not by its address: the new one may be
    // allocated where the old one stood.
    Engine::Weak<BubbleManager> old(&f.Board());
    // The reload is only requested here and is carried out during the next frame. After that
    // f.Board() gives the new board, so the last check compares Instance with that one.
    f.GetScene().RequestReload();
    f.Frames(1);
    EXPECT_FALSE(old);
    ASSERT_NE(BubbleManager::Instance, nullptr);
    EXPECT_EQ(BubbleManager::Instance, &f.Board());
}

TEST(BoardSetup, NewBubblesAreNotStickyCopiesOfTheColoursTemplate) {
    SceneFixture f;
    // Even a template authored as an anchor gives a plain landed bubble.
    f.Templates().Bubbles[5]->isSticky = true;
    Bubble* bubble =
        f.Board().InstantiateNewBubble(f.Parts().BubblesArea, f.CellCenter(2, 4), ToIndex(BubbleColor::Pink));
    EXPECT_EQ(bubble->Color(), BubbleColor::Pink);
    EXPECT_FALSE(bubble->isSticky);
    EXPECT_EQ(bubble->GetNode().Position(), f.CellCenter(2, 4));
    EXPECT_NE(&bubble->GetNode(), &f.Templates().Bubbles[5]->GetNode());
    // The copy's references point into the copy, not into the template.
    EXPECT_EQ(&bubble->_collider->GetNode(), &bubble->GetNode());
}

// Only bubbles whose nodes are active count as the board's.
TEST(BoardSetup, InactiveBubblesAreNotOnTheBoard) {
    SceneFixture f;
    f.SetupLayout({"bbbbbbbb", "RR......"});
    // The bubble is looked up while still active, so the pointer is at hand for the search below.
    // Ten bubbles are laid out and hiding one leaves 9.
    Bubble* hidden = f.At(1, 1);
    ASSERT_NE(hidden, nullptr);
    hidden->GetNode().SetActive(false);
    const std::vector<Bubble*> all = f.Board().GetAllBubbles();
    EXPECT_EQ(all.size(), 9u);
    EXPECT_EQ(std::find(all.begin(), all.end(), hidden), all.end());
}

// A random bubble is drawn from every template, the None one included.
TEST(Builder, RandomBubblesCanBeNone) {
    SceneFixture f;
    Builder& builder = *f.Parts().BoardBuilder;
    // A colour of -1 asks for a random template. Scripting the draw to the two ends of its range
    // must pick the first template, None, and the last, Cyan.
    Engine::Random::Script({0.0});
    Bubble* first = builder.CreateBubble(f.Parts().DropArea, {0.5f, 0, 0}, -1, false);
    Engine::Random::Script({0.999});
    Bubble* last = builder.CreateBubble(f.Parts().DropArea, {1.5f, 0, 0}, -1, false);
    // The script is set through static calls and so is not tied to this fixture. Clearing it keeps
    // the fixed draws out of later tests.
    Engine::Random::ClearScript();
    EXPECT_EQ(first->Color(), BubbleColor::None);
    EXPECT_EQ(last->Color(), BubbleColor::Cyan);
}

// Neighbouring rows are staggered and the shorter one holds a bubble less, so an 8 by 3 grid gives
// 8 + 7 + 8 = 23. The last row stands at y 2, and its 8 bubbles alone are sticky.
TEST(Builder, GeneratesStaggeredRowsWithAStickyLastRow) {
    SceneFixture f;
    Builder& builder = *f.Parts().BoardBuilder;
    builder._gridSize = {8, 3};
    Engine::Node& parent = f.GetScene().CreateNode("Block");
    builder.GenerateBlock(&parent);
    const auto bubbles = BubbleManager::GetAllBubbles(&parent);
    ASSERT_EQ(bubbles.size(), 23u);
    int sticky = 0;
    for (const Bubble* b : bubbles) {
        const bool lastRow = b->GetNode().Position().y == 2.0f;
        EXPECT_EQ(b->isSticky, lastRow);
        sticky += b->isSticky ? 1 : 0;
    }
    EXPECT_EQ(sticky, 8);
}

// Inputs and expected result for one cell: its column, row and row width, then the builder's
// offsets and scale.
struct PositionCase {
    int x, y, width;
    float horizontal, vertical;
    Engine::Vector2 odd, scale;
    Vector3 expected;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ", " << c.width << ")"; }

class BuilderPositions : public testing::TestWithParam<PositionCase> {};

// GetPosition is called on a bare Builder with no scene or node, so the result comes from the
// fields set here and the arguments alone.
TEST_P(BuilderPositions, PlaceCellsInBrickRows) {
    const PositionCase& c = GetParam();
    Builder builder;
    builder._horizontalOffset = c.horizontal;
    builder._verticalOffset = c.vertical;
    builder._verticalOddOffset = c.odd;
    builder._gridScale = c.scale;
    const Vector3 p = builder.GetPosition(c.x, c.y, c.width);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
    EXPECT_FLOAT_EQ(p.z, 0);
}

// The first two cases differ only in the row. Column 0 of an 8 wide row starts at -4 in row 0, and
// at -3.5 in row 1, half a cell further right.
INSTANTIATE_TEST_SUITE_P(Cells, BuilderPositions,
                         testing::Values(PositionCase{0, 1, 8, 0, 0, {0, 0.5f}, {1, 1}, {-3.5f, 1, 0}},
                                         PositionCase{0, 0, 8, 0, 0, {0, 0.5f}, {1, 1}, {-4, 0, 0}},
                                         PositionCase{3, 2, 8, 0.5f, 1, {0.25f, 0.5f}, {2, 0.5f}, {1.5f, 2, 0}}));

TEST(LevelManager, FillsAnEmptyAreaAndSnapsIt) {
    SceneFixture f;
    Engine::Node& area = f.GetScene().CreateNode("Generated");
    Builder& builder = *f.Parts().BoardBuilder;
    builder._gridSize = {8, 2};
    auto* levels = area.AddComponentWith<LevelManager>([&](LevelManager& m) {
        m._grid = f.Parts().Grid;
        m._builder = &builder;
        m._bubblesArea = &area;
    });
    levels->GenerateLevel();
    // Two staggered rows of an 8 wide grid hold 8 + 7 = 15 bubbles.
    ASSERT_EQ(area.ChildCount(), 15);
    for (Engine::Node* child : area.Children()) {
        const Vector3 p = child->Position();
        // A cell centre lies half a unit past a whole number. Using floor keeps this true below
        // zero: -3.5 less its floor of -4 is 0.5.
        EXPECT_FLOAT_EQ(p.x - std::floor(p.x), 0.5f);
        EXPECT_FLOAT_EQ(p.y - std::floor(p.y), 0.5f);
    }
    // A second call finds the area filled and only snaps.
    levels->GenerateLevel();
    EXPECT_EQ(area.ChildCount(), 15);
}

} // namespace
