/*
 * Holds a table of landing cases and the converters that run them. Each case gives the board
 * before, the cells that land, the number removed and the board after, all as text rows with one
 * character per cell and row 0 first. ModelOf turns such rows into a BoardModel and ModelLanding
 * turns the landing cells into the model's own bubbles. RowsOf writes a model back as text, so a
 * result can be compared with the expected rows.
 */
#include "tests/support/BoardCases.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/flow/LevelLoader.h"

// GoogleTest finds this overload through the argument's type, so a failing parameterized case
// shows its name instead of raw bytes.
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

// The number in a case counts bubbles removed by groups and full rows, not those that fall
// afterwards: NoAnchorDropsEverything expects 3 for its blues, although two yellows and a green
// vanish too. A bubble in both a row and a group counts once.
const std::vector<LandingCase>& ResolutionLandings() {
    using C = BubbleColor;
    static const std::vector<LandingCase> cases{
        {"FourInALine", {"bbbbbbbb", "RR......"}, {{2, 1, C::Red}, {3, 1, C::Red}}, 4, {"bbbbbbbb", "........"}},
        {"NoGroupNoRow", {"bbbbbbbb", "RR......"}, {{2, 1, C::Yellow}}, 0, {"bbbbbbbb", "RRY....."}},
        {"TwoColoursTwoGroups",
         {"bbbbbbbb", "RR..GG.."},
         {{2, 1, C::Red}, {3, 1, C::Green}},
         6,
         {"bbbbbbbb", "........"}},
        {"TwoPairsMakeNoGroup",
         {"bbbbbbbb", "R......G"},
         {{1, 1, C::Red}, {6, 1, C::Green}},
         0,
         {"bbbbbbbb", "RR....GG"}},
        {"GroupsJoinAcrossSidesOnly",
         {"bbbbbbbb", "RR......", "..R....."},
         {{3, 2, C::Red}},
         0,
         {"bbbbbbbb", "RR......", "..RR...."}},
        {"FullRowWithoutGroup", {"bbbbbbbb", "RGYRGYR."}, {{7, 1, C::Yellow}}, 8, {"bbbbbbbb", "........"}},
        {"SevenInARowIsNotALine", {"bbbbbbbb", "RGYRGY.."}, {{6, 1, C::Pink}}, 0, {"bbbbbbbb", "RGYRGYP."}},
        {"RowAndGroupTogether",
         {"bbbbbbbb", "RGYRGYP.", ".......P"},
         {{7, 1, C::Pink}},
         9,
         {"bbbbbbbb", "........", "........"}},
        {"DropsThroughRemovedOnlyKeepsOtherColours",
         {"b......b", "RR.....Y", "G......P"},
         {{2, 1, C::Red}},
         3,
         {"b......b", ".......Y", ".......P"}},
        {"NoAnchorDropsEverything", {"BB.YY...", "G......."}, {{2, 0, C::Blue}}, 3, {"........", "........"}},
        {"NoneBubblesGroupWithEachOther",
         {"bbbbbbbb", "........"},
         {{0, 1, C::None}, {1, 1, C::None}, {2, 1, C::None}},
         3,
         {"bbbbbbbb", "........"}},
        {"NothingRemovedRunsNoFallingCheck",
         {"RR......", "G......."},
         {{2, 0, C::Yellow}},
         0,
         {"RRY.....", "G......."}},
        // The yellow completes row 1 and lists it, the red included; the red then joins the reds
        // above and below it, which are not in the row.
        {"ARowAndAGroupShareABubble",
         {"bbbbbbrb", "YGYG.B.C", "......R."},
         {{4, 1, C::Yellow}, {6, 1, C::Red}},
         10,
         {"bbbbbb.b", "........", "........"}},
        // The pink completes row 1 first; the red below the row's red then searches its group
        // through bubbles not yet listed only: with the anchor beside it, two, too few.
        {"AListedRowCutsALaterGroup",
         {"bbbbbbbb", "GYGRGYG.", "....r..."},
         {{7, 1, C::Pink}, {3, 2, C::Red}},
         8,
         {"bbbbbbbb", "........", "...Rr..."}},
    };
    return cases;
}

// The first row sets the width, and an empty list gives 8 columns. The extra rows are added below
// the text and stay empty, leaving room for bubbles to land.
BoardModel ModelOf(const Rows& rows, int extraRows, int dangerRow) {
    const int columns = rows.empty() ? 8 : static_cast<int>(rows.front().size());
    BoardModel model(columns, static_cast<int>(rows.size()) + extraRows, dangerRow);
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    // No anchor is required, because some cases start from boards that have none.
    const Vantorel::LevelMap::LayoutRules rules{.Columns = columns, .MaxRows = 64, .RequireAnchor = false};
    const auto layout = Vantorel::LevelMap::ParseLayout(text, "board rows", rules);
    // An empty board is no layout, but a fine board.
    if (!layout) {
        // This depends on the wording of the parser's message: if "no bubbles" changes, empty
        // boards start failing tests. Other faults are reported without stopping, and the caller
        // gets an empty model.
        if (layout.Error().Fault.find("no bubbles") == std::string::npos) ADD_FAILURE() << layout.Error().Message();
        return model;
    }
    for (const auto& cell : layout.Value().Cells) model.Set(cell.Column, cell.Row, ToIndex(cell.Color), cell.Sticky);
    return model;
}

// The result has exactly count rows; those beyond the model stay dots.
Rows RowsOf(const BoardModel& model, int count) {
    Rows rows(static_cast<size_t>(count), std::string(static_cast<size_t>(model.Columns), '.'));
    for (int row = 0; row < count && row < model.Rows; ++row)
        for (int column = 0; column < model.Columns; ++column) {
            const int color = model.At(column, row);
            if (color == BoardModel::Empty) continue;
            // Cells are stored row by row: with 8 columns, column 2 of row 1 is at index 10.
            const bool sticky = model.Sticky[static_cast<size_t>(row * model.Columns + column)];
            char c = Vantorel::LevelMap::LayoutCharacter(static_cast<BubbleColor>(color), sticky);
            if (color == ToIndex(BubbleColor::None)) c = sticky ? 'n' : 'N';
            rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = c;
        }
    return rows;
}

// Keeps the order of the cells, since some cases depend on which bubble is resolved first.
std::vector<BoardBubble> ModelLanding(const std::vector<LandingCell>& cells) {
    std::vector<BoardBubble> landing;
    for (const LandingCell& cell : cells)
        landing.push_back({{cell.Column, cell.Row}, ToIndex(cell.Color), cell.Sticky});
    return landing;
}
