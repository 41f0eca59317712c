/*
 * Decides from environment variables and from the name of SDL's chosen driver whether a window
 * would be seen, writing a reason only on refusal.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>
#include <string_view>

namespace DisplayCheck {

namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, so it counts the same as one set to nothing; a string_view
    // may not be built from null.
    return value ? std::string_view(value) : std::string_view();
}

bool Invisible(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

} // namespace

bool DisplayNamed(std::string& reason) {
    if (!Variable("DISPLAY").empty() || !Variable("WAYLAND_DISPLAY").empty()) return true;
    const std::string_view asked = Variable("SDL_VIDEODRIVER");
    if (!asked.empty() && !Invisible(asked)) return true;
    reason = "no display was found (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
}

bool DriverShows(const std::string& videoDriver, std::string& reason) {
    if (!Invisible(videoDriver)) return true;
    reason =
        "no display was found (SDL opened the window on its '" + videoDriver + "' video driver, which shows nothing)";
    return false;
}

} // namespace DisplayCheck
