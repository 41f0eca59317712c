/*
 * Drains SDL's event queue once per call and splits it three ways. The window target sees each
 * event first, keys, pointer and touches are written into the static Input state, and requests to
 * the program are gathered as flags in the returned DesktopEvents. Once the queue is empty, the
 * cursor state held by Input is passed back to SDL.
 */
#include "engine/backend/sdl/SdlDesktopEvents.h"

#include <SDL.h>

#include "engine/backend/sdl/SdlWindowTarget.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {

// Maps SDL's button numbers to Input's, where right is 1 and middle is 2, the reverse of SDL's
// order. Other buttons give -1, which the caller drops.
int ButtonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

KeyCode KeyOf(SDL_Keycode sym) {
    // Relies on KeyCode listing its letters in a row as SDL does: SDLK_c becomes A + 2. The digits
    // below work the same way from Alpha0.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    switch (sym) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    default: return KeyCode::None;
    }
}

// The system pointer as the game asked for it (`Input::SetCursorVisible`, `SetCursorLock`);
// SDL is told only of changes.
void ApplyCursor(SdlWindowTarget& window) {
    // -1 equals no real state, so the first call passes both settings to SDL.
    static int shownVisible = -1;
    static int shownLock = -1;
    const int visible = Input::CursorVisible() ? 1 : 0;
    if (visible != shownVisible) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        shownVisible = visible;
    }
    const int lock = static_cast<int>(Input::CursorLock());
    if (lock != shownLock) {
        // Locked uses relative mouse mode and Confined uses a window grab. Both are set on each
        // change, so going from one to the other also switches the old one off.
        SDL_SetRelativeMouseMode(Input::CursorLock() == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        if (SDL_Window* w = window.Window())
            SDL_SetWindowGrab(w, Input::CursorLock() == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
        shownLock = lock;
    }
}

} // namespace

DesktopEvents PumpDesktopEvents(SdlWindowTarget& window) {
    DesktopEvents out;
    // Read once before the loop, so positions in one pump are converted with the same scale and
    // height even if a resize arrives midway.
    const float scale = window.PixelScale();
    const Vector2Int pixels = window.PixelSize();
    // Window points (origin top left) to frame pixels (origin bottom left).
    auto fromPoints = [&](int x, int y) {
        // At scale 2 in a frame 1200 pixels high, the point (100, 50) becomes (200, 1100).
        return Vector2{static_cast<float>(x) * scale, static_cast<float>(pixels.y) - static_cast<float>(y) * scale};
    };
    // Touch positions come as fractions of the window.
    auto fromTouch = [&](float x, float y) {
        // A touch a quarter of the way down a 1200 pixel frame gets y = 0.75 * 1200 = 900.
        return Vector2{x * static_cast<float>(pixels.x), (1 - y) * static_cast<float>(pixels.y)};
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Runs ahead of the switch, so a resize is noticed whatever the cases below do with the
        // event. Flags are only ever raised here: two resizes in one pump still report one.
        if (window.HandleEvent(event)) out.Resized = true;
        switch (event.type) {
        case SDL_QUIT: out.Quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: out.FocusLost = true; break;
        case SDL_WINDOWEVENT:
            // Focus, minimise and close events of another window must not pause or end the
            // program.
            if (event.window.windowID != window.WindowId()) break;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.FocusLost = true;
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) out.Minimized = true;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.Quit = true;
            break;
        case SDL_KEYUP: Input::SetKey(KeyOf(event.key.keysym.sym), false); break;
        case SDL_KEYDOWN:
            // A held key sends repeated key-down events; without this, holding F11 would ask for a
            // full screen change again and again.
            if (event.key.repeat) break;
            Input::SetKey(KeyOf(event.key.keysym.sym), true);
            if (event.key.keysym.sym == SDLK_F11) out.ToggleFullscreen = true;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) out.Back = true;
            break;
        case SDL_MOUSEMOTION:
            // Without this, a single finger would move both the touch and the mouse pointer.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            {
                const Vector2 p = fromPoints(event.motion.x, event.motion.y);
                Input::SetPointerPosition(p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (int button = ButtonIndex(event.button.button); button >= 0) {
                const Vector2 p = fromPoints(event.button.x, event.button.y);
                // The position goes in first, so the press or release is registered where it
                // happened and not at the last motion event.
                Input::SetPointerPosition(p.x, p.y);
                Input::SetButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_FINGERDOWN: {
            const Vector2 p = fromTouch(event.tfinger.x, event.tfinger.y);
            // The id is narrowed to int in the same way for down, move and up, so the three calls
            // agree on the finger.
            Input::TouchDown(static_cast<int>(event.tfinger.fingerId), p.x, p.y);
            break;
        }
        case SDL_FINGERMOTION: {
            const Vector2 p = fromTouch(event.tfinger.x, event.tfinger.y);
            Input::TouchMove(static_cast<int>(event.tfinger.fingerId), p.x, p.y);
            break;
        }
        case SDL_FINGERUP: Input::TouchUp(static_cast<int>(event.tfinger.fingerId)); break;
        default: break;
        }
    }
    ApplyCursor(window);
    return out;
}

} // namespace Engine
