#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Engine {

class DrawList;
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
    bool _vsync = false;
    std::string _driver;
};

} // namespace Engine
