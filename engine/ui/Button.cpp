/*
 * Turns pointer events into press and click events and tints the target graphic by state. Events
 * are raised only while the button is interactable. LateUpdate reapplies the tint, so a change in
 * a canvas group above shows without any notification.
 */
#include "engine/ui/Button.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::CombinedAt(GetNode()).interactable;
}

ButtonState Button::State() const {
    if (!IsInteractable()) return ButtonState::Disabled;
    return _pressed ? ButtonState::Pressed : ButtonState::Normal;
}

void Button::Click() {
    if (IsInteractable()) _onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    ApplyTint();
    _onPress.Invoke();
}

// Runs without an interactable check, so a button disabled in the middle of a press still lets go
// of its pressed state.
void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::ApplyTint() {
    if (!_targetGraphic) return;
    switch (State()) {
    case ButtonState::Normal: _targetGraphic->SetStateTint(_tints.normal); break;
    case ButtonState::Pressed: _targetGraphic->SetStateTint(_tints.pressed); break;
    case ButtonState::Disabled: _targetGraphic->SetStateTint(_tints.disabled); break;
    }
}

void Button::OnEnable() {
    UiComponent::OnEnable();
    ApplyTint();
}

void Button::OnDisable() {
    UiComponent::OnDisable();
    // The release may not arrive while the button is off, and a stale flag would show it pressed
    // when enabled again.
    _pressed = false;
    // A switched-off button is not a button any more: its graphic shows plain.
    if (_targetGraphic) _targetGraphic->SetStateTint(Color::White());
}

void Button::RemapReferences(const CloneMap& map) {
    map.Remap(_targetGraphic);
    map.Remap(_onClick);
    map.Remap(_onPress);
}

} // namespace Engine
