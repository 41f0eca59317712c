#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

/// Space kept free inside a layout's rectangle, canvas units (whole numbers, as authored).
struct RectPadding {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    constexpr bool operator==(const RectPadding&) const = default;
};

/// The corner the first cell sits in.
enum class GridCorner : std::uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
/// Whether cells fill rows first (Horizontal) or columns first (Vertical).
enum class GridAxis : std::uint8_t { Horizontal, Vertical };
/// How the block of cells sits inside the padded rectangle when it is smaller.
enum class ChildAlignment : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
/// How many columns or rows: as many as fit, or a fixed count.
enum class GridConstraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

/// Places the active children of its node in a grid of equal cells inside its rectangle: the
/// padding is kept free at the edges, cells of `CellSize` are `Spacing` apart, the first at
/// `StartCorner`, filling along `StartAxis`. Each child gets top-left anchors, the cell size as its
/// size offset and the anchored position of its cell (its own pivot kept).
///
/// The layout is computed by the canvas pass at the end of every frame in which something changed
/// (children added, removed, shown, hidden or reordered, a setting changed), before drawing and
/// before hit testing; `LayoutRebuilder::ForceRebuild` or `Canvas::ForceUpdateCanvases` compute it
/// at once. Children placed by a grid follow the grid: moving one by hand lasts until the next pass.
class GridLayoutGroup : public Behaviour<GridLayoutGroup, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::Layout; }

    const RectPadding& Padding() const { return _padding; }
    void SetPadding(const RectPadding& padding);
    /// Cell size, canvas units.
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size);
    /// Gap between cells, canvas units.
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing);
    GridCorner StartCorner() const { return _startCorner; }
    void SetStartCorner(GridCorner corner);
    GridAxis StartAxis() const { return _startAxis; }
    void SetStartAxis(GridAxis axis);
    Engine::ChildAlignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(Engine::ChildAlignment alignment);
    GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint constraint);
    /// The column (or row) count of a fixed constraint, at least 1.
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    /// Asks for the layout to be computed again at the next canvas pass.
    void MarkForRebuild();
    /// Places the children now, in this node's rectangle (as it is now).
    void Rebuild();
    /// Places the children in rect (this node's rectangle, from its pivot): the canvas pass.
    void ApplyLayout(const Rect& rect);
    /// Columns and rows the current children take.
    Vector2Int CellCount() const;
    /// The size the cells and the padding need, canvas units.
    Vector2 RequiredSize() const;

private:
    struct Shape {
        int perMain = 1;  // cells along the filling axis before a new row (or column) starts
        Vector2Int cells; // columns and rows in use
    };
    int ChildrenInLayout() const;
    Shape ShapeFor(int children, const Rect& rect) const;

    RectPadding _padding;
    Vector2 _cellSize{100, 100};
    Vector2 _spacing{0, 0};
    GridCorner _startCorner = GridCorner::UpperLeft;
    GridAxis _startAxis = GridAxis::Horizontal;
    Engine::ChildAlignment _childAlignment = Engine::ChildAlignment::UpperLeft;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

} // namespace Engine
