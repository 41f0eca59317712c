#include "engine/backend/sdl/SdlWindowTarget.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDiff.h"

namespace Engine {

std::unique_ptr<SdlWindowTarget> SdlWindowTarget::Create(const WindowDef& def) {
    // Default-priority hints: environment variables of the same names still win.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, def.VSync ? "1" : "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(fmt::format("No window: SDL video could not start ({})", SDL_GetError()));
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (def.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.HighDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.Hidden) flags = (flags & ~static_cast<Uint32>(SDL_WINDOW_SHOWN)) | SDL_WINDOW_HIDDEN;
    std::unique_ptr<SdlWindowTarget> target(new SdlWindowTarget());
    // Before the window manager has framed the window its frame is unknown: the window is
    // fitted as if it had none, and again once the frame shows (`HandleEvent`).
    const std::vector<ScreenArea> displays = def.FitDisplay ? UsableDisplays() : std::vector<ScreenArea>{};
    ScreenArea area{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                    std::max(1, def.Width), std::max(1, def.Height)};
    if (def.FitDisplay && !displays.empty()) area = WindowPlacement::Choose(displays, def.Remembered, {0, 0});
    target->_window = SDL_CreateWindow(def.Title.c_str(), area.X, area.Y, area.Width, area.Height, flags);
    if (!target->_window) {
        Log::Error(fmt::format("No window: {}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 rendererFlags = def.VSync ? SDL_RENDERER_PRESENTVSYNC : 0;
    target->_renderer = SDL_CreateRenderer(target->_window, -1, rendererFlags);
    if (!target->_renderer) {
        Log::Error(fmt::format("No renderer for the window: {}", SDL_GetError()));
        SDL_DestroyWindow(target->_window);
        target->_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(target->_renderer, &info) == 0) {
        target->_driver = info.name ? info.name : "";
        target->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    if (const char* video = SDL_GetCurrentVideoDriver()) target->_videoDriver = video;
    target->_painter = std::make_unique<SdlPainter>(target->_renderer);
    target->_fitPending = def.FitDisplay && !displays.empty();
    target->_asked = area;
    target->FitFrame();
    target->_pixelSize = target->PixelSize();
    target->NoteWindowed();
    return target;
}

std::vector<ScreenArea> SdlWindowTarget::UsableDisplays() {
    std::vector<ScreenArea> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

Vector2Int SdlWindowTarget::FrameSize() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0) return {0, 0};
    return {left + right, top + bottom};
}

void SdlWindowTarget::NoteWindowed() {
    if (_coverDisplay) return;
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    SDL_GetWindowSize(_window, &w, &h);
    if (w > 0 && h > 0) _windowed = {x, y, w, h};
}

void SdlWindowTarget::FitFrame() {
    if (!_fitPending) return;
    const Vector2Int frame = FrameSize();
    if (frame == Vector2Int{0, 0}) return;
    _fitPending = false;
    // The window manager took the place asked for as its frame's: ask again now that SDL knows
    // the frame, after fitting the area with it (a remembered place that fits stays).
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    SDL_GetWindowSize(_window, &w, &h);
    const ScreenArea placed = WindowPlacement::Choose(UsableDisplays(), _asked, frame);
    if (placed == ScreenArea{x, y, w, h}) return;
    SDL_SetWindowSize(_window, placed.Width, placed.Height);
    SDL_SetWindowPosition(_window, placed.X, placed.Y);
}

bool SdlWindowTarget::Refresh() {
    // The window may have lost its pixels: the next frame is drawn even when unchanged.
    _damaged = true;
    const Vector2Int size = PixelSize();
    if (size == _pixelSize) return false;
    _pixelSize = size;
    return true;
}

SdlWindowTarget::~SdlWindowTarget() {
    _painter.reset(); // its textures belong to the renderer
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlWindowTarget::Present(const DrawList& list, Color clear) {
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    Vector2Int size = PixelSize();
    if (!SdlPainter::CoversFrame(list, size.x, size.y)) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, byte(clear.r), byte(clear.g), byte(clear.b), 255);
        SDL_RenderClear(_renderer);
    }
    _painter->Draw(list);
    SDL_RenderPresent(_renderer);
    ++_presented;
}

bool SdlWindowTarget::PresentChanged(const DrawList& list, Color clear) {
    if (!_damaged && clear == _shownClear && list == _shown) return false;
    const Vector2Int size = PixelSize();
    // The software renderer draws into the window's own pixels, which keep the last frame: a
    // frame that changed in a few places (a pulsing label, a counter, the side walls) is drawn
    // there alone. Other renderers may lose the frame at each present and draw it whole.
    std::optional<std::vector<PixelRect>> regions;
    if (!_damaged && clear == _shownClear && _driver == "software" && SdlPainter::CoversFrame(list, size.x, size.y))
        regions = ChangedRegions(_shown, list, static_cast<float>(size.x), static_cast<float>(size.y));
    if (regions) {
        for (const PixelRect& region : *regions) _painter->Draw(list, region);
        SDL_RenderPresent(_renderer);
        ++_presented;
        ++_partial;
    } else {
        Present(list, clear);
    }
    _shown = list;
    _shownClear = clear;
    _damaged = false;
    return true;
}

Vector2Int SdlWindowTarget::PixelSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) SDL_GetWindowSize(_window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

Vector2Int SdlWindowTarget::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

float SdlWindowTarget::PixelScale() const {
    return static_cast<float>(PixelSize().x) / static_cast<float>(WindowSize().x);
}

bool SdlWindowTarget::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != WindowId()) return false;
    FitFrame();
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: NoteWindowed(); return Refresh();
    case SDL_WINDOWEVENT_MOVED: NoteWindowed(); return false;
    default: return false;
    }
}

bool SdlWindowTarget::SetFullscreen(bool on) {
    if (on == IsFullscreen()) return Refresh();
    if (on) {
        NoteWindowed();
        // Only a window manager makes SDL's full screen real: without one SDL reports the
        // display's size while the window keeps its own. A window that has a frame has a
        // manager; one without is made to cover its display itself, which any X server does.
        _coverDisplay = FrameSize() == Vector2Int{0, 0};
        if (_coverDisplay) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &bounds) != 0) return Refresh();
            SDL_SetWindowBordered(_window, SDL_FALSE);
            SDL_SetWindowPosition(_window, bounds.x, bounds.y);
            SDL_SetWindowSize(_window, bounds.w, bounds.h);
        } else {
            SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else {
        if (_coverDisplay) {
            _coverDisplay = false;
            SDL_SetWindowBordered(_window, SDL_TRUE);
            SDL_SetWindowSize(_window, _windowed.Width, _windowed.Height);
            SDL_SetWindowPosition(_window, _windowed.X, _windowed.Y);
        } else {
            SDL_SetWindowFullscreen(_window, 0);
        }
    }
    // Whatever was asked, the frame is as big as the window now says.
    return Refresh();
}

bool SdlWindowTarget::IsFullscreen() const {
    return _coverDisplay ||
           (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindowTarget::Show() { SDL_ShowWindow(_window); }

std::uint32_t SdlWindowTarget::WindowId() const { return SDL_GetWindowID(_window); }

} // namespace Engine
