// The bot's look-ahead: where a piece lands, what it pops, what falls, when it loses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bot/BotPlanner.h"
#include "engine/core/Log.h"
#include "game/board/BubbleColor.h"
#include "game/board/BubbleManager.h"
#include "game/flow/LevelLoader.h"
#include "tests/support/BoardCases.h"
#include "tests/support/SceneFixture.h"

namespace {

// The board of the tests: 8 columns, left edge at x = -4, danger row 14 (the fixture's too).
const BoardGeometry Geometry;
constexpr float BoardLeft = -4;
constexpr int R = ToIndex(BubbleColor::Red);
constexpr int Y = ToIndex(BubbleColor::Yellow);
constexpr int G = ToIndex(BubbleColor::Green);
constexpr int B = ToIndex(BubbleColor::Blue);

// Rows drawn as in the level files: '.' empty, a letter a colour, lowercase an anchor.
BoardModel Board(const std::vector<std::string>& rows) { return ModelOf(rows, 24 - static_cast<int>(rows.size()), 14); }

ShapeModel Horizontal(int left, int right) { return {{{-0.5f, 0}, {0.5f, 0}}, {left, right}}; }
ShapeModel Vertical(int top, int bottom) { return {{{0, 0.5f}, {0, -0.5f}}, {top, bottom}}; }
// World x of the launcher that puts a two-wide piece's left cell on column c.
float HorizontalAt(int column) { return BoardLeft + static_cast<float>(column) + 1; }
float VerticalAt(int column) { return BoardLeft + static_cast<float>(column) + 0.5f; }

struct ShotCase {
    const char* name;
    std::vector<std::string> rows;
    ShapeModel shape;
    float launcherX;
    std::vector<Engine::Vector2Int> cells;
    int popped;
    int fallen;
    bool loses;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class ShotTest : public testing::TestWithParam<ShotCase> {};

TEST_P(ShotTest, LandsAndResolvesAsTheBoardDoes) {
    const ShotCase& c = GetParam();
    const ShotOutcome out = SimulateShot(Board(c.rows), c.shape, GoalNeeds(7, 0), Geometry, c.launcherX);
    ASSERT_TRUE(out.Valid);
    EXPECT_EQ(out.Cells, c.cells);
    EXPECT_EQ(out.Popped, c.popped);
    EXPECT_EQ(out.Fallen, c.fallen);
    EXPECT_EQ(out.Loses, c.loses);
}

// The landing the bot foresees, made on the board in the scene: the scene leaves the board the
// bot's model leaves, and removes as many bubbles.
TEST_P(ShotTest, TheSceneResolvesTheLandingAsTheModelDoes) {
    const ShotCase& c = GetParam();
    const ShotOutcome out = SimulateShot(Board(c.rows), c.shape, GoalNeeds(7, 0), Geometry, c.launcherX);
    ASSERT_TRUE(out.Valid);
    std::vector<LandingCell> landing;
    for (size_t i = 0; i < out.Cells.size(); ++i)
        landing.push_back(
            {out.Cells[i].x, out.Cells[i].y, static_cast<BubbleColor>(c.shape.Colors[i]), out.Cells[i].y == 0});
    const int rows = static_cast<int>(c.rows.size()) + 2;

    BoardModel model = Board(c.rows);
    const LandingResult result = model.Land(ModelLanding(landing));

    SceneFixture f;
    f.Board()._dropDelay = {0, 0};
    f.Board()._distanceDelay = {0, 0};
    f.SetupLayout(c.rows);
    Engine::LogCapture log;
    f.Land(landing);
    f.Seconds(1);
    int sceneRemoved = 0;
    for (const std::string& line : log.Lines())
        if (line.rfind("DestroyBubbles x", 0) == 0) sceneRemoved = std::stoi(line.substr(16));

    EXPECT_EQ(f.BoardRows(rows), RowsOf(model, rows));
    EXPECT_EQ(sceneRemoved, out.Popped);
    EXPECT_EQ(static_cast<int>(result.Removed.size()), out.Popped);
    EXPECT_EQ(f.Board().IsGameOver(), out.Loses);
}

std::vector<std::string> TallColumn() {
    // Column 0 filled down to row 12 in alternating colours, so nothing there ever matches.
    std::vector<std::string> rows{"bbbbbbbb"};
    for (int row = 1; row <= 12; ++row) rows.push_back(row % 2 ? "R......." : "Y.......");
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Shots, ShotTest,
    testing::Values(
        // Each cell stops under the lowest bubble of its own column.
        ShotCase{"UnderTheLowestBubble",
                 {"bbbbbbbb", "..R.....", "..Y....."},
                 Horizontal(G, Y),
                 HorizontalAt(2),
                 {{2, 3}, {3, 3}},
                 0,
                 0,
                 false},
        // A cell joining a same-coloured pair pops the three.
        ShotCase{
            "GroupOfThree", {"bbbbbbbb", "RR......"}, Horizontal(R, Y), HorizontalAt(2), {{2, 1}, {3, 1}}, 3, 0, false},
        // A filled row pops whatever its colours.
        ShotCase{"FullRow", {"bbbbbbbb", "RYRYRY.."}, Horizontal(G, G), HorizontalAt(6), {{6, 1}, {7, 1}}, 8, 0, false},
        // What hung only from popped bubbles falls.
        ShotCase{"LooseBubblesFall",
                 {"bbbbbbbb", "..RR....", "..GG...."},
                 Vertical(R, Y),
                 VerticalAt(4),
                 {{4, 1}, {4, 2}},
                 3,
                 3,
                 false},
        // Nothing pops and a cell lies past the danger line: lost.
        ShotCase{"PastTheDangerLine", TallColumn(), Vertical(G, G), VerticalAt(0), {{0, 13}, {0, 14}}, 0, 0, true},
        // The same place loses nothing when the landing pops.
        ShotCase{"PopsPastTheDangerLine", TallColumn(), Vertical(Y, Y), VerticalAt(0), {{0, 13}, {0, 14}}, 3, 0, false},
        // An empty column: the piece rises to the ceiling, and anchors there.
        ShotCase{"EmptyColumn", {"bbbbbb.."}, Vertical(R, Y), VerticalAt(7), {{7, 0}, {7, 1}}, 0, 0, false},
        // Filling the top row pops it, and all that hung from it falls.
        ShotCase{"TopRow", {"bbbbbbb."}, Vertical(R, Y), VerticalAt(7), {{7, 0}, {7, 1}}, 8, 1, false}),
    [](const testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

TEST(BotPlanner, ShotsOffTheColumnsAreRefused) {
    const BoardModel board = Board({"bbbbbbbb"});
    EXPECT_FALSE(SimulateShot(board, Horizontal(R, R), GoalNeeds(7, 0), Geometry, HorizontalAt(2) + 0.5f).Valid);
    EXPECT_FALSE(SimulateShot(board, Horizontal(R, R), GoalNeeds(7, 0), Geometry, HorizontalAt(7)).Valid);
}

TEST(BotPlanner, BestShotPrefersAMatchAndWhatTheGoalsNeed) {
    // Red pops on the right, yellow on the left; the goals want yellow.
    const BoardModel board = Board({"bbbbbbbb", "YY....RR", "YY....RR"});
    const ShotOutcome any = BestShot(board, Vertical(R, R), GoalNeeds(7, 0), Geometry, {-3.5f, 3.5f});
    EXPECT_GE(any.Popped, 3);
    EXPECT_GE(any.LauncherX, 1.5f); // beside or under the reds

    GoalNeeds yellow(7, 0);
    yellow[static_cast<size_t>(Y)] = 10;
    const ShotOutcome wanted = BestShot(Board({"bbbbbbbb", "YY....RR", "YY....RR"}),
                                        ShapeModel{{{0, 0.5f}, {0, -0.5f}}, {Y, Y}}, yellow, Geometry, {-3.5f, 3.5f});
    EXPECT_EQ(wanted.Useful, wanted.Popped);
    EXPECT_LE(wanted.LauncherX, -1.5f); // beside or under the yellows
}

TEST(BotPlanner, BestShotKeepsOffTheDangerLine) {
    // Every column but the last is nearly full; only the last keeps the level alive.
    std::vector<std::string> rows{"bbbbbbbb"};
    for (int row = 1; row <= 12; ++row) rows.push_back(row % 2 ? "RYRYRYR." : "YRYRYRY.");
    const ShotOutcome best = BestShot(Board(rows), Vertical(G, B), GoalNeeds(7, 0), Geometry, {-3.5f, 3.5f});
    EXPECT_FALSE(best.Loses);
    EXPECT_FLOAT_EQ(best.LauncherX, VerticalAt(7));
}

TEST(BotPlanner, AQuarterTurnRightGoesClockwise) {
    const ShapeModel turned = Horizontal(R, Y).Turned(1);
    ASSERT_EQ(turned.Offsets.size(), 2u);
    // The left cell goes to the top, the right cell to the bottom.
    EXPECT_NEAR(turned.Offsets[0].x, 0, 1e-6);
    EXPECT_NEAR(turned.Offsets[0].y, 0.5f, 1e-6);
    EXPECT_NEAR(turned.Offsets[1].y, -0.5f, 1e-6);
    const ShapeModel back = turned.Turned(3);
    EXPECT_NEAR(back.Offsets[0].x, -0.5f, 1e-6);
}

} // namespace
