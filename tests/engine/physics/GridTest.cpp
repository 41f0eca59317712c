// The board grid: world positions to cells and cells to world centres.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Grid.h"

using namespace Engine;

namespace {

// One table row: the grid's node is moved to gridAt, world is turned into cell, and center is the
// world centre expected back for that cell.
struct CellCase {
    const char* what;
    Vector3 gridAt;
    Vector3 world;
    Vector2Int cell;
    Vector3 center;
};

TEST(GridTest, WorldPositionsMapToCellsAndCellsToTheirCentres) {
    const CellCase cases[] = {
        {"slightly off a centre", {0, 0, 0}, {1.2f, 3.9f, 0}, {1, 3}, {1.5f, 3.5f, 0}},
        {"negative coordinates round down", {0, 0, 0}, {-0.2f, -1.0f, 0}, {-1, -1}, {-0.5f, -0.5f, 0}},
        {"a cell holds its lower and left edges", {0, 0, 0}, {2, 5, 0}, {2, 5}, {2.5f, 5.5f, 0}},
        {"depth is ignored", {0, 0, 0}, {0.5f, 0.5f, -7}, {0, 0}, {0.5f, 0.5f, 0}},
        {"a grid placed at the board's left edge", {-4, 0, 0}, {-3.7f, 0.2f, 0}, {0, 0}, {-3.5f, 0.5f, 0}},
        {"a grid half a cell up", {0, 0.5f, 0}, {0.3f, 0.4f, 0}, {0, -1}, {0.5f, 0, 0}},
    };
    Scene scene("Grid");
    scene.Build();
    Node& node = scene.CreateNode("Grid");
    Grid* grid = node.AddComponent<Grid>();
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One grid serves every row, so the node has to move before either conversion. In the last
        // row y gives 0.4 - 0.5 = -0.1, which rounds down to -1, and that cell's centre is 0.5 -
        // 0.5 = 0.
        node.SetPosition(c.gridAt);
        Vector2Int cell = grid->WorldToCell(c.world);
        EXPECT_EQ(cell, c.cell);
        EXPECT_EQ(grid->GetCellCenterWorld(cell), c.center);
        EXPECT_EQ(grid->WorldToCell(grid->GetCellCenterWorld(cell)), cell) << "a centre lies in its own cell";
    }
}

TEST(GridTest, CellSizeAndTheNodesScaleSetTheCells) {
    Scene scene("Grid");
    scene.Build();
    Node& node = scene.CreateNode("Grid");
    Grid* grid = node.AddComponent<Grid>(Vector2{2, 1});
    // With cells 2 wide, 3.9 / 2 = 1.95 still falls in column 1.
    EXPECT_EQ(grid->WorldToCell({3.9f, 0.5f, 0}), (Vector2Int{1, 0}));
    EXPECT_EQ(grid->CellToWorld({1, 2}), Vector3(2, 2, 0));
    // Half a cell is added on each axis before scaling: (1 + 0.5) * 2 = 3 and (2 + 0.5) * 1 = 2.5.
    EXPECT_EQ(grid->GetCellCenterWorld({1, 2}), Vector3(3, 2.5f, 0));
    // The scale changes after the grid was created, so the conversion has to use the node's
    // current scale: (3, 2.5) becomes (1.5, 1.25).
    node.SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(grid->GetCellCenterWorld({1, 2}), Vector3(1.5f, 1.25f, 0));
}

} // namespace
