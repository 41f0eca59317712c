#pragma once
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Vantorel::Scripts {

/// A number label that counts from the value it was last given to a new one over `_duration`
/// (linear). The HUD counters and the gift amount are such labels. At most one count runs: a
/// new different value stops it and counts on from the previous target, not from the number
/// on screen.
class AnimatedText : public Engine::Behaviour<AnimatedText> {
public:
    // Authored.
    /// Whether changes count; when false a new number shows at once.
    bool _animated = false;
    /// The label that shows the number.
    Engine::Text* _text = nullptr;
    /// Length of one count, seconds of game time.
    float _duration = 0;

    /// The last value given (the target of the latest count, not the number on screen).
    int _value = 0;

    /// Counts from `_value` to value, then remembers value. What the HUD calls.
    void SetValue(int value);
    /// Shows toValue at once when it equals fromValue or the counter cannot animate (a count
    /// already running is left alone); otherwise stops the running count and starts a new
    /// one toward toValue, from `_value`.
    void AnimateValue(int fromValue, int toValue);
    /// Node active in the hierarchy, label enabled and `_animated`.
    bool CanAnimate() const;
    /// The counting sequence: from `_value` (read when it starts) to targetValue.
    Engine::Sequence AnimateText(int targetValue);
    /// Shows value as a whole number ("{0:F0}").
    void SetText(float value);

    /// Enables the label.
    void Start() override;
    void RemapReferences(const Engine::CloneMap& map) override;
};

} // namespace Vantorel::Scripts
