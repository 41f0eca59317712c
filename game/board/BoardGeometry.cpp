#include "game/board/BoardGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Grid.h"

// The board's cells are a grid of unit cells whose origin is the board's upper-left corner
// (row 0's upper edge lies half a unit above its centre), with rows counted downwards.
namespace {
constexpr Engine::Vector2 UnitCells{1, 1};
}

Engine::Vector3 BoardGeometry::CellCenter(BoardCell cell) const {
    const Engine::Vector2 local = Engine::Grid::LocalCellCenter({cell.Column, cell.Row}, UnitCells);
    return {LeftEdge() + local.x, TopRowY + 0.5f - local.y, 0};
}

BoardCell BoardGeometry::CellOf(const Engine::Vector3& point) const {
    const Engine::Vector2Int cell =
        Engine::Grid::LocalCell({point.x - LeftEdge(), TopRowY + 0.5f - point.y}, UnitCells);
    return {cell.x, cell.y};
}

int BoardGeometry::ColumnNear(float x, float tolerance) const {
    const float offset = x - LeftEdge() - 0.5f;
    const int column = static_cast<int>(std::lround(offset));
    if (std::fabs(offset - static_cast<float>(column)) > tolerance || column < 0 || column >= LineSize) return -1;
    return column;
}

int BoardGeometry::DangerRow() const {
    // Row r is below the line when its centre is: TopRowY - r < DangerLineY.
    return Engine::Mathf::FloorToInt(TopRowY - DangerLineY) + 1;
}

int BoardGeometry::MaxLayoutRows() const {
    // Row r's lower edge, TopRowY - r - 0.5, must not reach below the launcher's top.
    const int clearOfLauncher = Engine::Mathf::FloorToInt(TopRowY - 0.5f - LauncherTopY) + 1;
    return std::max(0, std::min(DangerRow(), clearOfLauncher));
}
