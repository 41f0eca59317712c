/*
 * Moves an on-screen pointer node and drives its click animation from the primary button. Awake
 * applies the system pointer's settings once; Update then polls the input each frame. The animator
 * is optional, and the node moves without it.
 */
#include "game/presentation/Cursor.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/Animator.h"

namespace Helper {

namespace {
const int Click = Engine::Animator::StringToHash("Click");
const int Clicked = Engine::Animator::StringToHash("Clicked");
} // namespace

void Cursor::Awake() {
    Engine::Input::SetCursorVisible(_cursorVisiblity);
    Engine::Input::SetCursorLock(_cursorState);
}

void Cursor::Update() {
    if (Engine::Input::GetMouseButtonDown(0)) {
        if (_cursorAnimator) {
            _cursorAnimator->SetTrigger(Click);
            _cursorAnimator->SetBool(Clicked, true);
        }
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        if (_cursorAnimator) _cursorAnimator->SetBool(Clicked, false);
    }
    // Without _alwaysUpdate the node stays where the last held frame left it.
    if (_alwaysUpdate || Engine::Input::GetMouseButton(0)) GetNode().SetPosition(Engine::Input::MousePosition());
}

void Cursor::RemapReferences(const Engine::CloneMap& map) { map.Remap(_cursorAnimator); }

} // namespace Helper
