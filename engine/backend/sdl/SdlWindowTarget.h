#pragma once
#include <cstdint>
#include <memory>
#include <string>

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
    /// Size in screen points (a high-DPI screen gives more pixels).
    int Width = 540;
    int Height = 960;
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
    /// Full screen on the desktop's resolution, or back to a window.
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    void Show();

    /// Whether presenting waits for the display (the software renderer does not: pace frames then).
    bool HasVSync() const { return _vsync; }
    /// Name of the SDL render driver in use ("software" by default).
    const std::string& DriverName() const { return _driver; }
    std::uint32_t WindowId() const;
    SDL_Window* Window() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    SdlPainter& Painter() { return *_painter; }

private:
    SdlWindowTarget() = default;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlPainter> _painter;
    Vector2Int _pixelSize;
    // The last frame shown by PresentChanged, and whether the window still shows it.
    DrawList _shown;
    Color _shownClear;
    bool _damaged = true;
    int _presented = 0;
    int _partial = 0;
    bool _vsync = false;
    std::string _driver;
};

} // namespace Engine
