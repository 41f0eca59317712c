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

private:
    Vector2 _cellSize{1, 1};
};

} // namespace Engine
