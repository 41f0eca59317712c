/*
 * Turns presses and releases of the primary button into pointer events for UI nodes. Enabled
 * systems register in one shared list, whose front is the current one. A press raycasts, bubbles
 * up from the hit to find the nodes that take it, and keeps them as weak references. The matching
 * release looks them up again to send the up event and, over the same click handler, the click.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

std::vector<EventSystem*>& Live() {
    static std::vector<EventSystem*> live;
    return live;
}

template <class Handler>
bool Handles(const Node& node) {
    for (int i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        // The handler types do not derive from Component, so this is a cross-cast by run-time
        // type. A disabled handler does not count, and the event bubbles on past it.
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c)) return true;
    }
    return false;
}

// The node from start up that handles the event, or nullptr.
template <class Handler>
Node* Bubble(Node* start) {
    for (Node* n = start; n; n = n->Parent())
        if (Handles<Handler>(*n)) return n;
    return nullptr;
}

// Calls the handler on each live handling component of node; a handler may switch the others off
// or destroy the node, so each one is checked just before it is called.
template <class Handler>
void Send(Node* node, void (Component::*call)(const PointerEventData&), const PointerEventData& data) {
    if (!node) return;
    std::vector<Weak<Component>> targets;
    for (int i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c)) targets.emplace_back(c);
    }
    for (auto& t : targets)
        if (Component* c = t.Get(); c && c->IsActiveAndEnabled()) (c->*call)(data);
}

Vector2 Pointer() {
    Vector3 p = Input::MousePosition();
    return {p.x, p.y};
}

} // namespace

EventSystem* EventSystem::Current() { return Live().empty() ? nullptr : Live().front(); }

bool EventSystem::IsPointerOverUI(int) {
    EventSystem* current = Current();
    return current && current->RaycastNode(Pointer()) != nullptr;
}

Node* EventSystem::RaycastNode(Vector2 screenPoint) const {
    UiSystem* ui = UiSystem::Of(GetScene());
    return ui ? ui->Raycast(screenPoint).node : nullptr;
}

void EventSystem::Process() {
    Vector2 position = Pointer();
    _data.Position = position;
    // Input never reports both edges of one button in the same frame.
    if (Input::GetMouseButtonDown(0))
        Press(position);
    else if (Input::GetMouseButtonUp(0))
        Release(position);
}

void EventSystem::Press(Vector2 position) {
    Node* hit = RaycastNode(position);
    _pressed = true;
    // PointerId, Button and PressPosition are written only on a press, so the release and the
    // click carry the values of their press.
    _data.PointerId = Input::TouchCount() > 0 ? 0 : -1;
    _data.Button = 0;
    _data.PressPosition = position;
    _data.Hit = hit;
    _data.PressHit = hit;
    Node* target = Bubble<PointerDownHandler>(hit);
    _pressHit = hit;
    // A node that handles only the up event can still take the press; target is then null and the
    // Send below does nothing.
    _pressTarget = target ? target : Bubble<PointerUpHandler>(hit);
    _clickTarget = Bubble<PointerClickHandler>(hit);
    Send<PointerDownHandler>(target, &Component::OnPointerDown, _data);
}

void EventSystem::Release(Vector2 position) {
    // A release whose press this system did not see, or that OnDisable cancelled, sends nothing.
    if (!_pressed) return;
    _pressed = false;
    Node* hit = RaycastNode(position);
    _data.Hit = hit;
    _data.PressHit = _pressHit.Get();
    Node* pressTarget = _pressTarget.Get();
    Node* clickTarget = _clickTarget.Get();
    // Cleared before the handlers run, so PressTarget() already gives nullptr inside OnPointerUp
    // and OnPointerClick.
    _pressTarget = nullptr;
    _clickTarget = nullptr;
    _pressHit = nullptr;
    if (pressTarget && pressTarget->ActiveInHierarchy())
        Send<PointerUpHandler>(pressTarget, &Component::OnPointerUp, _data);
    // A click needs the release over the same handler as the press.
    if (clickTarget && clickTarget->ActiveInHierarchy() && Bubble<PointerClickHandler>(hit) == clickTarget)
        Send<PointerClickHandler>(clickTarget, &Component::OnPointerClick, _data);
}

void EventSystem::OnEnable() {
    auto& live = Live();
    // The search prevents a second entry. A system that was disabled rejoins at the back, so
    // another live one stays current.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void EventSystem::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    _pressed = false;
}

} // namespace Engine
