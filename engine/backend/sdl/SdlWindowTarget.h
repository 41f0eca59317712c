#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/WindowPlacement.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Engine {

class SdlPainter;

/// How the desktop window opens.
struct WindowDef {
    std::string Title = "Popgrid";
    /// Size in screen points (a high-DPI screen gives more pixels), when not `FitDisplay`.
    int Width = 540;
    int Height = 960;
    /// Opens at the remembered area when it still fits a display, else at the largest 9:16
    /// size that fits the first display's usable area (window frame included), centred there.
    bool FitDisplay = false;
    /// The area the window had last time (see `WindowPlacement::Remembered`), for `FitDisplay`.
    std::optional<ScreenArea> Remembered;
    bool Resizable = true;
    bool HighDpi = true;
    bool VSync = true;
    /// Opens hidden (tests); `Show` brings it up.
    bool Hidden = false;
};

/// The desktop window and its renderer. The renderer is SDL's software one unless
/// SDL_RENDER_DRIVER names another (the machines it runs on have no GPU, and a GPU driver emulated
/// on the CPU costs far more memory); window framebuffers are not emulated through OpenGL either
/// unless SDL_FRAMEBUFFER_ACCELERATION asks for it. The program owns the event loop and hands
/// each window event to `HandleEvent`.
class SdlWindowTarget {
public:
    /// Starts SDL's video and opens the window; nullptr and one error line when it cannot.
    static std::unique_ptr<SdlWindowTarget> Create(const WindowDef& def = {});
    ~SdlWindowTarget();
    SdlWindowTarget(const SdlWindowTarget&) = delete;
    SdlWindowTarget& operator=(const SdlWindowTarget&) = delete;

    /// Fills the frame with clear, draws list and shows the frame.
    void Present(const DrawList& list, Color clear = Color::Black());
    /// Like `Present`, but only when the frame would differ from the last one shown: another
    /// list or clear colour, or a window whose pixels were lost (resized, exposed, restored).
    /// True when it drew. The frame loop calls it every frame: a still screen costs no drawing.
    bool PresentChanged(const DrawList& list, Color clear = Color::Black());
    /// Whether the window lost the last frame shown (resized, exposed, restored): a frame loop
    /// with nothing new to show calls `PresentChanged` again only then.
    bool LostFrame() const { return _damaged; }
    /// Frames drawn and shown since the window opened.
    int PresentedFrames() const { return _presented; }
    /// Of those, the frames drawn only where they changed.
    int PartialFrames() const { return _partial; }
    /// Size of the frame in pixels (what draw lists and the camera's pixel size use).
    Vector2Int PixelSize() const;
    /// Size of the window in screen points.
    Vector2Int WindowSize() const;
    /// Pixels per screen point (above 1 on high-DPI screens): pointer positions come in points.
    float PixelScale() const;
    /// Looks at one event; true when it changed the frame's pixel size (set the camera's then).
    bool HandleEvent(const SDL_Event& event);
    /// Full screen on the desktop's resolution, or back to a window. Returns whether the frame's
    /// pixel size changed: it is read from the window after the change, never taken from the
    /// size asked for (without a window manager the window may keep its old size).
    bool SetFullscreen(bool on);
    bool IsFullscreen() const;
    void Show();
    /// The client area the window last had while it was a plain window (not full screen, not
    /// maximised), in screen points: what to remember for the next start.
    ScreenArea WindowedArea() const { return _windowed; }
    /// The usable area (without task bars) of every display, in screen points; empty when SDL's
    /// video is not running.
    static std::vector<ScreenArea> UsableDisplays();

    /// Whether presenting waits for the display (the software renderer does not: pace frames then).
    bool HasVSync() const { return _vsync; }
    /// Name of the SDL render driver in use ("software" by default).
    const std::string& DriverName() const { return _driver; }
    /// Name of the SDL video driver the window opened on ("x11", "wayland"; "offscreen" and
    /// "dummy" show nothing).
    const std::string& VideoDriverName() const { return _videoDriver; }
    std::uint32_t WindowId() const;
    SDL_Window* Window() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    SdlPainter& Painter() { return *_painter; }

private:
    SdlWindowTarget() = default;
    /// Reads the window's real size into the frame size (and draws the next frame whole); true
    /// when the size changed.
    bool Refresh();
    /// Notes the window's area as the windowed one when it is a plain window.
    void NoteWindowed();
    /// The window frame's width and height together (0, 0 when unknown or none).
    Vector2Int FrameSize() const;
    /// Once the window manager's frame is known, fits the window again if it sticks out.
    void FitFrame();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlPainter> _painter;
    Vector2Int _pixelSize;
    ScreenArea _windowed;
    /// Full screen made by covering the display with a frameless window (no window manager).
    bool _coverDisplay = false;
    /// Fitted to the display before its frame was known.
    bool _fitPending = false;
    /// The area the window was opened at.
    ScreenArea _asked;
    // The last frame shown by PresentChanged, and whether the window still shows it.
    DrawList _shown;
    Color _shownClear;
    bool _damaged = true;
    int _presented = 0;
    int _partial = 0;
    bool _vsync = false;
    std::string _driver;
    std::string _videoDriver;
};

} // namespace Engine
