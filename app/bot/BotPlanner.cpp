#include "app/bot/BotPlanner.h"

#include <algorithm>
#include <cmath>

ShapeModel ShapeModel::Turned(int turns) const {
    ShapeModel turned = *this;
    for (int t = 0; t < ((turns % 4) + 4) % 4; ++t)
        for (Engine::Vector2& o : turned.Offsets) o = {o.y, -o.x}; // a quarter turn clockwise
    return turned;
}

namespace {

int Need(const GoalNeeds& needs, int slot) {
    return slot >= 0 && slot < static_cast<int>(needs.size()) ? needs[static_cast<size_t>(slot)] : 0;
}

} // namespace

ShotOutcome SimulateShot(const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs,
                         const BoardGeometry& geometry, float launcherX) {
    ShotOutcome out;
    out.LauncherX = launcherX;
    if (shape.Offsets.empty()) return out;

    // Columns of the cells, and rows relative to the first cell (rows grow downwards).
    std::vector<BoardCell> cells;
    const float firstDown = -shape.Offsets[0].y;
    for (const Engine::Vector2& o : shape.Offsets) {
        const int column = geometry.ColumnNear(launcherX + o.x, 0.15f);
        if (column < 0 || column >= board.Columns) return out;
        cells.push_back({column, static_cast<int>(std::lround(-o.y - firstDown))});
    }
    // The piece flies up until one cell meets the lowest bubble of its column (or the ceiling).
    int first = -1000;
    for (const BoardCell& c : cells) first = std::max(first, board.LowestRow(c.Column) + 1 - c.Row);
    std::vector<BoardBubble> landing;
    for (size_t i = 0; i < cells.size(); ++i) {
        const BoardCell at{cells[i].Column, first + cells[i].Row};
        if (!board.Inside(at)) {
            out.Valid = true;
            out.Loses = true;
            return out;
        }
        // A cell that reaches the ceiling anchors there.
        landing.push_back({at, shape.Colors[i], at.Row == 0});
        out.Cells.push_back({at.Column, at.Row});
    }
    out.Valid = true;

    BoardModel after = board;
    const LandingResult landed = after.Land(landing);
    int lowestNew = 0;
    for (const BoardBubble& b : landing) lowestNew = std::max(lowestNew, b.Cell.Row);
    if (!landed.Removed.empty()) {
        // The goals count the removed bubbles in reading order, top row first.
        std::vector<BoardBubble> removed = landed.Removed;
        std::sort(removed.begin(), removed.end(), [](const BoardBubble& a, const BoardBubble& b) {
            return a.Cell.Row != b.Cell.Row ? a.Cell.Row < b.Cell.Row : a.Cell.Column < b.Cell.Column;
        });
        GoalNeeds left = needs;
        for (const BoardBubble& b : removed) {
            bool useful = false;
            if (Need(left, b.Color) > 0) {
                --left[static_cast<size_t>(b.Color)];
                useful = true;
            }
            if (Need(left, 0) > 0) {
                --left[0];
                useful = true;
            }
            if (useful) ++out.Useful;
        }
        out.Popped = static_cast<int>(landed.Removed.size());
        out.Fallen = static_cast<int>(landed.Fallen.size());
    } else {
        out.Loses = landed.Loses;
    }
    out.LowestRow = after.LowestRow();

    // Popping is good, popping what the goals need is better; bubbles left hanging low are
    // dangerous, and so is a piece landing far down without popping anything.
    double score = 10.0 * out.Popped + 14.0 * out.Useful + 7.0 * out.Fallen;
    if (out.Popped < 3) {
        // Same-coloured neighbours now are matches later.
        for (const BoardBubble& b : landing) {
            const BoardCell next[4] = {{b.Cell.Column - 1, b.Cell.Row},
                                       {b.Cell.Column + 1, b.Cell.Row},
                                       {b.Cell.Column, b.Cell.Row - 1},
                                       {b.Cell.Column, b.Cell.Row + 1}};
            for (BoardCell n : next)
                if (after.Inside(n) && after.At(n) == b.Color) score += 2.5;
        }
        score -= 1.2 * lowestNew;
    }
    const int margin = board.DangerRow - 1 - out.LowestRow;
    if (margin < 3) score -= 18.0 * (3 - margin);
    if (out.Loses) score -= 1e6;
    out.Score = score;
    return out;
}

ShotOutcome BestShot(const BoardModel& board, const ShapeModel& shape, const GoalNeeds& needs,
                     const BoardGeometry& geometry, Engine::Vector2 launcherRange) {
    ShotOutcome best;
    if (shape.Offsets.empty()) return best;
    float minX = 0, maxX = 0;
    for (const Engine::Vector2& o : shape.Offsets) {
        minX = std::min(minX, o.x);
        maxX = std::max(maxX, o.x);
    }
    const float low = launcherRange.x - minX, high = launcherRange.y - maxX;
    for (int column = 0; column < board.Columns; ++column) {
        // Put the first cell on this column; the others follow.
        const float x = geometry.ColumnX(column) - shape.Offsets[0].x;
        if (x < low - 1e-3f || x > high + 1e-3f) continue;
        const ShotOutcome outcome = SimulateShot(board, shape, needs, geometry, x);
        if (outcome.Valid && outcome.Score > best.Score) best = outcome;
    }
    return best;
}
