#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiWalk.h"

namespace Engine {

void UiSystem::Register(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) != _canvases.end()) return;
    _canvases.push_back(canvas);
    SortCanvases();
}

void UiSystem::Unregister(Canvas* canvas) {
    _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), canvas), _canvases.end());
}

void UiSystem::SortCanvases() {
    std::stable_sort(_canvases.begin(), _canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
}

namespace {

// Brings every node's position in line with its rectangle, top down, and lays out grids before
// their children are visited.
struct LayoutVisitor {
    bool Enter(UiWalk::NodeView& view) {
        if (view.rect && !isRoot) view.rect->SyncPosition(view.parentRect);
        isRoot = false;
        if (view.grid) view.grid->ApplyLayout(view.localRect);
        return true;
    }
    void Leave(const UiWalk::NodeView&) {}
    bool isRoot = true;
};

} // namespace

void UiSystem::UpdateLayout(bool force) {
    // Canvas placement first: a camera canvas follows its camera even when nothing else moved.
    for (Canvas* canvas : _canvases) canvas->ApplyPlacement();
    Key now{Node::LayoutEpoch(), UiComponent::Epoch()};
    if (!force && now == _laidOut) return;
    ++_layoutPasses;
    for (Canvas* canvas : _canvases) {
        if (!canvas->IsRootCanvas()) continue;
        LayoutVisitor visitor;
        UiWalk::WalkCanvas(*canvas, visitor);
    }
    // The pass's own writes are not news for the next pass.
    _laidOut = {Node::LayoutEpoch(), UiComponent::Epoch()};
}

} // namespace Engine
