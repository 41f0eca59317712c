#include "engine/backend/sdl/SdlHeadlessTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"

namespace Engine {

SdlHeadlessTarget::SdlHeadlessTarget(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        Log::Error(fmt::format("No headless frame of {} x {}: {}", _width, _height, SDL_GetError()));
        if (_surface) SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    _painter = std::make_unique<SdlPainter>(_renderer);
}

SdlHeadlessTarget::~SdlHeadlessTarget() {
    _painter.reset(); // its textures belong to the renderer
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SdlHeadlessTarget::Draw(const DrawList& list, Color clear) {
    if (!_renderer) return;
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    if (!SdlPainter::CoversFrame(list, _width, _height)) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
        SDL_RenderClear(_renderer);
    }
    _painter->Draw(list);
    SDL_RenderFlush(_renderer);
}

std::uint32_t SdlHeadlessTarget::PixelRgba(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    const auto* row =
        static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
    std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    return (argb << 8) | (argb >> 24);
}

Color SdlHeadlessTarget::PixelAt(int x, int y) const {
    std::uint32_t p = PixelRgba(x, y);
    return {((p >> 24) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f};
}

bool SdlHeadlessTarget::SavePng(const std::string& path) const {
    if (!_surface) return false;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    if (!file) {
        Log::Error(fmt::format("Could not write '{}': {}", path, SDL_GetError()));
        return false;
    }
    // The file is closed here, not by the image library, whose close drops the error of a
    // write that only fails when the buffer goes out (a full disk).
    const bool saved = IMG_SavePNG_RW(_surface, file, 0) == 0;
    const std::string saveError = saved ? std::string() : IMG_GetError();
    const bool closed = SDL_RWclose(file) == 0;
    if (!saved || !closed) {
        Log::Error(fmt::format("Could not write '{}': {}", path, saved ? SDL_GetError() : saveError));
        return false;
    }
    return true;
}

} // namespace Engine
