/*
 * Checks the calendar arithmetic and text form of DateTime, the part and total accessors of
 * TimeSpan, and the way a FakeClock stands in for Clock::Now. Most expected dates are built
 * through At, which turns impossible parts into a test failure instead of a silently wrong date.
 * The range tests pin one shared rule: results that would leave the representable range stop at
 * its end and do not wrap. The clock test relies on scope, since each FakeClock gives way to the
 * clock before it when it is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

namespace Engine {
namespace {

// FromParts gives an optional that is empty for an impossible date. The check here is non-fatal,
// so the calling test goes on with a default DateTime after the failure has been recorded.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    const auto value = DateTime::FromParts(year, month, day, hour, minute, second);
    EXPECT_TRUE(value.has_value()) << year << "-" << month << "-" << day;
    return value.value_or(DateTime());
}

TEST(DateTimeTest, FormatsAndParsesTheGeneralForm) {
    struct Case {
        DateTime Value;
        const char* Text;
    };
    const Case cases[] = {
        {At(2024, 3, 5, 14, 15, 16), "03/05/2024 14:15:16"},   {At(1, 1, 1), "01/01/0001 00:00:00"},
        {At(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59"}, {At(2024, 2, 29, 0, 0, 1), "02/29/2024 00:00:01"},
        {At(2000, 2, 29, 12, 0, 0), "02/29/2000 12:00:00"},    {At(1970, 1, 1), "01/01/1970 00:00:00"},
        {At(2023, 12, 31, 23, 59, 59), "12/31/2023 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(c.Value.ToString(), c.Text);
        // Parse returns an optional. An empty one compares unequal to any DateTime, so this one
        // comparison also catches a refused parse.
        EXPECT_EQ(DateTime::Parse(c.Text), c.Value);
    }
    EXPECT_EQ(DateTime::MinValue().ToString(), "01/01/0001 00:00:00");
    EXPECT_EQ(DateTime::MaxValue().ToString(), "12/31/9999 23:59:59");
}

TEST(DateTimeTest, PartsMatchTheCalendarAcrossTheRange) {
    // Walk every day from year 1 through 9999 once and check the parts round-trip, so no
    // month or leap-year boundary is missed.
    int year = 1, month = 1, day = 1;
    // The expected year, month and day are advanced by hand, apart from the value under test.
    // DaysInMonth decides when a month ends, so an error there shows up as a mismatch with the
    // parts.
    for (DateTime value = DateTime::MinValue(); value <= DateTime::MaxValue().Date(); value += TimeSpan::FromDays(1)) {
        // ASSERT stops at the first wrong day. With millions of days in the walk, a non-fatal
        // check could repeat the same failure for the rest of the range.
        ASSERT_EQ(value.Year(), year);
        ASSERT_EQ(value.Month(), month);
        ASSERT_EQ(value.Day(), day);
        if (++day > DateTime::DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) month = 1, ++year;
        }
        // Reached right after 12/31/9999 has matched, so value is not advanced past the last day.
        if (year == 10000) break;
    }
    EXPECT_EQ(year, 10000);
}

TEST(DateTimeTest, ParseRejectsAnyOtherText) {
    // Each entry breaks one thing: field width, separators, surrounding blanks, trailing text, or
    // the range of a part. 02/29/1900 is refused because a century year is a leap year only when
    // 400 divides it, which is why 02/29/2000 is accepted above.
    const char* rejected[] = {
        "",
        "03/05/2024",
        "03/05/2024 14:15",
        "3/5/2024 14:15:16",
        "03/05/24 14:15:16",
        " 03/05/2024 14:15:16",
        "03/05/2024 14:15:16 ",
        "03/05/2024 14:15:16Z",
        "03-05-2024 14:15:16",
        "03/05/2024T14:15:16",
        "2024/03/05 14:15:16",
        "+3/05/2024 14:15:16",
        "03/05/2024 14:15:1x",
        "13/05/2024 14:15:16",
        "00/05/2024 14:15:16",
        "02/30/2024 14:15:16",
        "02/29/2023 14:15:16",
        "02/29/1900 14:15:16",
        "04/31/2024 14:15:16",
        "03/00/2024 14:15:16",
        "03/05/0000 14:15:16",
        "03/05/2024 24:00:00",
        "03/05/2024 14:60:16",
        "03/05/2024 14:15:60",
        "03/05/2024 02:15:16 PM",
        "\xd9\xa0\x33/05/2024 14:15:16",
    };
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DateTime::Parse(text), std::nullopt);
    }
}

TEST(DateTimeTest, ArithmeticAndComparison) {
    const DateTime start = At(2024, 2, 28, 23, 30, 0);
    // One day leads to 23:30 on February 29, since 2024 is a leap year, and the remaining 30
    // minutes lead to midnight on March 1.
    EXPECT_EQ(start + TimeSpan(1, 0, 30, 0), At(2024, 3, 1, 0, 0, 0));
    // 28 days back from February 28 is January 31, and the other 31 days lead to December 31 of
    // the year before.
    EXPECT_EQ(start - TimeSpan::FromDays(59), At(2023, 12, 31, 23, 30, 0));
    EXPECT_EQ(At(2025, 1, 1) - At(2024, 1, 1), TimeSpan::FromDays(366));
    EXPECT_EQ(At(2024, 1, 1) - At(2024, 1, 1, 0, 0, 1), TimeSpan::FromSeconds(-1));
    EXPECT_LT(start, start + TimeSpan::FromSeconds(1));
    EXPECT_GT(start, start - TimeSpan::FromSeconds(1));
    EXPECT_EQ(start.Date(), At(2024, 2, 28));

    // The board rule: a span exactly as long as the period is not "greater".
    const TimeSpan period(7, 0, 0, 0);
    EXPECT_FALSE(At(2024, 3, 8, 12, 0, 0) - At(2024, 3, 1, 12, 0, 0) > period);
    EXPECT_TRUE(At(2024, 3, 8, 12, 0, 1) - At(2024, 3, 1, 12, 0, 0) > period);

    // Out of the calendar's range, values stop at its ends.
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan::FromSeconds(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue() - TimeSpan::FromDays(1), DateTime::MinValue());
    // The span itself is already clamped to the largest count of seconds, so adding it to a date
    // must not overflow before the result is held at the end of the calendar.
    EXPECT_EQ(start + TimeSpan::FromDays(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(start - TimeSpan::FromDays(INT64_MAX), DateTime::MinValue());
}

TEST(TimeSpanTest, PartsAndTotals) {
    const TimeSpan span(5, 18, 30, 15);
    EXPECT_EQ(span.Days(), 5);
    EXPECT_EQ(span.Hours(), 18);
    EXPECT_EQ(span.Minutes(), 30);
    EXPECT_EQ(span.Seconds(), 15);
    // The parts give 138 hours, then 8310 minutes, then 498615 seconds.
    EXPECT_EQ(span.TotalSeconds(), ((5 * 24 + 18) * 60 + 30) * 60 + 15);
    EXPECT_DOUBLE_EQ(span.TotalDays(), span.TotalSeconds() / 86400.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);

    // Parts carry over, and a negative span has negative parts.
    EXPECT_EQ(TimeSpan(0, 36, 0, 0), TimeSpan(1, 12, 0, 0));
    const TimeSpan back = -TimeSpan(1, 2, 3, 4);
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Hours(), -2);
    EXPECT_EQ(back.Minutes(), -3);
    EXPECT_EQ(back.Seconds(), -4);
    // "remaining" of a board: the period less the age.
    const TimeSpan remaining = TimeSpan(7, 0, 0, 0) - TimeSpan(1, 5, 59, 0);
    // 7 days less 1 day, 5 hours and 59 minutes is 5 days, 18 hours and 1 minute. The parts are
    // cut down, not rounded.
    EXPECT_EQ(remaining.Days(), 5);
    EXPECT_EQ(remaining.Hours(), 18);

    EXPECT_EQ(TimeSpan::FromDays(INT64_MAX).TotalSeconds(), INT64_MAX);
    EXPECT_EQ((TimeSpan::FromSeconds(INT64_MAX) + TimeSpan::FromSeconds(1)).TotalSeconds(), INT64_MAX);
    // INT64_MIN has no positive counterpart in 64 bits, so the negation has to clamp to INT64_MAX.
    EXPECT_EQ((-TimeSpan::FromSeconds(INT64_MIN)).TotalSeconds(), INT64_MAX);
}

TEST(ClockTest, FakeClockReplacesNowWhileItLives) {
    const DateTime before = Clock::Now();
    {
        FakeClock fake(At(2030, 6, 1, 8, 0, 0));
        EXPECT_EQ(Clock::Now(), At(2030, 6, 1, 8, 0, 0));
        fake.Advance(TimeSpan(0, 1, 2, 3));
        EXPECT_EQ(Clock::Now(), At(2030, 6, 1, 9, 2, 3));
        {
            // While both fakes live, the inner one answers. When it goes, the outer one must come
            // back with its advanced time, 09:02:03, and not with the time it was created with.
            FakeClock inner(At(2001, 1, 1));
            EXPECT_EQ(Clock::Now(), At(2001, 1, 1));
        }
        EXPECT_EQ(Clock::Now(), At(2030, 6, 1, 9, 2, 3));
    }
    // Back on the real clock: within a day of where it was (no timed assertion, just "real").
    const TimeSpan drift = Clock::Now() - before;
    EXPECT_GE(drift, TimeSpan());
    EXPECT_LT(drift, TimeSpan::FromDays(1));
}

} // namespace
} // namespace Engine
