#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace Engine {

/// A timed sequence: a coroutine that runs over several frames. Move-only. Started by its owner
/// (`Component::StartSequence`), it runs at once up to its first wait; the scene resumes it
/// after `Update` each frame. Awaiting another `Sequence` starts that one at once and resumes
/// this one when it has ended. An exception thrown inside is rethrown where it is awaited, or
/// by the frame loop for a top-level sequence.
class [[nodiscard]] Sequence {
public:
    enum class Wait : std::uint8_t { None, Seconds, RealSeconds, Frame, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double remaining = 0;
        std::uint64_t frame = 0;
        co::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames come from a pool: a board starts one sequence per popping bubble, and the
        // frame of a sequence that has ended serves the next one of its size.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : _handle(handle) {}
    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    /// Whether the sequence has run to its end (an empty sequence counts as ended).
    bool Done() const { return !_handle || _handle.done(); }
    /// Gives up ownership of the coroutine (the scheduler takes it).
    Handle Release() { return std::exchange(_handle, {}); }

    /// Resumes the coroutine of handle as far as its waits allow this frame. Returns true when
    /// it has ended. Used by the scene's scheduler; a wait made during frame `frame` is not
    /// counted down in that frame.
    static bool Step(Handle handle, float delta, float unscaledDelta, std::uint64_t frame);

    struct Awaiter {
        Handle child;
        bool await_ready();
        void await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{_handle}; }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

/// Waits this many seconds of game time (held while the time scale is 0).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of real time (runs on while the game is paused).
struct WaitSecondsRealtime {
    double seconds;
    explicit WaitSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the next frame's sequence pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace Engine
