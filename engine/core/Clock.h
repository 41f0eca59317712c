#pragma once
#include <optional>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

namespace Engine {

/// The device's local clock, for calendar rules (board lifetimes, names of kept files).
/// Tests replace it with a fake one through FakeClock.
class Clock {
public:
    /// The present local date and time to the second, or the fake one while a FakeClock lives.
    /// Main thread.
    static DateTime Now();
};

/// Makes Clock::Now return a set time while it lives (tests). Nested fakes restore the outer
/// one when they end.
class FakeClock {
public:
    explicit FakeClock(DateTime now);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    /// Sets what Clock::Now returns.
    void Set(DateTime now);
    /// Moves the fake time on by span (back when negative).
    void Advance(TimeSpan span);

private:
    std::optional<DateTime> _previous;
};

} // namespace Engine
