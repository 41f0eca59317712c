#pragma once
// The walk of a canvas's tree shared by the layout pass, hit testing and drawing. Internal to the UI.
#include "engine/core/Node.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

namespace Engine::UiWalk {

/// One active node of a canvas as the walk sees it.
struct NodeView {
    Node* node = nullptr;
    RectTransform* rect = nullptr;
    /// The parent's rectangle and this node's, each in its own space (from its pivot).
    Rect parentRect;
    Rect localRect;
    /// This node's space to canvas space.
    Affine2 toCanvas;
    /// The live canvas groups from the canvas down to this node, combined.
    CanvasGroup::Combined group;
    Outline* outline = nullptr;
    GridLayoutGroup* grid = nullptr;
    bool mask = false;
    static constexpr int MaxGraphics = 4;
    int graphicCount = 0;
    Graphic* graphics[MaxGraphics] = {};
};

/// Reads node's components once: its rectangle and its live graphics, group, outline, mask and grid.
inline void Scan(Node& node, NodeView& view) {
    for (int i = 0; i < node.ComponentCount(); ++i) {
        auto* ui = UiComponent::From(node.ComponentAt(i));
        if (!ui) continue;
        UiKind kind = ui->Kind();
        if (kind == UiKind::Rect) {
            if (!view.rect) view.rect = static_cast<RectTransform*>(ui);
            continue;
        }
        if (!ui->IsActiveAndEnabled()) continue;
        switch (kind) {
        case UiKind::Graphic:
            if (view.graphicCount < NodeView::MaxGraphics)
                view.graphics[view.graphicCount++] = static_cast<Graphic*>(ui);
            break;
        case UiKind::Group: view.group = static_cast<CanvasGroup*>(ui)->Apply(view.group); break;
        case UiKind::Outline:
            if (!view.outline) view.outline = static_cast<Outline*>(ui);
            break;
        case UiKind::Mask: view.mask = true; break;
        case UiKind::Layout:
            if (!view.grid) view.grid = static_cast<GridLayoutGroup*>(ui);
            break;
        default: break;
        }
    }
}

// The visitor has `bool Enter(NodeView&)` (false: skip what lies under the node) and
// `void Leave(const NodeView&)` (called after the children of a node that was entered).
template <class Visitor>
void WalkChildren(Node& node, const NodeView& parent, Visitor& visitor) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        NodeView view;
        view.node = &child;
        view.group = parent.group;
        view.parentRect = parent.localRect;
        Scan(child, view);
        Vector3 lp = child.LocalPosition();
        Vector2 local = view.rect ? view.rect->LocalPositionIn(parent.localRect) : Vector2{lp.x, lp.y};
        view.localRect = view.rect ? view.rect->RectIn(parent.localRect) : Rect{};
        view.toCanvas = parent.toCanvas * Affine2::FromPlacement(local, child.LocalRotation(), child.LocalScale());
        if (!visitor.Enter(view)) continue;
        WalkChildren(child, view, visitor);
        visitor.Leave(view);
    }
}

/// Walks a root canvas's tree in drawing order: the canvas node, then depth first, parents before
/// their children, children in sibling order; inactive subtrees are skipped.
template <class Visitor>
void WalkCanvas(Canvas& canvas, Visitor& visitor) {
    NodeView root;
    root.node = &canvas.GetNode();
    Scan(*root.node, root);
    root.localRect = canvas.CanvasRect();
    root.parentRect = root.localRect;
    if (!visitor.Enter(root)) return;
    WalkChildren(*root.node, root, visitor);
    visitor.Leave(root);
}

} // namespace Engine::UiWalk
