#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

// Arithmetic on stored numbers. A stored value may have been edited or damaged to anything a
// 32-bit integer holds; sums and conversions stop at the limits instead of wrapping.

/// a + b, held at the 32-bit limits.
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t Low = std::numeric_limits<int32_t>::min(), High = std::numeric_limits<int32_t>::max();
    // b beyond the 32-bit range already saturates; clamping it first keeps a + b inside int64.
    const int64_t step = b < Low - High ? Low - High : (b > High - Low ? High - Low : b);
    const int64_t sum = a + step;
    return static_cast<int32_t>(sum < Low ? Low : (sum > High ? High : sum));
}

/// -a, held at the 32-bit limits (the lowest value negates to the highest).
constexpr int32_t SaturatingNegate(int32_t a) { return SaturatingAdd(0, -static_cast<int64_t>(a)); }

/// value rounded to the nearest integer, halves to even, held at the 32-bit limits; not a
/// number gives 0.
inline int32_t SaturatingRound(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

} // namespace Engine
