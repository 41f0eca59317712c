#include "engine/core/Sequence.h"

#include <new>
#include <vector>

#include "engine/core/Time.h"

namespace Engine {

namespace {

// The frames of ended sequences, kept by size in steps of 64 bytes up to 1 KiB (larger ones go
// straight back), at most KeptPerSize of each size. Sequences are made and ended on the game's
// thread, like everything else of a scene. Never destroyed: a scene kept in a static may end
// its sequences after every other static has gone.
class FramePool {
public:
    static constexpr std::size_t Step = 64;
    static constexpr std::size_t Sizes = 16;
    static constexpr std::size_t KeptPerSize = 128;

    static FramePool& Instance() {
        static FramePool* const pool = new FramePool;
        return *pool;
    }
    void* Take(std::size_t size) {
        const std::size_t kind = KindOf(size);
        if (kind >= Sizes) return ::operator new(size);
        std::vector<void*>& kept = _kept[kind];
        if (!kept.empty()) {
            void* frame = kept.back();
            kept.pop_back();
            return frame;
        }
        // Room for every frame this size may keep, so that giving one back never allocates.
        if (kept.capacity() < KeptPerSize) kept.reserve(KeptPerSize);
        return ::operator new((kind + 1) * Step);
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t kind = KindOf(size);
        if (kind < Sizes && _kept[kind].size() < _kept[kind].capacity()) {
            _kept[kind].push_back(frame);
            return;
        }
        ::operator delete(frame);
    }

private:
    static std::size_t KindOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / Step; }
    std::vector<void*> _kept[Sizes];
};

} // namespace

// Under the address sanitizer every frame is its own allocation, so that a frame used after its
// sequence ended is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define POPGRID_POOLED_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POPGRID_POOLED_FRAMES 0
#endif
#endif
#ifndef POPGRID_POOLED_FRAMES
#define POPGRID_POOLED_FRAMES 1
#endif

void* Sequence::promise_type::operator new(std::size_t size) {
    if constexpr (POPGRID_POOLED_FRAMES) return FramePool::Instance().Take(size);
    return ::operator new(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if constexpr (POPGRID_POOLED_FRAMES)
        FramePool::Instance().Give(frame, size);
    else
        ::operator delete(frame);
}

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
