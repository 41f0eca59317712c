/*
 * Gives the local time unless a fake one is set. Clock::Now and FakeClock share one static
 * override; each fake saves what it finds and restores it, so fakes must end in reverse order.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace Engine {

namespace {
std::optional<DateTime>& FakeNow() {
    static std::optional<DateTime> now;
    return now;
}
} // namespace

DateTime Clock::Now() {
    if (const auto& fake = FakeNow()) return *fake;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return DateTime();
    // A leap second shows as :60; the calendar here has none.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               second)
        .value_or(DateTime());
}

FakeClock::FakeClock(DateTime now) : _previous(FakeNow()) { FakeNow() = now; }

FakeClock::~FakeClock() { FakeNow() = _previous; }

void FakeClock::Set(DateTime now) { FakeNow() = now; }

void FakeClock::Advance(TimeSpan span) { FakeNow() = FakeNow().value_or(DateTime()) + span; }

} // namespace Engine
