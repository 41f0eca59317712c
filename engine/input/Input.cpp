/*
 * Turns pointer, finger and key events into per-frame state held in static members, so the whole
 * program shares one set. Button and key setters go through Change, which applies a change at once
 * or queues it; BeginFrame then clears the edges and lets one queued change through for each
 * button and key. Touches live in their own list, and one finger at a time is mirrored to the
 * pointer position and button 0.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

Input::ButtonState Input::_buttons[Input::ButtonCount];
Input::ButtonState Input::_keys[static_cast<int>(KeyCode::Count)];
Vector2 Input::_position;
Vector2 Input::_previousPosition;
std::vector<Touch> Input::_touches;
// Negative means that no finger drives the pointer, so finger ids must be 0 or more.
int Input::_pointerFinger = -1;
bool Input::_cursorVisible = true;
CursorLockMode Input::_cursorLock = CursorLockMode::None;

bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < ButtonCount && _buttons[button].down; }

bool Input::GetMouseButton(int button) { return button >= 0 && button < ButtonCount && _buttons[button].held; }

bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < ButtonCount && _buttons[button].up; }

void Input::Apply(ButtonState& b, bool down) {
    // Setting the state a button already has must not raise an edge.
    if (b.held == down) return;
    b.held = down;
    (down ? b.down : b.up) = true;
}

namespace {
// Excluding both ends keeps the index inside _keys, which has Count entries.
bool KeyInRange(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
} // namespace

bool Input::GetKeyDown(KeyCode key) { return KeyInRange(key) && _keys[static_cast<int>(key)].down; }
bool Input::GetKey(KeyCode key) { return KeyInRange(key) && _keys[static_cast<int>(key)].held; }
bool Input::GetKeyUp(KeyCode key) { return KeyInRange(key) && _keys[static_cast<int>(key)].up; }

void Input::SetKey(KeyCode key, bool down) {
    if (KeyInRange(key)) Change(_keys[static_cast<int>(key)], down);
}

void Input::NextFrame(ButtonState& b) {
    b.down = b.up = false;
    if (!b.queued.empty()) {
        // Copied to a plain bool first, because vector<bool>::front() gives a proxy into storage
        // that erase then shifts.
        bool next = b.queued.front();
        b.queued.erase(b.queued.begin());
        Apply(b, next);
    }
}

void Input::BeginFrame() {
    // Saved before the frame's events move the pointer, so MouseDelta covers just this frame.
    _previousPosition = _position;
    for (auto& b : _buttons) NextFrame(b);
    for (auto& k : _keys) NextFrame(k);
    // Lifted fingers were reported for one frame; the others have not moved yet this frame.
    _touches.erase(
        std::remove_if(_touches.begin(), _touches.end(), [](const Touch& t) { return t.Phase == TouchPhase::Ended; }),
        _touches.end());
    for (auto& t : _touches) t.Phase = TouchPhase::Stationary;
}

void Input::SetPointer(float x, float y, bool down) {
    SetPointerPosition(x, y);
    SetButton(0, down);
}

void Input::SetPointerPosition(float x, float y) { _position = {x, y}; }

void Input::SetButton(int button, bool down) {
    if (button < 0 || button >= ButtonCount) return;
    Change(_buttons[button], down);
}

void Input::Change(ButtonState& b, bool down) {
    // Compares with the state after the queue has drained, not the current one. Press, release,
    // press within one frame from an idle button applies the first press and queues {false, true},
    // which show in the next two frames.
    bool last = b.queued.empty() ? b.held : b.queued.back();
    if (last == down) return;
    // One edge per frame: a second change waits for the next frame so neither edge is lost.
    if (b.down || b.up || !b.queued.empty()) {
        b.queued.push_back(down);
        return;
    }
    Apply(b, down);
}

void Input::TouchDown(int fingerId, float x, float y) {
    // An id whose touch ended this frame may go down again; it gets a second entry beside the
    // ended one.
    for (auto& t : _touches)
        if (t.FingerId == fingerId && t.Phase != TouchPhase::Ended) return;
    _touches.push_back({.FingerId = fingerId, .Position = {x, y}, .Phase = TouchPhase::Began});
    if (_pointerFinger < 0) {
        _pointerFinger = fingerId;
        SetPointer(x, y, true);
    }
}

void Input::TouchMove(int fingerId, float x, float y) {
    for (auto& t : _touches)
        if (t.FingerId == fingerId && t.Phase != TouchPhase::Ended) {
            t.Position = {x, y};
            // A finger that lands and moves in the same frame stays Began, so its start is not
            // hidden.
            if (t.Phase != TouchPhase::Began) t.Phase = TouchPhase::Moved;
        }
    if (fingerId == _pointerFinger) SetPointerPosition(x, y);
}

void Input::TouchUp(int fingerId) {
    for (auto& t : _touches)
        if (t.FingerId == fingerId && t.Phase != TouchPhase::Ended) t.Phase = TouchPhase::Ended;
    if (fingerId == _pointerFinger) {
        // Fingers still down do not take over the pointer; the next one to land does.
        _pointerFinger = -1;
        SetButton(0, false);
    }
}

void Input::Reset() {
    for (auto& b : _buttons) b = ButtonState{};
    for (auto& k : _keys) k = ButtonState{};
    _position = _previousPosition = {};
    _touches.clear();
    _pointerFinger = -1;
    _cursorVisible = true;
    _cursorLock = CursorLockMode::None;
}

} // namespace Engine
