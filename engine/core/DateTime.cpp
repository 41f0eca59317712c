/*
 * Turns a count of seconds since 01/01/0001 into calendar fields and text, and back. The calendar
 * work goes through std::chrono, whose day numbers start at 1970-01-01, so YearOneDays shifts
 * between the two origins. Parse checks only the layout and hands the fields to FromParts, which
 * judges their ranges; addition goes through FromSeconds, which clamps. Both routes keep _seconds
 * between 0 and MaxSeconds, which the conversions back rely on.
 */
#include "engine/core/DateTime.h"

#include <chrono>

#include <fmt/format.h>

namespace Engine {

namespace {

namespace chrono = std::chrono;

// Days from 1970-01-01 to a civil date and back, by the standard calendar.
constexpr int64_t DaysFromCivil(int year, int month, int day) {
    const chrono::year_month_day date{chrono::year{year}, chrono::month{static_cast<unsigned>(month)},
                                      chrono::day{static_cast<unsigned>(day)}};
    return chrono::sys_days(date).time_since_epoch().count();
}

chrono::year_month_day CivilFromDays(int64_t days) {
    // Days of a DateTime run from -719162 to 2932896 here, so narrowing to int loses nothing.
    return chrono::year_month_day{chrono::sys_days{chrono::days{static_cast<int>(days)}}};
}

constexpr int64_t YearOneDays = DaysFromCivil(1, 1, 1);
// The last second of 12/31/9999: year 10000 starts 3652059 days after year 1, and one second less
// is 315537897599.
constexpr int64_t MaxSeconds = (DaysFromCivil(10000, 1, 1) - YearOneDays) * TimeSpan::SecondsPerDay - 1;

// Reads `count` ASCII digits at text[at]; the locale never decides what a digit is.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& value) {
    // The bounds are the caller's duty; Parse has already insisted on 19 characters.
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    // The month is known to be valid by now, so DaysInMonth gives a real length: 02/29 passes in
    // 2024 and fails in 2023.
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const int64_t days = DaysFromCivil(year, month, day) - YearOneDays;
    return DateTime(days * TimeSpan::SecondsPerDay + hour * TimeSpan::SecondsPerHour +
                    minute * TimeSpan::SecondsPerMinute + second);
}

DateTime DateTime::FromSeconds(int64_t secondsSinceYearOne) {
    if (secondsSinceYearOne < 0) return MinValue();
    if (secondsSinceYearOne > MaxSeconds) return MaxValue();
    return DateTime(secondsSinceYearOne);
}

DateTime DateTime::MaxValue() { return DateTime(MaxSeconds); }

bool DateTime::IsLeapYear(int year) { return chrono::year{year}.is_leap(); }

int DateTime::DaysInMonth(int year, int month) {
    // Tested first because chrono leaves the last day of an invalid month unspecified.
    if (month < 1 || month > 12) return 0;
    const chrono::year_month_day_last last{chrono::year{year},
                                           chrono::month_day_last{chrono::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

DateTime::Civil DateTime::ToCivil() const {
    // _seconds is never negative, so the division rounds down to the day: 86399 is still
    // 01/01/0001 and 86400 is 01/02/0001.
    const chrono::year_month_day date = CivilFromDays(_seconds / TimeSpan::SecondsPerDay + YearOneDays);
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }

std::string DateTime::ToString() const {
    const Civil civil = ToCivil();
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", civil.month, civil.day, civil.year, Hour(), Minute(),
                       Second());
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    // 0123456789012345678
    if (text.size() != 19) return std::nullopt;
    if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, 0, 2, month) || !ReadDigits(text, 3, 2, day) || !ReadDigits(text, 6, 4, year) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
        return std::nullopt;
    // 02/30/2024 has the right shape and gets this far, but FromParts turns it down.
    return FromParts(year, month, day, hour, minute, second);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Clamp the span first so the sum cannot overflow: no span longer than the whole range
    // can land inside it.
    int64_t seconds = span.TotalSeconds();
    // From MinValue the upper clamp ends one second past the range, which FromSeconds turns into
    // MaxValue; from MaxValue the lower clamp gives -1, which becomes MinValue.
    if (seconds > MaxSeconds) seconds = MaxSeconds + 1;
    if (seconds < -MaxSeconds) seconds = -MaxSeconds - 1;
    return FromSeconds(_seconds + seconds);
}

} // namespace Engine
