/*
 * Lays out a grid in two steps: ShapeFor turns the child count, constraint and rectangle into
 * cells per line and a block of columns and rows, then ApplyLayout aligns that block and drives
 * each child into its cell. CellCount and RequiredSize use the first step without moving anything.
 * The setters only store a value and ask for a later pass, while Rebuild places the children at
 * once.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Looks at the child's own active flag, not its ancestors'; a child being destroyed gives up its
// cell before it is gone.
bool InLayout(const Node& child) { return child.ActiveSelf() && !child.IsDestroying(); }

// Fractions of the free space before the block of cells: x from the left, y from the top.
Vector2 AlignmentFractions(ChildAlignment a) {
    // Relies on ChildAlignment listing three columns per row: LowerCenter is 7, so 7 % 3 = 1 gives
    // x 0.5 and 7 / 3 = 2 gives y 1.
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

int CeilDiv(int n, int d) { return d <= 0 ? n : (n + d - 1) / d; }

} // namespace

void GridLayoutGroup::SetPadding(const RectPadding& padding) {
    _padding = padding;
    MarkForRebuild();
}
void GridLayoutGroup::SetCellSize(Vector2 size) {
    _cellSize = size;
    MarkForRebuild();
}
void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    _spacing = spacing;
    MarkForRebuild();
}
void GridLayoutGroup::SetStartCorner(GridCorner corner) {
    _startCorner = corner;
    MarkForRebuild();
}
void GridLayoutGroup::SetStartAxis(GridAxis axis) {
    _startAxis = axis;
    MarkForRebuild();
}
void GridLayoutGroup::SetChildAlignment(Engine::ChildAlignment alignment) {
    _childAlignment = alignment;
    MarkForRebuild();
}
void GridLayoutGroup::SetConstraint(GridConstraint constraint) {
    _constraint = constraint;
    MarkForRebuild();
}
void GridLayoutGroup::SetConstraintCount(int count) {
    _constraintCount = std::max(1, count);
    MarkForRebuild();
}

void GridLayoutGroup::MarkForRebuild() { MarkChanged(); }

// Has to pick the same children as ApplyLayout, or CellCount would describe another grid than the
// one placed.
int GridLayoutGroup::ChildrenInLayout() const {
    int n = 0;
    const Node& node = GetNode();
    for (int i = 0; i < node.ChildCount(); ++i)
        if (InLayout(*node.Child(i)) && node.Child(i)->GetComponent<RectTransform>()) ++n;
    return n;
}

GridLayoutGroup::Shape GridLayoutGroup::ShapeFor(int n, const Rect& rect) const {
    int x = 1, y = 1;
    if (_constraint == GridConstraint::FixedColumnCount) {
        x = _constraintCount;
        y = CeilDiv(n, x);
    } else if (_constraint == GridConstraint::FixedRowCount) {
        y = _constraintCount;
        x = CeilDiv(n, y);
    } else {
        // As many cells as fit; the small allowance keeps an exact fit from losing a cell to rounding.
        auto fit = [](float space, float cell, float gap) {
            // A row of k cells has k - 1 gaps, so one gap is added to the space: 320 units with
            // cells of 100 and gaps of 10 give 330 / 110 = 3.
            float step = cell + gap;
            if (step <= 0) return 1 << 20;
            return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step)));
        };
        x = fit(rect.width - static_cast<float>(_padding.Left + _padding.Right), _cellSize.x, _spacing.x);
        y = fit(rect.height - static_cast<float>(_padding.Top + _padding.Bottom), _cellSize.y, _spacing.y);
    }
    Shape shape;
    shape.perMain = std::max(1, _startAxis == GridAxis::Horizontal ? x : y);
    // Lines the children do not reach are not counted: 5 children filling rows under a fixed row
    // count of 4 get 2 per row, so 3 rows are in use. Without children the result is still one
    // cell.
    int lines = std::max(1, CeilDiv(n, shape.perMain));
    int all = std::max(1, n);
    if (_startAxis == GridAxis::Horizontal)
        shape.cells = {std::clamp(x, 1, all), std::clamp(y, 1, lines)};
    else
        shape.cells = {std::clamp(x, 1, lines), std::clamp(y, 1, all)};
    return shape;
}

Vector2Int GridLayoutGroup::CellCount() const {
    auto* rect = GetNode().GetComponent<RectTransform>();
    return ShapeFor(ChildrenInLayout(), rect ? rect->GetRect() : Rect{}).cells;
}

Vector2 GridLayoutGroup::RequiredSize() const {
    Vector2Int c = CellCount();
    return {c.x * _cellSize.x + (c.x - 1) * _spacing.x + _padding.Left + _padding.Right,
            c.y * _cellSize.y + (c.y - 1) * _spacing.y + _padding.Top + _padding.Bottom};
}

void GridLayoutGroup::Rebuild() {
    if (auto* rect = GetNode().GetComponent<RectTransform>()) ApplyLayout(rect->GetRect());
}

void GridLayoutGroup::ApplyLayout(const Rect& rect) {
    Node& node = GetNode();
    std::vector<RectTransform*> children;
    children.reserve(static_cast<size_t>(node.ChildCount()));
    for (int i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (!InLayout(*child)) continue;
        if (auto* r = child->GetComponent<RectTransform>()) children.push_back(r);
    }
    int n = static_cast<int>(children.size());
    if (n == 0) return;

    Shape shape = ShapeFor(n, rect);
    Vector2Int count = shape.cells;
    int perMain = shape.perMain;

    Vector2 required{count.x * _cellSize.x + (count.x - 1) * _spacing.x,
                     count.y * _cellSize.y + (count.y - 1) * _spacing.y};
    Vector2 align = AlignmentFractions(_childAlignment);
    // Width 500, padding 10 on each side and a centred block of 320 start at 10 + (480 - 320) *
    // 0.5 = 90. A block wider than the room makes the free space negative, so when centred it
    // sticks out on both sides.
    float startX = _padding.Left + (rect.width - (_padding.Left + _padding.Right) - required.x) * align.x;
    float startY = _padding.Top + (rect.height - (_padding.Top + _padding.Bottom) - required.y) * align.y;
    bool fromRight = _startCorner == GridCorner::UpperRight || _startCorner == GridCorner::LowerRight;
    bool fromBottom = _startCorner == GridCorner::LowerLeft || _startCorner == GridCorner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int column = _startAxis == GridAxis::Horizontal ? i % perMain : i / perMain;
        int row = _startAxis == GridAxis::Horizontal ? i / perMain : i % perMain;
        // Mirrors inside the block, so with 3 columns the first cell lands in column 2; where the
        // block sits is left to the alignment.
        if (fromRight) column = count.x - 1 - column;
        if (fromBottom) row = count.y - 1 - row;
        // The cell's top-left corner, measured right and down from the rectangle's top-left corner.
        float left = startX + (_cellSize.x + _spacing.x) * column;
        float top = startY + (_cellSize.y + _spacing.y) * row;
        RectTransform* child = children[static_cast<size_t>(i)];
        Vector2 pivot = child->Pivot();
        // Anchored y grows upwards but top grows downwards, hence the minus, and pivot y counts
        // from the bottom. A 100 by 100 cell at left 110, top 0 with a centred pivot gives (160,
        // -50).
        Vector2 anchored{left + _cellSize.x * pivot.x, -(top + _cellSize.y * (1 - pivot.y))};
        child->SetDriven({0, 1}, {0, 1}, anchored, _cellSize, rect);
    }
}

} // namespace Engine
