#pragma once
#include <vector>

#include "game/board/BoardGeometry.h"

/// A bubble of the board model: its cell, its colour value (a `BubbleColor` value) and whether
/// it is an anchor.
struct BoardBubble {
    BoardCell Cell;
    int Color = -1;
    bool Sticky = false;
};

/// What a landing did to the board model.
struct LandingResult {
    /// The removal list in the board's order: the groups the new bubbles completed and the full
    /// rows through them, each bubble once. Empty when the landing removed nothing.
    std::vector<BoardBubble> Removed;
    /// The bubbles the removal cut off from every anchor, row by row from the top.
    std::vector<BoardBubble> Fallen;
    /// Nothing was removed and a new bubble lies in the danger row or below it: the level is lost.
    bool Loses = false;
};

/// The board as plain data: a grid of cells, row 0 the top row, each empty or holding a bubble
/// of a colour, anchor or not, with the board's rules (groups of a colour, full rows, bubbles
/// held by no anchor, the resolution of a landing). No scene: the level loader checks layouts
/// with it and the bot looks ahead with it. The board controller keeps its own searches over
/// the scene; the model resolves a landing as the controller does (same groups, same rows, same
/// falls).
class BoardModel {
public:
    /// The colour value of an empty cell.
    static constexpr int Empty = -1;

    int Columns = 8;
    int Rows = 24;
    /// The first row a new bubble loses in when its landing removes nothing
    /// (`BoardGeometry::DangerRow`).
    int DangerRow = 14;
    /// Colour value per cell (row-major), `Empty` for none.
    std::vector<int> Colors;
    /// Anchor flag per cell.
    std::vector<bool> Sticky;

    BoardModel(int columns, int rows, int dangerRow);

    bool Inside(int column, int row) const { return column >= 0 && column < Columns && row >= 0 && row < Rows; }
    bool Inside(BoardCell cell) const { return Inside(cell.Column, cell.Row); }
    /// The colour value in a cell inside the board, `Empty` for none.
    int At(int column, int row) const { return Colors[Index({column, row})]; }
    int At(BoardCell cell) const { return Colors[Index(cell)]; }
    /// Puts a bubble in a cell; a cell outside the board is ignored.
    void Set(int column, int row, int color, bool sticky);
    /// Empties a cell inside the board.
    void Clear(BoardCell cell);
    /// The lowest occupied row of a column (the one a piece flying up meets), or -1 when empty.
    int LowestRow(int column) const;
    /// The lowest occupied row of the board, or -1 when empty.
    int LowestRow() const;

    /// The bubbles of start's colour joined to it across cell sides (never across a corner),
    /// start first. start must hold a bubble.
    std::vector<BoardCell> Group(BoardCell start) const;
    /// Every bubble that no chain of side-adjacent bubbles, of any colours, joins to an anchor,
    /// row by row from the top, left to right.
    std::vector<BoardCell> Unanchored() const;
    /// Whether every column of row holds a bubble.
    bool RowFull(int row) const;

    /// Puts the landing's new bubbles on the board (in their order; cells outside the board are
    /// left out) and resolves the landing as the board controller does: for each new bubble,
    /// its group of its colour (through bubbles not yet listed) is listed when it holds at least
    /// sequenceSize bubbles, then its row when the row is full. When the list holds at least
    /// sequenceSize bubbles they are removed and every bubble no anchor holds falls; otherwise
    /// nothing goes and a new bubble in the danger row or below loses the level.
    LandingResult Land(const std::vector<BoardBubble>& landing, int sequenceSize = 3);

private:
    size_t Index(BoardCell cell) const { return static_cast<size_t>(cell.Row * Columns + cell.Column); }
    /// The neighbours of a cell inside the board, in the board's order: left, right, up, down.
    int Neighbors(BoardCell cell, BoardCell (&out)[4]) const;
    /// Spreads from the cells of open across cell sides to every cell that reached does not
    /// hold yet and joins (its index) accepts, marking it in reached and handing it to reach.
    template <class Joins, class Reach>
    void Spread(std::vector<BoardCell> open, std::vector<bool>& reached, Joins joins, Reach reach) const;
    /// Lists (in listed) the bubbles of start's colour joined to start through cells not yet
    /// listed, start included, and appends those newly listed to list.
    void ListGroup(BoardCell start, std::vector<bool>& listed, std::vector<BoardCell>& list) const;
};
