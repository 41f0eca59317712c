#pragma once
#include <string>

/// Whether the window mode has a display to show on. Without one SDL still opens a window, on
/// a video driver that draws nowhere, and the game would play unseen until killed.
namespace DisplayCheck {

/// Before the window opens: false, with the reason, when neither DISPLAY nor WAYLAND_DISPLAY
/// is set and SDL_VIDEODRIVER names no driver of its own (one that needs neither, as kmsdrm).
bool DisplayNamed(std::string& reason);

/// After it opened: false, with the reason, when SDL chose a video driver that shows nothing
/// ("offscreen", "dummy").
bool DriverShows(const std::string& videoDriver, std::string& reason);

/// What to use instead, for the message.
inline constexpr const char* Instead = "without a display, let the bot play with --headless --bot or draw the game "
                                       "with --screenshot FILE.png";

} // namespace DisplayCheck
