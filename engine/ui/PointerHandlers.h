#pragma once

namespace Engine {

// A component that answers pointer events derives from these as well as from Behaviour, so the
// event system knows which node handles an event: the event goes to the topmost element under the
// pointer and bubbles up to the first ancestor (itself included) with a live handler for it. The
// handler itself is the matching virtual of Component (OnPointerDown, OnPointerUp, OnPointerClick).
//
//     class SettingButton : public Engine::Behaviour<SettingButton>, public Engine::PointerDownHandler {
//         void OnPointerDown(const Engine::PointerEventData&) override { OnClick(); }
//     };

/// Receives `OnPointerDown` when the pointer goes down on the node or under it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
};

/// Receives `OnPointerUp` when a press that went to this node (or bubbled to it) ends, wherever the
/// pointer is then.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
};

/// Receives `OnPointerClick` when the pointer goes down and up again over the same handler.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
};

} // namespace Engine
