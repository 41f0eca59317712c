#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

class Canvas;
class Node;

/// The rectangle of a UI element, laid out against its parent's rectangle.
///
/// Anchors (anchorMin, anchorMax) are fractions of the parent's rectangle; the element's corners sit
/// at those anchor points plus the size offset (`SizeDelta`), so with equal anchors the size offset
/// is the size, and with anchors (0, 0)-(1, 1) it is how much bigger than the parent the element is.
/// The pivot (fractions of the element's own size) is the point that the anchored position places:
/// the pivot sits at the anchors' reference point (the anchors' rectangle at the pivot's fractions)
/// plus `AnchoredPosition`. All these are canvas units (reference pixels under a `CanvasScaler`).
///
/// The node's local position is kept equal to the pivot relative to the parent's pivot, in the
/// parent's canvas units, so Node placement works for UI elements: on a screen-space overlay canvas
/// a UI node's world `Node::Position` is the pivot in screen pixels with the origin at the bottom
/// left (the pointer's space); on a screen-space camera canvas it is the pivot on the canvas plane
/// in world units. Moving the node through Node (SetPosition, SetParent keeping world placement,
/// Instantiate at a position) moves the anchored position with it; a change of the parent's size
/// moves the node so the anchored position stays.
class RectTransform : public Behaviour<RectTransform, UiComponent> {
public:
    UiKind Kind() const override { return UiKind::Rect; }
    /// The canvas layout places this node: its moves (and its children's) are the layout's news.
    bool TracksLayout() const override { return true; }

    /// Anchors as fractions of the parent's rectangle, (0, 0) its bottom left, (1, 1) its top right.
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    /// The pivot as fractions of this rectangle, (0.5, 0.5) its centre.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    /// The pivot's offset from the anchors' reference point, canvas units.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// The size offset: the size minus the anchors' span of the parent, canvas units.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);

    /// This rectangle in its own space, measured from the pivot: x = -pivot.x * width and so on.
    Rect GetRect() const;
    /// The size, canvas units.
    Vector2 Size() const { return GetRect().Size(); }
    /// Sets the size keeping the anchors (the size offset absorbs the difference).
    void SetSize(Vector2 size);
    /// Stretches over the whole parent: anchors (0, 0)-(1, 1), no size offset, no anchored offset.
    void FillParent();
    /// Moves the node under parent keeping its world placement; the anchored position follows.
    void SetParentKeepWorld(Node* parent);

    /// The root canvas this element is drawn on, or nullptr.
    Canvas* RootCanvas() const;
    /// From this element's space (the space of `GetRect`) to its root canvas's space (canvas units,
    /// origin at the canvas centre).
    Affine2 LocalToCanvas() const;
    /// The pivot in canvas units from the canvas centre (a camera canvas's anchored positions).
    Vector2 CanvasPosition() const;
    /// The pivot in screen pixels, origin bottom left.
    Vector2 ScreenPosition() const;
    /// The bounds of this rectangle in screen pixels, origin bottom left.
    Rect ScreenRect() const;
    /// The corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;

    // Used by the canvas walks, the layout groups and the canvas itself.

    /// This rectangle given the parent's (in the parent's space, from its pivot).
    Rect RectIn(const Rect& parentRect) const;
    /// The local position the pivot should have given the parent's rectangle.
    Vector2 LocalPositionIn(const Rect& parentRect) const;
    /// Writes the node's local position from the anchored position (or takes the anchored position
    /// from a node that was moved from outside), given the parent's rectangle.
    void SyncPosition(const Rect& parentRect);
    /// Sets anchors, size offset and anchored position at once, as a layout group does, writing
    /// only what changed.
    void SetDriven(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
                   const Rect& parentRect);
    /// The parent node's rectangle (a zero rectangle at the origin when the parent has none).
    Rect ParentRect() const;

private:
    friend class Canvas;
    // The anchored position as a node moved from outside implies it.
    Vector2 EffectiveAnchored(const Rect& parentRect) const;
    bool MovedFromOutside() const;
    void WriteLocal(Vector2 local);
    // Brings the node's position and those under it in line after a change of this rectangle.
    void Resync();
    // Whether this is the rectangle of a root canvas, which the canvas places itself.
    bool DrivenByCanvas() const;
    static void SyncChildren(Node& node, const Rect& rect);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};
    // The node's local x, y as last written; a different value means the node was moved from outside.
    Vector2 _syncedLocal;
    bool _placed = false;
};

} // namespace Engine
