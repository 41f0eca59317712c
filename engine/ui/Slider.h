#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

class RectTransform;

/// Which way a slider's fill grows.
enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A bar showing a value between a minimum and a maximum. The value is always kept inside the
/// range (and whole when asked); the fill rectangle (a child with an image, usually) is stretched
/// over the part of the slider's rectangle the value covers, by setting its anchors; an optional
/// handle rectangle is placed at the value. The slider itself draws nothing.
class Slider : public Behaviour<Slider, UiComponent> {
public:
    float MinValue() const { return _minValue; }
    /// Sets the minimum; the value is clamped into the new range.
    void SetMinValue(float min);
    float MaxValue() const { return _maxValue; }
    /// Sets the maximum; the value is clamped into the new range.
    void SetMaxValue(float max);
    /// Whether the value is rounded to a whole number (halves to even).
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float Value() const { return _value; }
    /// Sets the value clamped into [min, max] (below min gives min, else above max gives max);
    /// raises OnValueChanged when it changed.
    void SetValue(float value);
    /// The same without raising OnValueChanged.
    void SetValueWithoutNotify(float value);
    /// Where the value lies in the range, 0..1 (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);
    RectTransform* FillRect() const { return _fillRect; }
    void SetFillRect(RectTransform* fill);
    RectTransform* HandleRect() const { return _handleRect; }
    void SetHandleRect(RectTransform* handle);

    /// Raised with the new value whenever `SetValue` (or a range change) changes it.
    Event<float>& OnValueChanged() { return _onValueChanged; }

    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();

    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    RectTransform* _fillRect = nullptr;
    RectTransform* _handleRect = nullptr;
    Event<float> _onValueChanged;
};

} // namespace Engine
