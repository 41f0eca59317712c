/*
 * Launch runs a one-time sequence that waits for the ragdoll's swap and then throws it, while
 * RagdollDepth rewrites the renderers' sorting orders each frame from the orders it recorded in
 * Awake.
 */
#include "app/scene/RagdollStage.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "game/presentation/Ragdoll.h"

void RagdollThrow::Launch() {
    if (_ragdoll && !_thrown) StartSequence(SwapAndThrow());
}

Engine::Sequence RagdollThrow::SwapAndThrow() {
    // Set before the wait, so a Launch during the swap starts no second throw.
    _thrown = true;
    co_await _ragdoll->Activate();
    Engine::Node& root = _ragdoll->GetNode();
    // The root's first child is taken as the pelvis, read only after the swap; a childless root
    // stands in itself.
    const Engine::Vector3 pelvis = root.ChildCount() > 0 ? root.Child(0)->Position() : root.Position();
    _ragdoll->Throw(pelvis + _from, _direction);
}

void RagdollThrow::RemapReferences(const Engine::CloneMap& map) { map.Remap(_ragdoll); }

void RagdollDepth::Awake() {
    _parts.clear();
    for (Engine::Renderer* r : GetNode().GetComponentsInChildren<Engine::Renderer>(true))
        _parts.push_back({r, r->SortingOrder(), 0});
}

void RagdollDepth::LateUpdate() {
    // A higher authored order counts as nearer: at 0.02 per step, order 3 takes 0.06 off the
    // depth.
    for (Part& part : _parts) part.depth = part.renderer->GetNode().Position().z - part.order * _orderDepth;
    std::stable_sort(_parts.begin(), _parts.end(), [](const Part& a, const Part& b) { return a.depth > b.depth; });
    int order = _baseOrder;
    for (Part& part : _parts) part.renderer->SetSortingOrder(order++);
}
