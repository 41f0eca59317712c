#pragma once
#include <initializer_list>
#include <vector>

namespace Engine {

/// One key of an `AnimationCurve`: a value at a time, with the slopes on either side.
struct Keyframe {
    float Time = 0;
    float Value = 0;
    /// Slope arriving at the key (value per unit of time).
    float InTangent = 0;
    /// Slope leaving the key.
    float OutTangent = 0;
};

/// An authored easing curve: keys joined by cubic Hermite segments. Evaluated before the first
/// key it gives the first key's value, after the last key the last key's value; an empty curve
/// gives 0. Tangents may make a segment overshoot its keys' values (a "back" ease).
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// The straight line from (time0, value0) to (time1, value1).
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    /// A smooth S from (time0, value0) to (time1, value1), flat at both ends.
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);
    /// The same value at every time.
    static AnimationCurve Constant(float value);

    /// The curve's value at time.
    float Evaluate(float time) const;

    /// Adds a key, keeping the keys sorted by time.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

private:
    void Sort();
    std::vector<Keyframe> _keys;
};

} // namespace Engine
