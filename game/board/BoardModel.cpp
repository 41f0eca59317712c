/*
 * Holds the board as two parallel grids, colour and stickiness, and works out in place what a
 * landing does to it. Land writes the new bubbles, lists same-coloured groups and full rows,
 * clears them if enough cells were listed, then clears what no longer hangs from a sticky bubble.
 * The group search and the hanging search share one flood fill, Spread, and differ in the test a
 * cell must pass to join.
 */
#include "game/board/BoardModel.h"

#include <algorithm>
#include <utility>

BoardModel::BoardModel(int columns, int rows, int dangerRow)
    : Columns(columns),
      Rows(rows),
      DangerRow(dangerRow),
      Colors(static_cast<size_t>(columns * rows), Empty),
      Sticky(static_cast<size_t>(columns * rows), false) {}

void BoardModel::Set(int column, int row, int color, bool sticky) {
    if (!Inside(column, row)) return;
    Colors[Index({column, row})] = color;
    Sticky[Index({column, row})] = sticky;
}

void BoardModel::Clear(BoardCell cell) {
    Colors[Index(cell)] = Empty;
    Sticky[Index(cell)] = false;
}

int BoardModel::LowestRow(int column) const {
    for (int row = Rows - 1; row >= 0; --row)
        if (At(column, row) != Empty) return row;
    return -1;
}

int BoardModel::LowestRow() const {
    int lowest = -1;
    for (int c = 0; c < Columns; ++c) lowest = std::max(lowest, LowestRow(c));
    return lowest;
}

int BoardModel::Neighbors(BoardCell cell, BoardCell (&out)[4]) const {
    // The board's directions: left, right, up (towards row 0), down.
    const BoardCell all[4] = {{cell.Column - 1, cell.Row},
                              {cell.Column + 1, cell.Row},
                              {cell.Column, cell.Row - 1},
                              {cell.Column, cell.Row + 1}};
    int count = 0;
    for (const BoardCell& n : all)
        if (Inside(n)) out[count++] = n;
    return count;
}

// Depth-first fill from the cells in open, which the caller must already have marked in reached. A
// neighbour is marked before it is pushed, so it is pushed at most once and the loop ends; reach
// is called for new cells, not for the starting ones.
template <class Joins, class Reach>
void BoardModel::Spread(std::vector<BoardCell> open, std::vector<bool>& reached, Joins joins, Reach reach) const {
    while (!open.empty()) {
        const BoardCell cell = open.back();
        open.pop_back();
        BoardCell next[4];
        const int count = Neighbors(cell, next);
        for (int i = 0; i < count; ++i) {
            const size_t index = Index(next[i]);
            if (reached[index] || !joins(index)) continue;
            reached[index] = true;
            reach(next[i]);
            open.push_back(next[i]);
        }
    }
}

// Spreads from start even if it was listed before, but appends only cells not listed yet. Start
// must hold a bubble: from an empty cell the fill would gather the connected empty ones.
void BoardModel::ListGroup(BoardCell start, std::vector<bool>& listed, std::vector<BoardCell>& list) const {
    const int color = At(start);
    if (!listed[Index(start)]) {
        listed[Index(start)] = true;
        list.push_back(start);
    }
    Spread(
        {start}, listed, [&](size_t index) { return Colors[index] == color; },
        [&](BoardCell cell) { list.push_back(cell); });
}

std::vector<BoardCell> BoardModel::Group(BoardCell start) const {
    std::vector<bool> listed(Colors.size(), false);
    std::vector<BoardCell> group;
    ListGroup(start, listed, group);
    return group;
}

// A sticky bubble holds itself and whatever connects to it, so on a board without sticky bubbles
// every bubble comes back as loose.
std::vector<BoardCell> BoardModel::Unanchored() const {
    std::vector<bool> held(Colors.size(), false);
    std::vector<BoardCell> anchors;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const size_t index = Index({column, row});
            if (Colors[index] != Empty && Sticky[index]) {
                held[index] = true;
                anchors.push_back({column, row});
            }
        }
    // Any colour holds: a chain of bubbles of any colours joins a bubble to its anchor.
    Spread(
        std::move(anchors), held, [&](size_t index) { return Colors[index] != Empty; }, [](BoardCell) {});
    std::vector<BoardCell> loose;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const size_t index = Index({column, row});
            if (Colors[index] != Empty && !held[index]) loose.push_back({column, row});
        }
    return loose;
}

bool BoardModel::RowFull(int row) const {
    for (int column = 0; column < Columns; ++column)
        if (At(column, row) == Empty) return false;
    return true;
}

LandingResult BoardModel::Land(const std::vector<BoardBubble>& landing, int sequenceSize) {
    std::vector<BoardCell> placed;
    // All bubbles are placed before the first search, so that those landing side by side count
    // towards each other's groups.
    for (const BoardBubble& bubble : landing) {
        if (!Inside(bubble.Cell)) continue;
        Set(bubble.Cell.Column, bubble.Cell.Row, bubble.Color, bubble.Sticky);
        placed.push_back(bubble.Cell);
    }

    std::vector<bool> listed(Colors.size(), false);
    std::vector<BoardCell> list;
    const size_t least = static_cast<size_t>(std::max(sequenceSize, 0));
    for (const BoardCell& cell : placed) {
        const size_t start = list.size();
        // An earlier new bubble's full row may have listed this one: it still counts toward its
        // own group, and the group is searched through the bubbles not listed yet.
        const bool wasListed = listed[Index(cell)];
        ListGroup(cell, listed, list);
        // With sequenceSize 3, a cell listed earlier that adds two neighbours gives 2 + 1 = 3 and
        // keeps them; with one neighbour it gives 2, and that neighbour is unmarked so later
        // searches can list it.
        if (list.size() - start + (wasListed ? 1 : 0) < least) {
            for (size_t i = start; i < list.size(); ++i) listed[Index(list[i])] = false;
            list.resize(start);
        }
        // Checked even when the group was too small: a full row is listed whatever its colours.
        if (RowFull(cell.Row))
            for (int column = 0; column < Columns; ++column)
                if (!listed[Index({column, cell.Row})]) {
                    listed[Index({column, cell.Row})] = true;
                    list.push_back({column, cell.Row});
                }
    }

    LandingResult result;
    if (list.size() >= least) {
        for (const BoardCell& cell : list) {
            result.Removed.push_back({cell, At(cell), Sticky[Index(cell)]});
            Clear(cell);
        }
        // The listed cells must be empty by now, because Unanchored reads the board to find what
        // they no longer hold up.
        for (const BoardCell& cell : Unanchored()) {
            result.Fallen.push_back({cell, At(cell), Sticky[Index(cell)]});
            Clear(cell);
        }
    } else {
        // Only the new bubbles are tested, and only when nothing was removed: with DangerRow 14,
        // one resting in row 13 does not lose.
        for (const BoardCell& cell : placed)
            if (cell.Row >= DangerRow) result.Loses = true;
    }
    return result;
}
