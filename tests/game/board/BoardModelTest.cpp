// The board as plain data: groups, bubbles no anchor holds, full rows, and a landing resolved
// as the board controller resolves it in the scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/scene/GameConfig.h"
#include "engine/core/Log.h"
#include "game/board/BoardGeometry.h"
#include "game/board/BoardModel.h"
#include "game/board/BubbleManager.h"
#include "tests/support/BoardCases.h"
#include "tests/support/SceneFixture.h"

namespace {

std::vector<BoardCell> Sorted(std::vector<BoardCell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](BoardCell a, BoardCell b) { return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column; });
    return cells;
}

TEST(BoardModel, AGroupIsItsColourJoinedAcrossSidesOnly) {
    const BoardModel model = ModelOf({"RRb.....", ".R.R....", "RRRR...."});
    const std::vector<BoardCell> group = model.Group({0, 0});
    EXPECT_EQ(group.front(), (BoardCell{0, 0}));
    // (3, 1) touches the group across a side through (3, 2); the anchor is another colour.
    EXPECT_EQ(Sorted(group), (std::vector<BoardCell>{{0, 0}, {1, 0}, {1, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}));
    // Across a corner only: alone.
    EXPECT_EQ(ModelOf({"R.......", ".R......"}).Group({0, 0}).size(), 1u);
}

TEST(BoardModel, BubblesNoChainJoinsToAnAnchorAreUnanchored) {
    const BoardModel model = ModelOf({"b......Y", "RG.....G", "..B.....", "PP......"});
    // Colours do not matter for holding; corners do not join.
    EXPECT_EQ(model.Unanchored(), (std::vector<BoardCell>{{7, 0}, {7, 1}, {2, 2}, {0, 3}, {1, 3}}));
    EXPECT_TRUE(ModelOf({"b.......", "B......."}).Unanchored().empty());
}

TEST(BoardModel, ARowIsFullWithABubbleInEveryColumn) {
    const BoardModel model = ModelOf({"bbbbbbbb", "RGYRGYR."});
    EXPECT_TRUE(model.RowFull(0));
    EXPECT_FALSE(model.RowFull(1));
    EXPECT_FALSE(model.RowFull(2));
}

TEST(BoardModel, ALandingThatRemovesNothingLosesInTheDangerRowOnly) {
    for (const int row : {2, 3}) {
        BoardModel model = ModelOf({"bbbbbbbb", "RR......", "G......."}, 8, 3);
        const LandingResult result = model.Land({{{0, row}, ToIndex(BubbleColor::Yellow), false}});
        EXPECT_TRUE(result.Removed.empty());
        EXPECT_EQ(result.Loses, row >= 3) << "row " << row;
    }
    // Removing something never loses.
    BoardModel model = ModelOf({"bbbbbbbb", "Y.......", "Y......."}, 8, 3);
    const LandingResult result = model.Land({{{0, 3}, ToIndex(BubbleColor::Yellow), false}});
    EXPECT_EQ(result.Removed.size(), 3u);
    EXPECT_FALSE(result.Loses);
}

TEST(BoardModel, RemovedAndFallenBubblesKeepTheirColoursAndLeaveTheBoard) {
    BoardModel model = ModelOf({"b.......", "RR......", ".G......"});
    const LandingResult result = model.Land({{{2, 1}, ToIndex(BubbleColor::Red), false}});
    ASSERT_EQ(result.Removed.size(), 3u);
    for (const BoardBubble& b : result.Removed) EXPECT_EQ(b.Color, ToIndex(BubbleColor::Red));
    ASSERT_EQ(result.Fallen.size(), 1u);
    EXPECT_EQ(result.Fallen[0].Cell, (BoardCell{1, 2}));
    EXPECT_EQ(result.Fallen[0].Color, ToIndex(BubbleColor::Green));
    EXPECT_EQ(RowsOf(model, 3), (Rows{"b.......", "........", "........"}));
}

// Every landing of the resolution's table, once on the board in the scene and once on the
// model: the same bubbles go, the same fall, the same stay.
class SceneAndModel : public testing::TestWithParam<LandingCase> {};

TEST_P(SceneAndModel, LeaveTheSameBoard) {
    const LandingCase& c = GetParam();
    const int rows = static_cast<int>(c.after.size());

    SceneFixture f;
    f.Board()._dropDelay = {0, 0};
    f.Board()._distanceDelay = {0, 0};
    f.SetupLayout(c.layout);
    Engine::LogCapture log;
    f.Land(c.landing);
    f.Seconds(1);
    int sceneRemoved = 0;
    for (const std::string& line : log.Lines())
        if (line.rfind("DestroyBubbles x", 0) == 0) sceneRemoved = std::stoi(line.substr(16));

    BoardModel model = ModelOf(c.layout, 8, f.Geometry().DangerRow());
    const LandingResult result = model.Land(ModelLanding(c.landing), f.Board()._sequenceSize);

    EXPECT_EQ(RowsOf(model, rows), f.BoardRows(rows));
    EXPECT_EQ(static_cast<int>(result.Removed.size()), sceneRemoved);
    EXPECT_EQ(result.Loses, f.Board().IsGameOver());
}

INSTANTIATE_TEST_SUITE_P(Resolution, SceneAndModel, testing::ValuesIn(ResolutionLandings()),
                         [](const testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

TEST(BoardGeometry, CellsAndWorldPointsRoundTrip) {
    const BoardGeometry g = SceneLayout::Geometry();
    for (int row = -1; row <= 15; ++row)
        for (int column = -1; column <= g.LineSize; ++column) {
            const Engine::Vector3 centre = g.CellCenter({column, row});
            EXPECT_EQ(g.CellOf(centre), (BoardCell{column, row}));
            // Any point of the cell, its lower and left edges included.
            EXPECT_EQ(g.CellOf(centre + Engine::Vector3{-0.5f, 0.49f, 0}), (BoardCell{column, row}));
            EXPECT_EQ(g.CellOf(centre + Engine::Vector3{0.49f, -0.5f, 0}), (BoardCell{column, row + 1}));
        }
    EXPECT_EQ(g.ColumnNear(g.ColumnX(3) + 0.1f, 0.15f), 3);
    EXPECT_EQ(g.ColumnNear(g.ColumnX(3) + 0.5f, 0.15f), -1);
    EXPECT_EQ(g.ColumnNear(g.ColumnX(g.LineSize - 1) + 1, 0.15f), -1);
}

// The danger row is the first whose bubbles the board itself takes as lying below its line.
TEST(BoardGeometry, TheDangerRowIsWhereTheBoardLosesTheLevel) {
    for (const float line : {-4.5f, -4.0f, -3.9f}) {
        const BoardGeometry geometry{.DangerLineY = line};
        for (const int row : {geometry.DangerRow() - 1, geometry.DangerRow()}) {
            SceneFixture f({.Geometry = geometry});
            f.Board()._dropDelay = {0, 0};
            f.Board()._distanceDelay = {0, 0};
            Rows column{"bbbbbbbb"};
            for (int r = 1; r < row; ++r) column.push_back(r % 2 ? "R......." : "Y.......");
            f.SetupLayout(column);
            f.Land({{0, row, BubbleColor::Green}});
            f.Seconds(0.5f);
            EXPECT_EQ(f.Board().IsGameOver(), row == geometry.DangerRow()) << "line " << line << " row " << row;
        }
    }
}

} // namespace
