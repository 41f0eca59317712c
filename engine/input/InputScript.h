#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Scene;

/// A scripted pointer for tests and the bot: one entry per frame, fed into `Input` by `Step`.
///
///     InputScript script;
///     script.Press(540, 300).Move(600, 320).Release();
///     script.Run(scene, 1 / 60.0f); // three frames: press, drag, release
class InputScript {
public:
    /// A frame in which the pointer moves to (x, y) (pixels, origin bottom left) and goes down.
    InputScript& Press(float x, float y);
    /// A frame in which the pointer moves to (x, y); the button keeps its state.
    InputScript& Move(float x, float y);
    /// A frame in which the primary button goes up where the pointer is.
    InputScript& Release();
    /// A frame in which the pointer moves to (x, y) and goes up.
    InputScript& Release(float x, float y);
    /// A press and, in the next frame, a release at (x, y).
    InputScript& Tap(float x, float y) { return Press(x, y).Release(); }
    /// frames frames in which nothing changes.
    InputScript& Wait(int frames);

    /// Starts the next frame of input (`Input::BeginFrame`) and feeds the next entry, if any.
    /// Returns false once every entry has been fed (it still begins the frame).
    bool Step();
    /// Steps and ticks the scene with frameSeconds per frame until every entry has been fed.
    void Run(Scene& scene, float frameSeconds);
    /// Entries not yet fed.
    int Remaining() const { return static_cast<int>(_frames.size() - _next); }

private:
    struct Frame {
        bool move = false;
        Vector2 position;
        int button = -1; // -1 no change, 0 up, 1 down
    };
    std::vector<Frame> _frames;
    size_t _next = 0;
};

} // namespace Engine
