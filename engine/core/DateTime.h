#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/TimeSpan.h"

namespace Engine {

/// A local wall-clock date and time to the second, in the proleptic Gregorian calendar,
/// years 1 to 9999. It carries no time zone: it is what the player's clock showed. The
/// difference of two values is their wall-clock difference (a daylight-saving change between
/// them is not taken out), which is what "how long ago, by the calendar" means to a player.
///
/// Arithmetic saturates at MinValue and MaxValue, so every value can be formatted.
class DateTime {
public:
    /// 01/01/0001 00:00:00.
    constexpr DateTime() = default;

    /// The date and time from its parts, or nothing when a part is out of range (month 1-12,
    /// day within the month, year 1-9999, hour 0-23, minute and second 0-59).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    /// The value that many seconds after 01/01/0001 00:00:00, clamped into [MinValue, MaxValue].
    static DateTime FromSeconds(int64_t secondsSinceYearOne);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue();

    /// Whether year (1-9999) has a 29th of February.
    static bool IsLeapYear(int year);
    /// Days in month (1-12) of year; 0 for a month out of range.
    static int DaysInMonth(int year, int month);

    /// Seconds since 01/01/0001 00:00:00 (the value's own count; never negative).
    constexpr int64_t Seconds() const { return _seconds; }

    int Year() const;
    /// 1-12.
    int Month() const;
    /// 1-31.
    int Day() const;
    /// 0-23.
    int Hour() const { return static_cast<int>(_seconds % TimeSpan::SecondsPerDay / TimeSpan::SecondsPerHour); }
    /// 0-59.
    int Minute() const { return static_cast<int>(_seconds % TimeSpan::SecondsPerHour / TimeSpan::SecondsPerMinute); }
    /// 0-59.
    int Second() const { return static_cast<int>(_seconds % TimeSpan::SecondsPerMinute); }
    /// Midnight of the same day.
    DateTime Date() const { return DateTime(_seconds - _seconds % TimeSpan::SecondsPerDay); }

    /// The culture-independent general form "MM/dd/yyyy HH:mm:ss" (24-hour clock, leading
    /// zeros), for example "03/05/2024 14:15:16". Parse reads it back.
    std::string ToString() const;
    /// Reads exactly the form ToString writes; nothing for any other text (missing or extra
    /// characters, spaces, signs, fields out of range such as 02/30 or hour 24).
    static std::optional<DateTime> Parse(std::string_view text);

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    /// How long after other this is (negative when earlier).
    TimeSpan operator-(DateTime other) const { return TimeSpan::FromSeconds(_seconds - other._seconds); }

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(int64_t seconds) : _seconds(seconds) {}
    struct Civil {
        int year, month, day;
    };
    Civil ToCivil() const;

    int64_t _seconds = 0;
};

} // namespace Engine
