/*
 * Looks one shot ahead on a plain copy of the board. BestShot tries the piece once per column and
 * keeps the highest score; SimulateShot lands it, collects matches and full rows, clears them,
 * drops what lost its anchor and rates the result. Rows grow downwards while world y grows
 * upwards, so vertical offsets change sign on the way in. The caller's board is never changed,
 * which lets every candidate start from the same position.
 */
#include "app/scene/BotPlanner.h"

#include <algorithm>
#include <cmath>

BoardModel::BoardModel(int columns, int rows, int dangerRow)
    : Columns(columns),
      Rows(rows),
      DangerRow(dangerRow),
      Colors(static_cast<size_t>(columns * rows), Empty),
      Sticky(static_cast<size_t>(columns * rows), false) {}

void BoardModel::Set(int column, int row, int color, bool sticky) {
    // Cells off the grid are silently ignored, whereas At does no check and needs a position that
    // is Inside.
    if (!Inside(column, row)) return;
    Colors[static_cast<size_t>(row * Columns + column)] = color;
    Sticky[static_cast<size_t>(row * Columns + column)] = sticky;
}

int BoardModel::LowestRow(int column) const {
    // Searches from the bottom up, so gaps above the lowest bubble do not matter. The -1 of an
    // empty column makes "one below" come out as row 0, the ceiling row.
    for (int row = Rows - 1; row >= 0; --row)
        if (At(column, row) != Empty) return row;
    return -1;
}

int BoardModel::LowestRow() const {
    int lowest = -1;
    for (int c = 0; c < Columns; ++c) lowest = std::max(lowest, LowestRow(c));
    return lowest;
}

ShapeModel ShapeModel::Turned(int turns) const {
    ShapeModel turned = *this;
    // Brings any count into 0 to 3, negatives included: -1 gives 3 turns and 5 gives 1. Colours
    // stay put because they are matched to offsets by index.
    for (int t = 0; t < ((turns % 4) + 4) % 4; ++t)
        for (Engine::Vector2& o : turned.Offsets) o = {o.y, -o.x}; // a quarter turn clockwise
    return turned;
}

namespace {

struct Cell {
    int column, row;
};

// The cells joined to start across sides whose colour is start's, start included.
std::vector<Cell> Group(const BoardModel& board, Cell start) {
    const int color = board.At(start.column, start.row);
    std::vector<Cell> group{start};
    std::vector<bool> seen(board.Colors.size(), false);
    seen[static_cast<size_t>(start.row * board.Columns + start.column)] = true;
    // The vector is both result and work queue. It grows while being walked, hence the index and
    // the copied cell, since push_back may move the elements.
    for (size_t i = 0; i < group.size(); ++i) {
        const Cell c = group[i];
        const Cell next[4] = {{c.column - 1, c.row}, {c.column + 1, c.row}, {c.column, c.row - 1}, {c.column, c.row + 1}};
        for (Cell n : next) {
            if (!board.Inside(n.column, n.row)) continue;
            const size_t index = static_cast<size_t>(n.row * board.Columns + n.column);
            if (seen[index] || board.Colors[index] != color) continue;
            seen[index] = true;
            group.push_back(n);
        }
    }
    return group;
}

// Removes every bubble no chain of bubbles joins to an anchor; returns how many went.
int DropLoose(BoardModel& board) {
    // Spreads from the anchors through neighbours of whatever colour; bubbles not reached are then
    // removed.
    std::vector<bool> held(board.Colors.size(), false);
    std::vector<Cell> open;
    for (int row = 0; row < board.Rows; ++row)
        for (int column = 0; column < board.Columns; ++column) {
            const size_t index = static_cast<size_t>(row * board.Columns + column);
            if (board.Colors[index] != BoardModel::Empty && board.Sticky[index]) {
                held[index] = true;
                open.push_back({column, row});
            }
        }
    while (!open.empty()) {
        const Cell c = open.back();
        open.pop_back();
        const Cell next[4] = {{c.column - 1, c.row}, {c.column + 1, c.row}, {c.column, c.row - 1}, {c.column, c.row + 1}};
        for (Cell n : next) {
            if (!board.Inside(n.column, n.row)) continue;
            const size_t index = static_cast<size_t>(n.row * board.Columns + n.column);
            if (held[index] || board.Colors[index] == BoardModel::Empty) continue;
            held[index] = true;
            open.push_back(n);
        }
    }
    int fallen = 0;
    for (size_t i = 0; i < board.Colors.size(); ++i)
        if (board.Colors[i] != BoardModel::Empty && !held[i]) {
            board.Colors[i] = BoardModel::Empty;
            board.Sticky[i] = false;
            ++fallen;
        }
    return fallen;
}

int Need(const GoalNeeds& needs, int slot) {
    // A slot beyond the list counts as no need, so a positive result also proves the index valid
    // for the decrements in SimulateShot.
    return slot >= 0 && slot < static_cast<int>(needs.size()) ? needs[static_cast<size_t>(slot)] : 0;
}

} // namespace

ShotOutcome SimulateShot(const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs, float boardLeft,
                         float launcherX) {
    ShotOutcome out;
    out.LauncherX = launcherX;
    if (shape.Offsets.empty()) return out;

    // Columns of the cells, and rows relative to the first cell (rows grow downwards).
    std::vector<Cell> cells;
    const float firstDown = -shape.Offsets[0].y;
    for (const Engine::Vector2& o : shape.Offsets) {
        // Distance in columns from the centre of column 0. With boardLeft -4, launcherX -3 and an
        // offset of -0.5 this is 0, the first column; more than 0.15 off a column centre makes the
        // shot invalid.
        const float x = launcherX + o.x - boardLeft - 0.5f;
        const int column = static_cast<int>(std::lround(x));
        if (std::fabs(x - static_cast<float>(column)) > 0.15f || column < 0 || column >= board.Columns) return out;
        cells.push_back({column, static_cast<int>(std::lround(-o.y - firstDown))});
    }
    // The piece flies up until one cell meets the lowest bubble of its column (or the ceiling).
    int first = -1000;
    // Each cell asks for the first free row under its column, converted to the first cell's row;
    // the largest wins, as that contact comes first. For an upright two-cell piece listed bottom
    // cell first, with relative rows 0 and -1, over a column filled to row 4, the requests are 5
    // and 6, so it lands in rows 6 and 5.
    for (const Cell& c : cells) first = std::max(first, board.LowestRow(c.column) + 1 - c.row);
    BoardModel after = board;
    std::vector<Cell> placed;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell at{cells[i].column, first + cells[i].row};
        // Only the bottom edge can be crossed here. The score keeps its default -1e9, so BestShot
        // never picks such a shot.
        if (!after.Inside(at.column, at.row)) {
            out.Valid = true;
            out.Loses = true;
            return out;
        }
        // A cell that reaches the ceiling anchors there.
        after.Set(at.column, at.row, shape.Colors[i], at.row == 0);
        placed.push_back(at);
        out.Cells.push_back({at.column, at.row});
    }
    out.Valid = true;

    // Groups of three or more joined to a new cell, and full rows through a new cell.
    std::vector<bool> listed(after.Colors.size(), false);
    int popped = 0;
    auto list = [&](Cell c) {
        // A bubble can be in a group and a full row at once, or be reached from several placed
        // cells; the flag makes it count once.
        const size_t index = static_cast<size_t>(c.row * after.Columns + c.column);
        if (listed[index]) return;
        listed[index] = true;
        ++popped;
    };
    for (const Cell& c : placed) {
        const std::vector<Cell> group = Group(after, c);
        if (group.size() >= 3)
            for (const Cell& g : group) list(g);
        bool full = true;
        for (int column = 0; column < after.Columns && full; ++column) full = after.At(column, c.row) != BoardModel::Empty;
        if (full)
            for (int column = 0; column < after.Columns; ++column) list({column, c.row});
    }

    int lowestNew = 0;
    for (const Cell& c : placed) lowestNew = std::max(lowestNew, c.row);
    if (popped >= 3) {
        // A working copy, so needs run out as bubbles are counted. With needs {1, 2} and three
        // bubbles of colour 1 popped, the first serves both slots, the second the colour slot and
        // the third nothing, so Useful is 2.
        GoalNeeds left = needs;
        for (size_t i = 0; i < listed.size(); ++i) {
            if (!listed[i]) continue;
            const int color = after.Colors[i];
            bool useful = false;
            if (Need(left, color) > 0) {
                --left[static_cast<size_t>(color)];
                useful = true;
            }
            if (Need(left, 0) > 0) {
                --left[0];
                useful = true;
            }
            if (useful) ++out.Useful;
            after.Colors[i] = BoardModel::Empty;
            after.Sticky[i] = false;
        }
        out.Popped = popped;
        out.Fallen = DropLoose(after);
    } else {
        out.Loses = lowestNew >= board.DangerRow;
    }
    out.LowestRow = after.LowestRow();

    // Popping is good, popping what the goals need is better; bubbles left hanging low are
    // dangerous, and so is a piece landing far down without popping anything.
    double score = 10.0 * out.Popped + 14.0 * out.Useful + 7.0 * out.Fallen;
    if (out.Popped < 3) {
        // Same-coloured neighbours now are matches later.
        for (size_t i = 0; i < placed.size(); ++i) {
            // Two equal neighbours within the piece score from both sides, 5 in total.
            const Cell c = placed[i];
            const Cell next[4] = {{c.column - 1, c.row}, {c.column + 1, c.row}, {c.column, c.row - 1}, {c.column, c.row + 1}};
            for (Cell n : next)
                if (after.Inside(n.column, n.row) && after.At(n.column, n.row) == shape.Colors[i]) score += 2.5;
        }
        score -= 1.2 * lowestNew;
    }
    // Free rows left above the danger row. With DangerRow 14 and the lowest bubble in row 12 the
    // margin is 1, which costs 36.
    const int margin = board.DangerRow - 1 - out.LowestRow;
    if (margin < 3) score -= 18.0 * (3 - margin);
    // Still far above the default -1e9, so a losing shot is returned when nothing better exists.
    if (out.Loses) score -= 1e6;
    out.Score = score;
    return out;
}

ShotOutcome BestShot(const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs, float boardLeft,
                     Engine::Vector2 launcherRange) {
    ShotOutcome best;
    if (shape.Offsets.empty()) return best;
    float minX = 0, maxX = 0;
    for (const Engine::Vector2& o : shape.Offsets) {
        minX = std::min(minX, o.x);
        maxX = std::max(maxX, o.x);
    }
    // Narrows the range by the piece's reach: -3.5 to 3.5 with offsets of -0.5 and 0.5 leaves -3
    // to 3.
    const float low = launcherRange.x - minX, high = launcherRange.y - maxX;
    for (int column = 0; column < board.Columns; ++column) {
        // Put the first cell on this column; the others follow.
        const float x = boardLeft + 0.5f + static_cast<float>(column) - shape.Offsets[0].x;
        if (x < low - 1e-3f || x > high + 1e-3f) continue;
        const ShotOutcome outcome = SimulateShot(board, shape, needs, boardLeft, x);
        // The strict comparison keeps the leftmost of equal shots; if none qualifies, the result
        // stays invalid.
        if (outcome.Valid && outcome.Score > best.Score) best = outcome;
    }
    return best;
}
