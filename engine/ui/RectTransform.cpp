/*
 * Turns anchors, pivot, size offset and anchored position into a rectangle and a local node
 * position, and keeps node and values in step. Sizes are not cached: GetRect asks for the parent's
 * rectangle, which asks its own parent, until a root canvas or a node without a rectangle ends the
 * chain. _syncedLocal holds the x and y last agreed with the node, so a difference reveals a move
 * made through Node, which SyncPosition converts into a new anchored position. The anchor, pivot
 * and size setters absorb such a move before changing their value, then call Resync to place the
 * node and its descendants.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {

Vector2 Xy(const Vector3& v) { return {v.x, v.y}; }

// The point of the parent's rectangle the anchors and the pivot agree on.
Vector2 ReferencePoint(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // With a parent from x = -200, width 400, anchors 0.25 to 0.75 span -100 to 100; pivot 0 gives
    // -100, pivot 0.5 gives 0. Equal anchors make the pivot irrelevant here.
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

// The rectangle and the canvas of a node, found without a dynamic_cast per component: the
// rectangles of the parents are looked up on every placement.
RectTransform* RectOn(const Node& node) { return static_cast<RectTransform*>(UiComponent::FindOn(node, UiKind::Rect)); }
Canvas* CanvasOn(const Node& node) { return static_cast<Canvas*>(UiComponent::FindOn(node, UiKind::Canvas)); }

} // namespace

Rect RectTransform::ParentRect() const {
    Node* parent = GetNode().Parent();
    if (!parent) return {};
    if (auto* rect = RectOn(*parent)) return rect->GetRect();
    return {};
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    // The anchors' share of the parent plus the offset: a parent 400 wide, anchors 0 to 1 and an
    // offset of -20 give 380, and pivot 0.5 then puts the left edge at -190.
    Vector2 size{(_anchorMax.x - _anchorMin.x) * parentRect.width + _sizeDelta.x,
                 (_anchorMax.y - _anchorMin.y) * parentRect.height + _sizeDelta.y};
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRect() const {
    // A root canvas supplies its own rectangle, so the anchors and size offset on its node are not
    // consulted. This also ends the recursion through ParentRect.
    if (auto* canvas = CanvasOn(GetNode()); canvas && canvas->IsRootCanvas()) return canvas->CanvasRect();
    return RectIn(ParentRect());
}

bool RectTransform::MovedFromOutside() const {
    // Until the first placement _syncedLocal holds nothing to compare with, so the stored anchored
    // position counts and the node's present place does not.
    if (!_placed) return false;
    Vector3 local = GetNode().LocalPosition();
    // Exact comparison works because _syncedLocal is a copy of the written floats. A change in z
    // alone is not a move for the layout.
    return local.x != _syncedLocal.x || local.y != _syncedLocal.y;
}

Vector2 RectTransform::EffectiveAnchored(const Rect& parentRect) const {
    if (!MovedFromOutside()) return _anchoredPosition;
    // The inverse of LocalPositionIn: with the reference point at x = 50, a node moved to 80 has
    // an anchored x of 30.
    return Xy(GetNode().LocalPosition()) - ReferencePoint(parentRect, _anchorMin, _anchorMax, _pivot);
}

Vector2 RectTransform::LocalPositionIn(const Rect& parentRect) const {
    // A move not yet absorbed wins, so callers see the node where it was put even before
    // SyncPosition has run.
    if (MovedFromOutside()) return Xy(GetNode().LocalPosition());
    return ReferencePoint(parentRect, _anchorMin, _anchorMax, _pivot) + _anchoredPosition;
}

Vector2 RectTransform::AnchoredPosition() const { return EffectiveAnchored(ParentRect()); }

void RectTransform::WriteLocal(Vector2 local) {
    Node& node = GetNode();
    Vector3 current = node.LocalPosition();
    // The rectangle and the node agree after this write: it is no news for the layout pass.
    if (current.x != local.x || current.y != local.y) node.SetLocalPositionLaidOut({local.x, local.y, current.z});
    // Recorded even when the node already stood there, since this baseline is what
    // MovedFromOutside compares against. The node's z is passed through unchanged.
    _syncedLocal = local;
    _placed = true;
}

void RectTransform::SyncPosition(const Rect& parentRect) {
    // Must come before WriteLocal, which would overwrite the moved position and reset the
    // baseline.
    if (MovedFromOutside()) _anchoredPosition = EffectiveAnchored(parentRect);
    WriteLocal(ReferencePoint(parentRect, _anchorMin, _anchorMax, _pivot) + _anchoredPosition);
}

void RectTransform::SyncChildren(Node& node, const Rect& rect) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        // A child without a rectangle ends the descent on its branch, as its own children would
        // find a zero parent rectangle whatever changed above.
        if (auto* r = RectOn(*child)) {
            Rect parentRect = rect;
            r->SyncPosition(parentRect);
            SyncChildren(*child, r->RectIn(parentRect));
        }
    }
}

bool RectTransform::DrivenByCanvas() const {
    auto* canvas = CanvasOn(GetNode());
    return canvas && canvas->IsRootCanvas();
}

void RectTransform::Resync() {
    MarkChanged();
    if (auto* canvas = CanvasOn(GetNode()); canvas && canvas->IsRootCanvas()) {
        canvas->ApplyPlacement();
        SyncChildren(GetNode(), canvas->CanvasRect());
        return;
    }
    // Take the node's own move first, against the parent as it is now, then re-place the children:
    // their reference points move with this rectangle's size and pivot.
    Rect parent = ParentRect();
    SyncPosition(parent);
    SyncChildren(GetNode(), GetRect());
}

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, _anchorMax); }
void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(_anchorMin, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Rect parent = ParentRect();
    // Read with the old anchors, because the same local position means a different offset under
    // the new ones.
    _anchoredPosition = EffectiveAnchored(parent);
    _placed = true;
    _anchorMin = min;
    _anchorMax = max;
    // Takes the present position as the baseline, so Resync does not mistake it for an outside
    // move and undo the anchor change. The offset stays and the node moves: in a parent spanning
    // -200 to 200, offset 10 with anchors going from 0.5 to 0 takes x from 10 to -190.
    _syncedLocal = Xy(GetNode().LocalPosition());
    Resync();
}

void RectTransform::SetPivot(Vector2 pivot) {
    Rect parent = ParentRect();
    // As in SetAnchors, the offset is read under the old pivot before the new one is stored.
    _anchoredPosition = EffectiveAnchored(parent);
    _pivot = pivot;
    _syncedLocal = Xy(GetNode().LocalPosition());
    _placed = true;
    Resync();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    _anchoredPosition = position;
    // For a root canvas the value is only stored, since the canvas places that node.
    if (DrivenByCanvas()) return;
    Rect parent = ParentRect();
    WriteLocal(ReferencePoint(parent, _anchorMin, _anchorMax, _pivot) + _anchoredPosition);
    // The node is in place and its children keep theirs (they hang from its size, not from its
    // position): only a grid above, which places this node itself, has to look again.
    if (Node* above = GetNode().Parent(); above && UiComponent::FindOn(*above, UiKind::Layout)) MarkChanged();
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    if (sizeDelta == _sizeDelta) return;
    Rect parent = ParentRect();
    _anchoredPosition = EffectiveAnchored(parent);
    _sizeDelta = sizeDelta;
    _syncedLocal = Xy(GetNode().LocalPosition());
    _placed = true;
    Resync();
}

void RectTransform::SetSize(Vector2 size) {
    Rect parent = ParentRect();
    // In a parent 400 wide with anchors 0.25 to 0.75, a size of 300 becomes an offset of 300 - 200
    // = 100.
    SetSizeDelta({size.x - (_anchorMax.x - _anchorMin.x) * parent.width,
                  size.y - (_anchorMax.y - _anchorMin.y) * parent.height});
}

void RectTransform::FillParent() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    _anchoredPosition = {0, 0};
    _placed = false; // the anchored position wins over wherever the node is
    Resync();
}

void RectTransform::SetDriven(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
                              const Rect& parentRect) {
    bool resized = anchorMin != _anchorMin || anchorMax != _anchorMax || sizeDelta != _sizeDelta;
    // Repeated layout passes with unchanged values end here without MarkChanged. A node moved from
    // outside fails the test and is put back below, as the driving values win over its move.
    if (!resized && anchoredPosition == _anchoredPosition && !MovedFromOutside() && _placed) {
        // Already in place unless the parent moved the reference point.
        WriteLocal(ReferencePoint(parentRect, _anchorMin, _anchorMax, _pivot) + _anchoredPosition);
        return;
    }
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _sizeDelta = sizeDelta;
    _anchoredPosition = anchoredPosition;
    WriteLocal(ReferencePoint(parentRect, _anchorMin, _anchorMax, _pivot) + _anchoredPosition);
    // Children depend on this rectangle's size and pivot, so a mere change of position leaves
    // their local positions valid.
    if (resized) SyncChildren(GetNode(), RectIn(parentRect));
    MarkChanged();
}

void RectTransform::SetParentKeepWorld(Node* parent) {
    GetNode().SetParent(parent, true);
    // Keeping the world placement gives the node a new local position, which for a placed node is
    // read as an outside move and converted against the new parent's rectangle.
    SyncPosition(ParentRect());
    MarkChanged();
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (Node* n = &GetNode(); n; n = n->Parent())
        if (auto* c = CanvasOn(*n)) found = c;
    // The walk continues to the top instead of stopping at the first hit, so nested canvases yield
    // the outermost one.
    return found;
}

Affine2 RectTransform::LocalToCanvas() const {
    // Compose from this node up to the root canvas; each step needs the parent's rectangle.
    Affine2 m;
    const Node* node = &GetNode();
    while (node) {
        auto* canvas = CanvasOn(*node);
        // The root canvas's own placement is left out, which keeps the result in canvas units.
        // With no root canvas the walk runs to the topmost node.
        if (canvas && canvas->IsRootCanvas()) break;
        Node* parent = node->Parent();
        Vector2 position{node->LocalPosition().x, node->LocalPosition().y};
        if (auto* rect = RectOn(*node)) {
            Rect parentRect{};
            if (parent)
                if (auto* pr = RectOn(*parent)) parentRect = pr->GetRect();
            position = rect->LocalPositionIn(parentRect);
        }
        // Parents multiply from the left, so a point passes through this node's placement first
        // and the outermost one last.
        m = Affine2::FromPlacement(position, node->LocalRotation(), node->LocalScale()) * m;
        node = parent;
    }
    return m;
}

Vector2 RectTransform::CanvasPosition() const { return LocalToCanvas().Apply({0, 0}); }

Vector2 RectTransform::ScreenPosition() const {
    Canvas* canvas = RootCanvas();
    Vector2 p = CanvasPosition();
    return canvas ? canvas->CanvasToScreen(p) : p;
}

Rect RectTransform::ScreenRect() const {
    Canvas* canvas = RootCanvas();
    Affine2 m = LocalToCanvas();
    Rect r = GetRect();
    // All four corners are needed because rotation can make any of them the extreme: a 100 by 100
    // square turned 45 degrees has bounds about 141 wide.
    Vector2 corners[4] = {r.Min(), {r.x, r.YMax()}, r.Max(), {r.XMax(), r.y}};
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vector2 c : corners) {
        Vector2 p = m.Apply(c);
        if (canvas) p = canvas->CanvasToScreen(p);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    const Node& node = GetNode();
    return {node.TransformPoint({r.x, r.y, 0}), node.TransformPoint({r.x, r.YMax(), 0}),
            node.TransformPoint({r.XMax(), r.YMax(), 0}), node.TransformPoint({r.XMax(), r.y, 0})};
}

} // namespace Engine
