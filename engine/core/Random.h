#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>

#include "engine/core/Math.h"

namespace Engine {

/// The game's one random generator. Conventions: an integer range includes its lower bound and
/// excludes its upper bound (and returns the lower bound when both are equal); a float range
/// includes both bounds. Tests can script the unit values it yields.
class Random {
public:
    /// Restarts the sequence from seed.
    static void InitState(std::uint64_t seed);
    /// A value in [0, 1], both ends included.
    static float Value();
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// An integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// A point inside the unit ball.
    static Vector3 InsideUnitSphere();
    /// A point inside the unit disc.
    static Vector2 InsideUnitCircle();

    /// Queues unit values in [0, 1] that the next draws use instead of the generator:
    /// `Value` returns one as it is, `Range(float)` maps it onto [min, max], `Range(int)` onto
    /// [min, max) (a scripted 1 gives max - 1).
    static void Script(std::initializer_list<double> units);
    /// Drops every queued value.
    static void ClearScript();
    /// How many scripted values are still queued.
    static int ScriptedRemaining();

private:
    static double NextUnit(bool includeOne);
    static inline std::uint64_t _state = 0x9E3779B97F4A7C15ull;
    static inline std::deque<double> _script;
};

} // namespace Engine
