#pragma once
#include "engine/core/Math.h"

/// A cell of the board: column 0 is the leftmost, row 0 the layout's top row, rows grow
/// downwards.
struct BoardCell {
    int Column = 0;
    int Row = 0;
    bool operator==(const BoardCell&) const = default;
};

/// Where the board stands in the world. Cells are one unit wide with half-integer centres;
/// the board is `LineSize` columns centred on x = 0 and hangs from its top row.
struct BoardGeometry {
    /// Board width in cells.
    int LineSize = 8;
    /// World y of the centre of a layout's top row; the limit lies just above it.
    float TopRowY = 8.5f;
    /// The danger line (world y): a landing that removes nothing below it loses the level.
    float DangerLineY = -4.5f;
    /// World y of the kill zone's top edge: falling bubbles that reach it go.
    float KillZoneY = -13;
    /// World y of the highest point a piece waiting in the launcher can reach (the tallest
    /// piece, four cells, turned upright). A bubble reaching below it touches that piece.
    float LauncherTopY = -6.5f;

    /// World x of the left edge of a board lineSize cells wide centred on x = 0.
    static float LeftEdge(int lineSize) { return -static_cast<float>(lineSize) * 0.5f; }
    /// World x of the centre of a column of a board lineSize cells wide.
    static float ColumnCenter(int lineSize, int column) {
        return LeftEdge(lineSize) + 0.5f + static_cast<float>(column);
    }

    /// World x of the board's left edge.
    float LeftEdge() const { return LeftEdge(LineSize); }
    /// World x of a column's centre, and world y of a row's centre.
    float ColumnX(int column) const { return ColumnCenter(LineSize, column); }
    float RowY(int row) const { return TopRowY - static_cast<float>(row); }
    /// World centre of a cell (z 0).
    Engine::Vector3 CellCenter(BoardCell cell) const;
    /// The cell that contains a world point (outside the board too: columns below 0 or from
    /// `LineSize` on, rows above the top row are negative).
    BoardCell CellOf(const Engine::Vector3& point) const;
    /// The column whose centre lies within tolerance of world x, or -1 (off the columns or
    /// between two of them).
    int ColumnNear(float x, float tolerance) const;
    /// The first row whose cells lie below the danger line: a landing that removes nothing
    /// and leaves a bubble in it or further down loses the level.
    int DangerRow() const;
    /// The most rows a layout may have: rows above the danger line whose cells stay clear of
    /// the piece waiting in the launcher.
    int MaxLayoutRows() const;
};
