#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Node.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

namespace {

void RebuildUnder(Node& node) {
    if (!node.ActiveInHierarchy()) return;
    // Parents first: a child grid's rectangle may be a cell of its parent's grid.
    for (auto* grid : node.GetComponents<GridLayoutGroup>())
        if (grid->IsActiveAndEnabled()) grid->Rebuild();
    for (int i = 0; i < node.ChildCount(); ++i) RebuildUnder(*node.Child(i));
}

} // namespace

void LayoutRebuilder::ForceRebuild(RectTransform& rect) { RebuildUnder(rect.GetNode()); }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform&) { UiComponent::MarkChanged(); }

} // namespace Engine
