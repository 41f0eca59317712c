#include "engine/core/Sequence.h"

#include "engine/core/Time.h"

namespace Engine {

bool Sequence::Step(Handle handle, float delta, float unscaledDelta, std::uint64_t frame) {
    if (handle.done()) return true;
    auto& p = handle.promise();
    switch (p.wait) {
    case Wait::Seconds:
        if (p.frame == frame) return false;
        p.remaining -= delta;
        if (p.remaining > 1e-5) return false;
        break;
    case Wait::RealSeconds:
        if (p.frame == frame) return false;
        p.remaining -= unscaledDelta;
        if (p.remaining > 1e-5) return false;
        break;
    case Wait::Frame:
        if (p.frame == frame) return false;
        break;
    case Wait::Child:
        if (!Step(p.child, delta, unscaledDelta, frame)) return false;
        break;
    case Wait::None: break;
    }
    p.wait = Wait::None;
    p.child = {};
    handle.resume();
    return handle.done();
}

bool Sequence::Awaiter::await_ready() {
    if (!child) return true;
    // The nested sequence starts at once, on this call stack, up to its first wait.
    child.resume();
    return child.done();
}

void Sequence::Awaiter::await_suspend(Handle parent) noexcept {
    auto& p = parent.promise();
    p.wait = Wait::Child;
    p.child = child;
    p.frame = Time::FrameCount();
}

void Sequence::Awaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::Wait::Seconds;
    p.remaining = seconds;
    p.frame = Time::FrameCount();
}

void WaitSecondsRealtime::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::Wait::RealSeconds;
    p.remaining = seconds;
    p.frame = Time::FrameCount();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::Wait::Frame;
    p.frame = Time::FrameCount();
}

} // namespace Engine
