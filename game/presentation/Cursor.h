#pragma once
#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace Engine {
class Animator;
}

namespace Helper {

/// An on-screen pointer: an image that follows the finger (or the mouse) on a canvas that
/// overlays the screen and plays a click on each press. It also sets how the system's own
/// pointer shows and is held.
class Cursor : public Engine::Behaviour<Cursor> {
public:
    // Authored.
    /// Gets the trigger "Click" and the boolean "Clicked".
    Engine::Animator* _cursorAnimator = nullptr;
    /// Follow the pointer at all times, not only while the primary button is held.
    bool _alwaysUpdate = false;
    /// Whether the system pointer is visible.
    bool _cursorVisiblity = true;
    /// How the system pointer is held.
    Engine::CursorLockMode _cursorState = Engine::CursorLockMode::None;

    /// Sets the system pointer's visibility and lock mode.
    void Awake() override;
    /// Click on a press, "Clicked" off on a release; then follows the pointer (in screen pixels).
    void Update() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Helper
