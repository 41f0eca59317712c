#pragma once

namespace Engine {

class SdlWindowTarget;

/// What the desktop asked of the program during one pump of its events.
struct DesktopEvents {
    /// The window was closed (or the program asked to end).
    bool Quit = false;
    /// The window lost the keyboard focus, or the program went to the background.
    bool FocusLost = false;
    /// The window was minimised.
    bool Minimized = false;
    /// The frame's pixel size changed (read it from the window).
    bool Resized = false;
    /// F11 was pressed: full screen on or off.
    bool ToggleFullscreen = false;
    /// Escape (or a phone's back key) was pressed.
    bool Back = false;
};

/// Takes every pending SDL event. The mouse and the fingers go into `Engine::Input` in frame
/// pixels with the origin at the bottom left (window points are scaled by the window's pixel
/// scale); the mouse events SDL makes up from touches are skipped, since the touches come
/// themselves. Window events go to window (`HandleEvent`). Call once per frame after
/// `Input::BeginFrame` and before the scene's tick; it also shows, hides and holds the system
/// pointer as `Input::CursorVisible` and `Input::CursorLock` ask. Main thread only.
DesktopEvents PumpDesktopEvents(SdlWindowTarget& window);

} // namespace Engine
