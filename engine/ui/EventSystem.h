#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Node;

/// Sends the pointer to the UI, once per frame (its Update), from `Input`: when the primary button
/// goes down, the topmost UI element under the pointer is found and `OnPointerDown` goes to the
/// components of the first node, from that element up, with a live `PointerDownHandler`; when it
/// goes up, `OnPointerUp` goes to the node that took the press (wherever the pointer is now), and
/// `OnPointerClick` goes to the first node with a `PointerClickHandler` above the element under the
/// pointer, if that is the same node as above the pressed element. Buttons are such handlers.
///
/// One event system per scene; without one, nothing on the UI receives the pointer and the pointer
/// is never over the UI.
class EventSystem : public Behaviour<EventSystem> {
public:
    /// The first live event system, or nullptr.
    static EventSystem* Current();
    /// Whether the pointer is over a UI element that catches it (a raycast target not let through
    /// by a canvas group). False without an event system. pointerId is accepted for the usual
    /// engine form (-1 the mouse, 0 the first finger): both mean the primary pointer here.
    static bool IsPointerOverUI(int pointerId = -1);

    /// The topmost UI element under a screen point (pixels, origin bottom left), or nullptr.
    Node* RaycastNode(Vector2 screenPoint) const;
    /// Dispatches this frame's presses and releases (run by Update; tests may call it directly).
    void Process();
    /// The node that took the current press, while the button is held.
    Node* PressTarget() const { return _pressTarget.Get(); }

    void Update() override { Process(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(Vector2 position);
    void Release(Vector2 position);

    bool _pressed = false;
    PointerEventData _data;
    Weak<Node> _pressHit;
    Weak<Node> _pressTarget;
    Weak<Node> _clickTarget;
};

} // namespace Engine
