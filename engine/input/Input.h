#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

/// How the system pointer is held by the window.
enum class CursorLockMode : std::uint8_t { None, Locked, Confined };

/// Where a finger is in its life this frame.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended };

/// A key of the keyboard, by what it means rather than where it sits.
enum class KeyCode : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Escape,
    Return,
    Space,
    Tab,
    Backspace,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftControl,
    RightControl,
    LeftShift,
    RightShift,
    Count
};

/// One finger on a touch screen. Positions in pixels, origin at the bottom left.
struct Touch {
    int FingerId = 0;
    Vector2 Position;
    TouchPhase Phase = TouchPhase::Began;
};

/// The pointer as the game reads it: buttons pressed, held and released this frame, the pointer
/// position in pixels with the origin at the bottom left of the window, the fingers down, and the
/// system cursor's look.
///
/// A frame of input is what was fed between two `BeginFrame` calls. The backend (or a test, or the
/// bot) runs, once per frame and in this order: `BeginFrame()`, then the events of the frame
/// (`SetPointer`, `SetButton`, `TouchDown`...), then `Scene::Tick`. So every FixedUpdate, Update,
/// LateUpdate, sequence step and LateFrame of that Tick sees the same "went down" / "went up" edges,
/// and the edges are cleared by the next `BeginFrame`, never inside a Tick.
///
/// A button changes at most once per frame: a press and a release that arrive in the same frame
/// (a very quick tap) show as a press in this frame and a release in the next, so a reader that
/// checks "went down" before "went up" never loses either edge.
class Input {
public:
    /// The number of mouse buttons tracked: 0 primary (left, or the first finger), 1 right, 2 middle.
    static constexpr int ButtonCount = 3;

    /// Whether button went down in this frame.
    static bool GetMouseButtonDown(int button);
    /// Whether button is held now.
    static bool GetMouseButton(int button);
    /// Whether button went up in this frame.
    static bool GetMouseButtonUp(int button);
    /// The pointer (mouse, or the first finger) in pixels, origin bottom left, z 0.
    static Vector3 MousePosition() { return {_position.x, _position.y, 0}; }
    /// How far the pointer moved since the previous frame, in pixels.
    static Vector2 MouseDelta() { return _position - _previousPosition; }

    /// Whether key went down in this frame, is held, or went up in this frame (keys change the
    /// way buttons do: at most once per frame, later changes waiting for the next frames).
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// Either control key is held.
    static bool ControlHeld() { return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl); }

    /// Fingers on the screen this frame, including those lifted in this frame.
    static int TouchCount() { return static_cast<int>(_touches.size()); }
    /// Touch index in [0, TouchCount()), in the order the fingers went down.
    static const Touch& GetTouch(int index) { return _touches[static_cast<size_t>(index)]; }

    /// The system cursor's visibility and lock mode, applied by the backend.
    static bool CursorVisible() { return _cursorVisible; }
    static void SetCursorVisible(bool visible) { _cursorVisible = visible; }
    static CursorLockMode CursorLock() { return _cursorLock; }
    static void SetCursorLock(CursorLockMode mode) { _cursorLock = mode; }

    // Feeding, by the backend, tests and the bot.

    /// Starts a new frame of input: clears this frame's edges and applies the next queued button
    /// change, if any. Call before feeding the frame's events and before `Scene::Tick`.
    static void BeginFrame();
    /// Moves the pointer (pixels, origin bottom left) and sets the primary button.
    static void SetPointer(float x, float y, bool down);
    /// Moves the pointer without touching the buttons.
    static void SetPointerPosition(float x, float y);
    /// Presses or releases a button (0..2); other numbers are ignored.
    static void SetButton(int button, bool down);
    /// Presses or releases a key (None and Count are ignored).
    static void SetKey(KeyCode key, bool down);
    /// A finger went down, moved or was lifted. The first finger down also drives the pointer and
    /// the primary button, as a mouse would.
    static void TouchDown(int fingerId, float x, float y);
    static void TouchMove(int fingerId, float x, float y);
    static void TouchUp(int fingerId);
    /// Forgets everything: buttons and keys up, no fingers, pointer at (0, 0), cursor visible and free.
    static void Reset();

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
        // Changes that arrived after this frame's edge, applied one per frame.
        std::vector<bool> queued;
    };
    static void Apply(ButtonState& b, bool down);
    static void Change(ButtonState& b, bool down);
    static void NextFrame(ButtonState& b);

    static ButtonState _buttons[ButtonCount];
    static ButtonState _keys[static_cast<int>(KeyCode::Count)];
    static Vector2 _position;
    static Vector2 _previousPosition;
    static std::vector<Touch> _touches;
    static int _pointerFinger;
    static bool _cursorVisible;
    static CursorLockMode _cursorLock;
};

} // namespace Engine
