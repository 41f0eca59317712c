#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

/// A grid of rectangular cells in its node's plane (x right, y up), placed, turned and scaled by
/// its node. Cell (0, 0) has its lower-left corner at the node's position; a cell contains its
/// lower and left edges. With the default unit cells and an unturned node at a whole-number
/// position, cell centres lie on half-integer coordinates.
class Grid : public Behaviour<Grid> {
public:
    Grid() = default;
    /// A grid of cells cellSize wide and high (node units).
    explicit Grid(Vector2 cellSize) : _cellSize(cellSize) {}

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 cellSize) { _cellSize = cellSize; }

    /// The cell that contains a world position (its depth is ignored).
    Vector2Int WorldToCell(const Vector3& world) const;
    /// The world position of a cell's lower-left corner, in the grid's plane.
    Vector3 CellToWorld(Vector2Int cell) const;
    /// The world position of a cell's centre, in the grid's plane.
    Vector3 GetCellCenterWorld(Vector2Int cell) const;

    /// The cell that contains a point of a grid's own plane (cells cellSize wide and high, cell
    /// (0, 0) with its lower-left corner at the origin, lower and left edges inside).
    static Vector2Int LocalCell(Vector2 local, Vector2 cellSize);
    /// The centre of a cell in a grid's own plane.
    static Vector2 LocalCellCenter(Vector2Int cell, Vector2 cellSize);

private:
    Vector2 _cellSize{1, 1};
};

} // namespace Engine
