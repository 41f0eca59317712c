/*
 * Drives a number label, either writing a new value directly or running a sequence that
 * interpolates towards it once per frame. `SetValue` is the entry point and `AnimateValue` makes
 * the choice. Both routes end in `SetText`, which formats the number and tolerates a missing
 * label.
 */
#include "game/economy/AnimatedText.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Vantorel::Scripts {

void AnimatedText::Start() {
    if (_text) _text->SetEnabled(true);
}

void AnimatedText::RemapReferences(const Engine::CloneMap& map) { map.Remap(_text); }

void AnimatedText::SetValue(int value) {
    AnimateValue(_value, value);
    _value = value;
}

void AnimatedText::AnimateValue(int fromValue, int toValue) {
    if (fromValue == toValue || !CanAnimate()) {
        SetText(static_cast<float>(toValue));
        return;
    }
    StopAllSequences();
    StartSequence(AnimateText(toValue));
}

bool AnimatedText::CanAnimate() const {
    return GetNode().ActiveInHierarchy() && _text && _text->Enabled() && _animated;
}

Engine::Sequence AnimatedText::AnimateText(int targetValue) {
    // Read when the count starts, inside `SetValue` before it stores the new target: a count
    // always restarts from the previous target, never from the number on screen.
    const int start = _value;
    float elapsed = 0;
    while (elapsed <= _duration) {
        elapsed += Engine::Time::Delta();
        // With a `_duration` of 0 the loop still runs once, and this check avoids dividing by
        // zero. Otherwise, counting from 100 to 200 over 2 seconds, 0.5 seconds in gives t = 0.25
        // and shows 125.
        const float t = _duration > 0 ? Engine::Mathf::Clamp01(elapsed / _duration) : 1.0f;
        SetText(static_cast<float>(start) + static_cast<float>(targetValue - start) * t);
        co_await Engine::NextFrame{};
    }
    SetText(static_cast<float>(targetValue));
}

void AnimatedText::SetText(float value) {
    if (_text) _text->SetText(Engine::Format("{0:F0}", value));
}

} // namespace Vantorel::Scripts
