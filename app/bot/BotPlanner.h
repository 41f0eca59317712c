#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "game/board/BoardGeometry.h"
#include "game/board/BoardModel.h"

/// A piece: each cell's offset from the piece's centre (world units, x right, y up) and colour.
struct ShapeModel {
    std::vector<Engine::Vector2> Offsets;
    std::vector<int> Colors;
    /// The same piece turned a quarter clockwise `turns` times (the rotate-right booster).
    ShapeModel Turned(int turns) const;
};

/// What one shot would do.
struct ShotOutcome {
    bool Valid = false;
    /// World x of the launcher (the piece's centre) for the shot.
    float LauncherX = 0;
    int Popped = 0;
    int Fallen = 0;
    /// Popped bubbles that count toward a goal not yet reached.
    int Useful = 0;
    /// The landing pops nothing and leaves a bubble past the danger line: the level is lost.
    bool Loses = false;
    /// The lowest occupied row after the shot.
    int LowestRow = -1;
    /// Where the piece's cells land (column, row), in cell order.
    std::vector<Engine::Vector2Int> Cells;
    double Score = -1e9;
};

/// Per colour slot, how many more bubbles the goals need (slot 0: of any colour).
using GoalNeeds = std::vector<int>;

/// The best shot of shape on board: every column the launcher can put it in, simulated.
/// geometry places the board's columns in the world; launcherRange is the launcher's allowed x
/// range before the shape's extent is taken off (the cells' centres stay inside it).
ShotOutcome BestShot(const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs,
                     const BoardGeometry& geometry, Engine::Vector2 launcherRange);

/// One shot of shape with its centre at launcherX, simulated (Valid false when it cannot be fired
/// there with its cells on the columns).
ShotOutcome SimulateShot(const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs,
                         const BoardGeometry& geometry, float launcherX);
