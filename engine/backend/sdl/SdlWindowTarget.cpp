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
    target->_window = SDL_CreateWindow(def.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(1, def.Width), std::max(1, def.Height), flags);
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
    target->_painter = std::make_unique<SdlPainter>(target->_renderer);
    target->_pixelSize = target->PixelSize();
    return target;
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
    // frame that changed in one place (a pulsing label, a counter) is drawn there alone. Other
    // renderers may lose the frame at each present and draw it whole.
    std::optional<PixelRect> region;
    if (!_damaged && clear == _shownClear && _driver == "software" && SdlPainter::CoversFrame(list, size.x, size.y))
        region = ChangedRegion(_shown, list, static_cast<float>(size.x), static_cast<float>(size.y));
    if (region) {
        _painter->Draw(list, *region);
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
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: {
        // The window may have lost its pixels: the next frame is drawn even when unchanged.
        _damaged = true;
        Vector2Int size = PixelSize();
        if (size == _pixelSize) return false;
        _pixelSize = size;
        return true;
    }
    default: return false;
    }
}

void SdlWindowTarget::SetFullscreen(bool on) { SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool SdlWindowTarget::IsFullscreen() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindowTarget::Show() { SDL_ShowWindow(_window); }

std::uint32_t SdlWindowTarget::WindowId() const { return SDL_GetWindowID(_window); }

} // namespace Engine
