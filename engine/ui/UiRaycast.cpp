// Hit testing of the UI: which raycast targets lie under a screen point.
#include <algorithm>

#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalk.h"

namespace Engine {

namespace {

struct RaycastVisitor {
    Vector2 point; // canvas space
    Canvas* canvas = nullptr;
    std::vector<UiHit>* out = nullptr;

    bool Enter(UiWalk::NodeView& view) {
        if (view.graphicCount == 0 && !view.mask) return true;
        Vector2 local = view.toCanvas.Inverse().Apply(point);
        bool inside = view.localRect.Contains(local);
        if (inside && view.group.blocksRaycasts)
            for (int i = 0; i < view.graphicCount; ++i)
                if (view.graphics[i]->RaycastTarget()) out->push_back({view.node, view.graphics[i], canvas});
        // A mask hides everything under it outside its rectangle, for hits as for drawing.
        return inside || !view.mask;
    }
    void Leave(const UiWalk::NodeView&) {}
};

} // namespace

void UiSystem::RaycastAll(Vector2 screenPoint, std::vector<UiHit>& out) {
    out.clear();
    UpdateLayout(false);
    std::vector<UiHit> hits;
    // Topmost canvas first: the last by sorting order is drawn last.
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->IsRootCanvas()) continue;
        hits.clear();
        RaycastVisitor visitor{canvas->ScreenToCanvas(screenPoint), canvas, &hits};
        UiWalk::WalkCanvas(*canvas, visitor);
        // Within a canvas the walk is in drawing order, so the topmost are last.
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
}

UiHit UiSystem::Raycast(Vector2 screenPoint) {
    std::vector<UiHit> hits;
    RaycastAll(screenPoint, hits);
    return hits.empty() ? UiHit{} : hits.front();
}

} // namespace Engine
