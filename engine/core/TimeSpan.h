#pragma once
#include <compare>
#include <cstdint>
#include <limits>

namespace Engine {

/// A signed length of time in whole seconds, for calendar work (board lifetimes, ages of
/// stored dates). Not for frame time: frames use float seconds of game time.
///
/// Arithmetic saturates at the ends of the int64 range instead of overflowing.
class TimeSpan {
public:
    /// Zero length.
    constexpr TimeSpan() = default;
    /// days + hours + minutes + seconds; any part may be negative or exceed its usual range
    /// (TimeSpan(0, 36, 0, 0) is one day and twelve hours).
    constexpr TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds)
        : _seconds(Add(Add(Mul(days, SecondsPerDay), Mul(hours, SecondsPerHour)),
                       Add(Mul(minutes, SecondsPerMinute), seconds))) {}

    static constexpr int64_t SecondsPerMinute = 60;
    static constexpr int64_t SecondsPerHour = 60 * SecondsPerMinute;
    static constexpr int64_t SecondsPerDay = 24 * SecondsPerHour;

    static constexpr TimeSpan FromSeconds(int64_t seconds) { return TimeSpan(0, 0, 0, seconds); }
    static constexpr TimeSpan FromMinutes(int64_t minutes) { return TimeSpan(0, 0, minutes, 0); }
    static constexpr TimeSpan FromHours(int64_t hours) { return TimeSpan(0, hours, 0, 0); }
    static constexpr TimeSpan FromDays(int64_t days) { return TimeSpan(days, 0, 0, 0); }

    /// Whole days; the sign follows the span (-1 day -2 hours gives -1).
    constexpr int64_t Days() const { return _seconds / SecondsPerDay; }
    /// Hours part, -23..23, with the sign of the span.
    constexpr int Hours() const { return static_cast<int>(_seconds % SecondsPerDay / SecondsPerHour); }
    /// Minutes part, -59..59, with the sign of the span.
    constexpr int Minutes() const { return static_cast<int>(_seconds % SecondsPerHour / SecondsPerMinute); }
    /// Seconds part, -59..59, with the sign of the span.
    constexpr int Seconds() const { return static_cast<int>(_seconds % SecondsPerMinute); }

    /// The whole length in seconds (exact: spans are whole seconds).
    constexpr int64_t TotalSeconds() const { return _seconds; }
    constexpr double TotalMinutes() const { return static_cast<double>(_seconds) / SecondsPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(_seconds) / SecondsPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(_seconds) / SecondsPerDay; }

    constexpr TimeSpan operator+(TimeSpan other) const { return FromSeconds(Add(_seconds, other._seconds)); }
    constexpr TimeSpan operator-(TimeSpan other) const { return FromSeconds(Add(_seconds, Negate(other._seconds))); }
    constexpr TimeSpan operator-() const { return FromSeconds(Negate(_seconds)); }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static constexpr int64_t Max = std::numeric_limits<int64_t>::max();
    static constexpr int64_t Min = std::numeric_limits<int64_t>::min();

    static constexpr int64_t Add(int64_t a, int64_t b) {
        int64_t result = 0;
        if (__builtin_add_overflow(a, b, &result)) return b > 0 ? Max : Min;
        return result;
    }
    static constexpr int64_t Mul(int64_t a, int64_t b) {
        int64_t result = 0;
        if (__builtin_mul_overflow(a, b, &result)) return (a < 0) != (b < 0) ? Min : Max;
        return result;
    }
    // -Min does not exist; the largest span stands in for it.
    static constexpr int64_t Negate(int64_t a) { return a == Min ? Max : -a; }

    int64_t _seconds = 0;
};

} // namespace Engine
