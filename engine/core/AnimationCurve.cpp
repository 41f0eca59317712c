/*
 * Holds keyframes in time order and interpolates between neighbours. Both constructors and AddKey
 * finish with Sort, because Evaluate takes the first and last keys as the curve's ends and finds
 * the segment between by binary search.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : _keys(keys) { Sort(); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    const float span = time1 - time0;
    // Two equal times would divide by zero, so the slope falls back to 0. Linear(0, 0, 2, 1) gives
    // 0.5 at both keys.
    const float slope = span != 0 ? (value1 - value0) / span : 0;
    return AnimationCurve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
    return AnimationCurve({{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

void AnimationCurve::AddKey(const Keyframe& key) {
    _keys.push_back(key);
    Sort();
}

void AnimationCurve::Sort() {
    // Stable, so keys that share a time stay in the order they were given.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (time <= _keys.front().Time) return _keys.front().Value;
    if (time >= _keys.back().Time) return _keys.back().Value;
    // The segment whose end key is the first one after time.
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
    // The two end checks leave time strictly inside the keys, so next is neither the first key nor
    // the end.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.Time - a.Time;
    if (span <= 0) return b.Value;
    const float t = (time - a.Time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Cubic Hermite basis, tangents scaled to the segment's length.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // EaseInOut(0, 0, 1, 1) at 0.25 has h01 = 0.15625 and zero tangents, so it gives 0.15625.
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

} // namespace Engine
