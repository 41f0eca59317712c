/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Value and range changes go through Set, which clamps, stores, redraws and then
 * notifies. UpdateVisuals reads only stored state, so it can be run again at any time.
 */
#include "engine/ui/Slider.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

float Slider::Clamped(float value) const {
    float v = Mathf::Clamp(value, _minValue, _maxValue);
    return _wholeNumbers ? Mathf::Round(v) : v;
}

void Slider::Set(float value, bool notify) {
    float v = Clamped(value);
    bool changed = v != _value;
    _value = v;
    // Runs even when the value is unchanged, because a new range moves its normalized position: 5
    // sits at 0.5 in 0 to 10 but at 0.25 in 0 to 20.
    UpdateVisuals();
    // Comes last, so listeners find the value and the visuals already updated.
    if (changed && notify) _onValueChanged.Invoke(v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float min) {
    _minValue = min;
    Set(_value, true);
}

void Slider::SetMaxValue(float max) {
    _maxValue = max;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::NormalizedValue() const { return Mathf::InverseLerp(_minValue, _maxValue, _value); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(_minValue, _maxValue, t)); }

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handleRect = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    int axis = (_direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft) ? 0 : 1;
    // At t = 0.3 the fill spans 0 to 0.3 of the axis, or 0.7 to 1 when reversed. The other axis
    // stays fully stretched.
    if (_fillRect) {
        Vector2 min{0, 0}, max{1, 1};
        float& lo = axis == 0 ? min.x : min.y;
        float& hi = axis == 0 ? max.x : max.y;
        if (reversed)
            lo = 1 - t;
        else
            hi = t;
        // SetAnchors re-places the fill's whole subtree and marks it changed, so equal anchors are
        // skipped.
        if (_fillRect->AnchorMin() != min || _fillRect->AnchorMax() != max) _fillRect->SetAnchors(min, max);
    }
    if (_handleRect) {
        float at = reversed ? 1 - t : t;
        // Both anchors meet at the value along the axis, so the handle's size there comes from its
        // size offset alone.
        Vector2 min{0, 0}, max{1, 1};
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        if (_handleRect->AnchorMin() != min || _handleRect->AnchorMax() != max) _handleRect->SetAnchors(min, max);
    }
}

void Slider::OnEnable() {
    UiComponent::OnEnable();
    UpdateVisuals();
}

void Slider::RemapReferences(const CloneMap& map) {
    map.Remap(_fillRect);
    map.Remap(_handleRect);
    map.Remap(_onValueChanged);
}

} // namespace Engine
