#pragma once
#include <functional>
#include <string>

namespace Engine::Web {

/// The folder the browser keeps across page loads (IndexedDB under the file system layer). The
/// page mounts and loads it before the program starts; the save lives there.
inline constexpr const char* SaveFolder = "/save";

/// Runs frame once per animation frame of the browser, for good: the call does not return
/// (emscripten unwinds the stack and the browser calls back). Keep the loop's state outside.
[[noreturn]] void RunMainLoop(std::function<void()> frame);

/// Starts writing the save folder back to the browser's storage (done in the background; a
/// write asked for while one is running is done after it).
void PersistSave();

/// Starts watching the page's visibility. When it hides (another tab, the phone's home screen)
/// the save is written back at once, and `TakePageHidden` says so once: the browser runs no
/// frame while the page is hidden, so the first frame after it comes back pauses the game.
void WatchPageHidden();
bool TakePageHidden();

/// The page's size in page points (the canvas covers it; its pixels are these times the ratio).
int PageWidth();
int PageHeight();
/// The device's pixels per page point.
double DevicePixelRatio();

/// Puts text (a JSON object) where the page's scripts read it: `window.popgrid[key]`.
void Publish(const std::string& key, const std::string& json);

/// Milliseconds since the page began to load (the browser's performance clock).
double PageMilliseconds();

/// Reads a query parameter of the page's address ("" when absent).
std::string QueryParameter(const std::string& name);

} // namespace Engine::Web
