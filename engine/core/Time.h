#pragma once
#include <cstdint>

namespace Engine {

/// Game time as the scene's frame loop sets it. Read anywhere on the main thread.
class Time {
public:
    /// Seconds of the last frame, scaled by the time scale; inside a fixed step, the fixed step.
    static float Delta() { return _delta; }
    /// Seconds of the last frame, not scaled.
    static float UnscaledDelta() { return _unscaledDelta; }
    /// The fixed physics step in seconds of scaled time (0.02 unless changed).
    static float FixedDelta() { return _fixedDelta; }
    /// Sets the fixed step; 0 or less runs no fixed steps until it is set again.
    static void SetFixedDelta(float seconds) { _fixedDelta = seconds; }
    /// Multiplier of game time; 0 stops fixed steps, timed waits and the frame time.
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    /// Scaled seconds since the program's first frame.
    static double Now() { return _now; }
    /// Unscaled seconds since the program's first frame.
    static double RealNow() { return _realNow; }
    /// Number of frames ticked so far; the frame being ticked has this number.
    static std::uint64_t FrameCount() { return _frameCount; }

    /// Resets every value (tests and program start).
    static void Reset();

private:
    friend class Scene;
    static inline float _delta = 0;
    static inline float _unscaledDelta = 0;
    static inline float _fixedDelta = 0.02f;
    static inline float _timeScale = 1;
    static inline double _now = 0;
    static inline double _realNow = 0;
    static inline std::uint64_t _frameCount = 0;
};

inline void Time::Reset() {
    _delta = _unscaledDelta = 0;
    _fixedDelta = 0.02f;
    _timeScale = 1;
    _now = _realNow = 0;
    _frameCount = 0;
}

} // namespace Engine
