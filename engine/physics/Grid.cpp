/*
 * Converts between world positions and integer cells by way of the node's local space, where cells
 * are plain rectangles. The static functions work in that plane; the others add the node's
 * transform and _cellSize.
 */
#include "engine/physics/Grid.h"

#include <cmath>

#include "engine/core/Node.h"

namespace Engine {

namespace {
// A zero cell size would put everything in one cell at infinity; such a grid maps to cell 0.
float SafeDiv(float a, float b) { return std::fabs(b) < 1e-9f ? 0.0f : a / b; }
} // namespace

Vector2Int Grid::LocalCell(Vector2 local, Vector2 cellSize) {
    // Floor rather than truncation keeps the cells on both sides of the origin apart: with width
    // 1, x = -0.25 gives cell -1 and x = 0.25 gives cell 0.
    return {Mathf::FloorToInt(SafeDiv(local.x, cellSize.x)), Mathf::FloorToInt(SafeDiv(local.y, cellSize.y))};
}

Vector2 Grid::LocalCellCenter(Vector2Int cell, Vector2 cellSize) {
    return {(static_cast<float>(cell.x) + 0.5f) * cellSize.x, (static_cast<float>(cell.y) + 0.5f) * cellSize.y};
}

Vector2Int Grid::WorldToCell(const Vector3& world) const {
    const Vector3 local = GetNode().InverseTransformPoint(world);
    return LocalCell({local.x, local.y}, _cellSize);
}

Vector3 Grid::CellToWorld(Vector2Int cell) const {
    return GetNode().TransformPoint(
        {static_cast<float>(cell.x) * _cellSize.x, static_cast<float>(cell.y) * _cellSize.y, 0});
}

Vector3 Grid::GetCellCenterWorld(Vector2Int cell) const {
    const Vector2 centre = LocalCellCenter(cell, _cellSize);
    return GetNode().TransformPoint({centre.x, centre.y, 0});
}

} // namespace Engine
