#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

class Graphic;
struct PointerEventData;

/// How a button looks now.
enum class ButtonState : std::uint8_t { Normal, Pressed, Disabled };

/// A pressable UI element. The pointer reaches it through a raycast target on its node or under it
/// (usually its own image). While interactable (its own flag, and every canvas group above it):
/// a press raises `OnPress` listeners, and a press and release over the same button raises the
/// `OnClick` listeners. Its target graphic is tinted by state: normal, pressed, disabled.
class Button : public Behaviour<Button, UiComponent>,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    /// The button's own switch.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) {
        _interactable = interactable;
        ApplyTint();
    }
    /// Whether a press would act now: own switch, canvas groups above, and live.
    bool IsInteractable() const;

    /// Raised on a click: press and release over this button while interactable.
    Event<>& OnClick() { return _onClick; }
    /// Raised when the pointer goes down on this button while interactable.
    Event<>& OnPress() { return _onPress; }

    /// The graphic tinted by state (usually the button's own image); may be nullptr.
    Graphic* TargetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    /// Tints of the three states (multiplied with the graphic's colour).
    struct Tints {
        Color normal = Color::White();
        Color pressed{0.8f, 0.8f, 0.8f, 1};
        Color disabled{0.7f, 0.7f, 0.7f, 0.6f};
    };
    const Tints& StateTints() const { return _tints; }
    void SetStateTints(const Tints& tints) { _tints = tints; }
    /// Whether the pointer is held down on this button.
    bool IsPressed() const { return _pressed; }
    ButtonState State() const;

    /// Acts as a click from code (the bot, keyboard shortcuts): raises OnClick when interactable.
    void Click();

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void LateUpdate() override { ApplyTint(); }
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void ApplyTint();

    bool _interactable = true;
    Graphic* _targetGraphic = nullptr;
    Tints _tints;
    Event<> _onClick;
    Event<> _onPress;
    bool _pressed = false;
};

} // namespace Engine
