#pragma once
#include <vector>

#include "engine/core/Math.h"

/// The bot's picture of the board: a grid of cells, row 0 the top row, and the rule of the
/// board it plays (groups of three, full rows, anchors, the danger line) to look ahead one shot.
/// Plain data, no scene: the bot fills it from what the screen shows.
struct BoardModel {
    static constexpr int Empty = -1;
    int Columns = 8;
    int Rows = 24;
    /// The first row a new bubble loses in when its landing pops nothing.
    int DangerRow = 14;
    /// Colour value per cell (row-major), `Empty` for none.
    std::vector<int> Colors;
    /// Anchor flag per cell.
    std::vector<bool> Sticky;

    BoardModel(int columns, int rows, int dangerRow);
    int At(int column, int row) const { return Colors[static_cast<size_t>(row * Columns + column)]; }
    void Set(int column, int row, int color, bool sticky);
    bool Inside(int column, int row) const { return column >= 0 && column < Columns && row >= 0 && row < Rows; }
    /// The lowest occupied row of a column (the one a piece flying up meets), or -1 when empty.
    int LowestRow(int column) const;
    /// The lowest occupied row of the board, or -1 when empty.
    int LowestRow() const;
};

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
/// boardLeft is the world x of the board's left edge; launcherRange the launcher's allowed x
/// range before the shape's extent is taken off (the cells' centres stay inside it).
ShotOutcome BestShot(const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs, float boardLeft,
                     Engine::Vector2 launcherRange);

/// One shot of shape with its centre at launcherX, simulated (Valid false when it cannot be fired
/// there with its cells on the columns).
ShotOutcome SimulateShot(const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs, float boardLeft,
                         float launcherX);
