/*
 * Draws floats, integers and points from one 64-bit state and one script queue that the whole
 * program shares. The public draws all end in NextUnit, which takes a queued value if there is one
 * and otherwise advances the state.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace Engine {

namespace {
// splitmix64: small, fast and the same on every platform (standard distributions are not).
std::uint64_t Next(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void Random::InitState(std::uint64_t seed) {
    _state = seed * 0x2545F4914F6CDD1Dull + 0x9E3779B97F4A7C15ull;
    _script.clear();
}

double Random::NextUnit(bool includeOne) {
    if (!_script.empty()) {
        double u = _script.front();
        _script.pop_front();
        // A scripted value ignores includeOne, so an integer draw can receive exactly 1 here.
        return u < 0 ? 0 : (u > 1 ? 1 : u);
    }
    std::uint64_t bits = Next(_state) >> 11; // 53 bits
    // The largest 53-bit value divided by 2^53 - 1 is exactly 1; divided by 2^53 it stays below 1.
    return includeOne ? static_cast<double>(bits) / 9007199254740991.0 : static_cast<double>(bits) / 9007199254740992.0;
}

float Random::Value() { return static_cast<float>(NextUnit(true)); }

float Random::Range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) * NextUnit(true));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    double span = static_cast<double>(max) - min;
    int offset = static_cast<int>(std::floor(NextUnit(false) * span));
    // With Range(0, 5) a scripted 1 gives offset 5, which is pulled back to 4.
    if (offset >= max - min) offset = max - min - 1;
    return min + offset;
}

Vector3 Random::InsideUnitSphere() {
    // Points of the cube outside the ball are redrawn, which keeps the spread even. Each try uses
    // three draws, scripted ones included; 64 misses give the centre.
    for (int i = 0; i < 64; ++i) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
    return {};
}

Vector2 Random::InsideUnitCircle() {
    for (int i = 0; i < 64; ++i) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
    return {};
}

void Random::Script(std::initializer_list<double> units) { _script.insert(_script.end(), units.begin(), units.end()); }
void Random::ClearScript() { _script.clear(); }
int Random::ScriptedRemaining() { return static_cast<int>(_script.size()); }

} // namespace Engine
