// How new shapes are coloured: the number of colours, which of the level's colours, and how
// they spread over the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "tests/support/SceneFixture.h"

namespace {

// One weighted pick of a colour count. Entry i of ratios is the weight of i + 1 colours, and
// expected is the count GetRandomColorsCount must return for the scripted draw.
struct CountCase {
    std::vector<float> ratios;
    double unit; // the scripted draw, mapped onto [0, total]
    int expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CountCase. Without it a failing case would print as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.ratios.size() << " ratios, draw " << c.unit; }

class ColorsCount : public testing::TestWithParam<CountCase> {};

TEST_P(ColorsCount, PicksTheFirstEntryWhoseRunningSumPassesTheDraw) {
    BlockShape shape;
    shape._colorRatios = GetParam().ratios;
    // The script is global state of Engine::Random. It is set just before the call under test and
    // cleared after it, so one case's draw does not reach the next.
    Engine::Random::Script({GetParam().unit});
    EXPECT_EQ(shape.GetRandomColorsCount(), GetParam().expected);
    Engine::Random::ClearScript();
}

// With {2, 1, 1} the total is 4 and the running sums are 2, 3, 4. A draw of 0.49 maps to 1.96 and
// gives 1, 0.6 maps to 2.4 and gives 2, 0.8 maps to 3.2 and gives 3. The sum must be strictly
// greater than the draw, so {0, 0, 1} at 0.0 skips both zero weights. When no sum passes, as with
// a draw of 1.0, all-zero weights or an empty list, the answer falls back to 1.
INSTANTIATE_TEST_SUITE_P(Ratios, ColorsCount,
                         testing::Values(CountCase{{0, 0, 1}, 0.0, 3}, CountCase{{0, 0, 1}, 0.999, 3},
                                         CountCase{{0, 0, 1}, 1.0, 1}, CountCase{{0, 0, 0}, 0.3, 1},
                                         CountCase{{}, 0.5, 1}, CountCase{{1, 1}, 0.25, 1}, CountCase{{1, 1}, 0.75, 2},
                                         CountCase{{1, 1}, 1.0, 1}, CountCase{{2, 1, 1}, 0.49, 1},
                                         CountCase{{2, 1, 1}, 0.6, 2}, CountCase{{2, 1, 1}, 0.8, 3}));

// How many cells of the shape carry each colour.
std::map<BubbleColor, int> ColourCounts(const BlockShape& shape) {
    // A colour's first cell creates its entry at 0 and then raises it to 1, so colours the shape
    // lacks have no entry at all.
    std::map<BubbleColor, int> counts;
    for (const BlockBubble* cell : shape._blocks) ++counts[cell->Color()];
    return counts;
}

// Drops the colours and sorts the sizes, so a test can check how cells are split without knowing
// which colours were drawn.
std::vector<int> SortedCounts(const BlockShape& shape) {
    std::vector<int> counts;
    for (const auto& [color, n] : ColourCounts(shape)) counts.push_back(n);
    std::sort(counts.begin(), counts.end());
    return counts;
}

TEST(ShapeColouring, FourCellsWithEvenRatiosUseOneColourHalfTheTimeAndTwoByTwoOtherwise) {
    SceneFixture f;
    // The ratios are set on the template before any shape is instantiated from it. Two equal
    // weights make one colour and two colours equally likely.
    f.Templates().Shapes[ShapeIndex::TetrominoO]->_colorRatios = {1, 1};
    f.SetupLayout({"bbRRGGYY"});
    Engine::Node& parent = f.GetScene().CreateNode("Shapes");
    int single = 0;
    const int shapes = 400;
    for (int i = 0; i < shapes; ++i) {
        BlockShape* shape = f.Board().InstantiateNewShape(&parent, {0, -5, 0}, ShapeIndex::TetrominoO);
        const std::vector<int> counts = SortedCounts(*shape);
        // The inner parentheses around {2, 2} are needed: the preprocessor would otherwise split
        // the macro argument at the comma.
        ASSERT_TRUE(counts == std::vector<int>{4} || counts == (std::vector<int>{2, 2}));
        if (counts.size() == 1) ++single;
        for (const auto& [color, n] : ColourCounts(*shape)) EXPECT_NE(color, BubbleColor::None);
        Engine::Destroy(&shape->GetNode());
    }
    // With 400 shapes about 200 should have one colour. The standard deviation is 10, so the
    // bounds of 160 and 240 lie four deviations away and chance alone rarely crosses them.
    EXPECT_GT(single, shapes * 40 / 100);
    EXPECT_LT(single, shapes * 60 / 100);
}

TEST(ShapeColouring, ColoursSpreadEvenlyAtRandomPlaces) {
    SceneFixture f;
    // Always three colours on four cells.
    f.Templates().Shapes[ShapeIndex::TetrominoT]->_colorRatios = {0, 0, 1};
    f.SetupLayout({"bbRRGG.."});
    Engine::Node& parent = f.GetScene().CreateNode("Shapes");
    // How often each cell (in the template's order) got each colour.
    std::map<std::pair<int, BubbleColor>, int> seen;
    for (int i = 0; i < 300; ++i) {
        BlockShape* shape = f.Board().InstantiateNewShape(&parent, {0, -5, 0}, ShapeIndex::TetrominoT);
        // Four cells over three colours give one cell each and one left over, hence 1, 1, 2
        // whichever colour gets the extra cell.
        EXPECT_EQ(SortedCounts(*shape), (std::vector<int>{1, 1, 2}));
        for (int c = 0; c < 4; ++c) ++seen[{c, shape->_blocks[static_cast<size_t>(c)]->Color()}];
        Engine::Destroy(&shape->GetNode());
    }
    // 300 shapes of four cells make 1200 entries over 12 pairs of cell and colour, about 100 each,
    // so more than 30 is a loose bound. A pair that never came up is created by operator[] as 0
    // and fails.
    for (int c = 0; c < 4; ++c)
        for (BubbleColor color : {BubbleColor::Blue, BubbleColor::Red, BubbleColor::Green})
            EXPECT_GT((seen[{c, color}]), 30) << "cell " << c << " colour " << ToIndex(color);
}

TEST(ShapeColouring, AskingForMoreColoursThanTheLevelHasGivesEveryColour) {
    SceneFixture f;
    // These weights ask for three colours while the layout holds only blue and red, so the count
    // has to be cut to two and the four cells split two by two.
    f.Templates().Shapes[ShapeIndex::TetrominoI]->_colorRatios = {0, 0, 1};
    f.SetupLayout({"bbRR...."});
    BlockShape* shape = f.Board().InstantiateNewShape(&f.GetScene().Root(), {0, -5, 0}, ShapeIndex::TetrominoI);
    EXPECT_EQ(ColourCounts(*shape), (std::map<BubbleColor, int>{{BubbleColor::Blue, 2}, {BubbleColor::Red, 2}}));
}

TEST(ShapeColouring, TheColoursAreTakenInTheOrderOfTheirRandomKeys) {
    SceneFixture f;
    // A single weight of 1 makes the scripted 0.5 fall below the first running sum, so the count
    // is one and both domino cells share a colour.
    f.Templates().Shapes[ShapeIndex::DominoH]->_colorRatios = {1};
    f.SetupLayout({"bbRRGG.."});
    // The colour count draw, then one key per starting colour (Blue, Red, Green): Red's is
    // the smallest, so a one-colour shape is red.
    Engine::Random::Script({0.5, 0.9, 0.1, 0.5});
    BlockShape* shape = f.Board().InstantiateNewShape(&f.GetScene().Root(), {0, -5, 0}, ShapeIndex::DominoH);
    EXPECT_EQ(ColourCounts(*shape), (std::map<BubbleColor, int>{{BubbleColor::Red, 2}}));
}

TEST(ShapeColouring, ColoursClearedFromTheBoardStillComeWithNewShapes) {
    SceneFixture f;
    f.Templates().Shapes[ShapeIndex::TetrominoO]->_colorRatios = {0, 1};
    f.SetupLayout({"bbbbbbbb", "RRR....."});
    // With both delays at zero the removal is not held back, so the half second below is enough
    // for it to finish.
    f.Board()._dropDelay = {0, 0};
    f.Board()._distanceDelay = {0, 0};
    // The landed bubble goes to column 3 of the upper row, next to the three reds, and completes a
    // run of four that clears.
    f.Land({{3, 1, BubbleColor::Red}});
    f.Seconds(0.5f);
    // An ASSERT, since the check on the new shape means nothing unless red has really left the
    // board. Red can then come only from the colours the level started with.
    ASSERT_EQ(f.BoardRows(2), (Rows{"bbbbbbbb", "........"}));
    BlockShape* shape = f.Board().InstantiateNewShape(&f.GetScene().Root(), {0, -5, 0}, ShapeIndex::TetrominoO);
    EXPECT_EQ(ColourCounts(*shape), (std::map<BubbleColor, int>{{BubbleColor::Blue, 2}, {BubbleColor::Red, 2}}));
}

} // namespace
