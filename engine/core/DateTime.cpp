#include "engine/core/DateTime.h"

#include <fmt/format.h>

namespace Engine {

namespace {

// Days from 1970-01-01 to a civil date and back, after Howard Hinnant's public-domain
// "chrono-compatible low-level date algorithms": exact for every Gregorian date.
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

constexpr int64_t YearOneDays = DaysFromCivil(1, 1, 1);
constexpr int64_t MaxSeconds = (DaysFromCivil(10000, 1, 1) - YearOneDays) * TimeSpan::SecondsPerDay - 1;

// Reads `count` ASCII digits at text[at]; the locale never decides what a digit is.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& value) {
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

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

DateTime::Civil DateTime::ToCivil() const {
    Civil civil{};
    CivilFromDays(_seconds / TimeSpan::SecondsPerDay + YearOneDays, civil.year, civil.month, civil.day);
    return civil;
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
    return FromParts(year, month, day, hour, minute, second);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Clamp the span first so the sum cannot overflow: no span longer than the whole range
    // can land inside it.
    int64_t seconds = span.TotalSeconds();
    if (seconds > MaxSeconds) seconds = MaxSeconds + 1;
    if (seconds < -MaxSeconds) seconds = -MaxSeconds - 1;
    return FromSeconds(_seconds + seconds);
}

} // namespace Engine
