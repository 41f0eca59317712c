/*
 * Renders draw lists into an SDL surface in main memory and reads the result back. The software
 * renderer writes straight into the surface, so PixelRgba and SavePng read its pixels without a
 * copy from a device. Draw flushes the renderer at its end, which those reads depend on. If
 * creation fails, both the surface and the renderer are null, and the methods test for that before
 * using them.
 */
#include "engine/backend/sdl/SdlHeadlessTarget.h"

#include <SDL.h>
#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/SdlPainter.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"

namespace Engine {

SdlHeadlessTarget::SdlHeadlessTarget(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    // Covers both failures, as the renderer also stays null when there was no surface. The error
    // text is read before the surface is freed, because later SDL calls may replace it.
    if (!_renderer) {
        Log::Error(fmt::format("No headless frame of {} x {}: {}", _width, _height, SDL_GetError()));
        if (_surface) SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    // Made even without a renderer, so Painter() always has an object to return.
    _painter = std::make_unique<SdlPainter>(_renderer);
}

SdlHeadlessTarget::~SdlHeadlessTarget() {
    _painter.reset(); // its textures belong to the renderer
    // The renderer goes before the surface it draws into.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SdlHeadlessTarget::Draw(const DrawList& list, Color clear) {
    if (!_renderer) return;
    // Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, where plain truncation
    // would give 127.
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // The clear is skipped when the first command paints the whole frame opaquely, since no
    // cleared pixel would remain visible.
    if (!SdlPainter::CoversFrame(list, _width, _height)) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
        SDL_RenderClear(_renderer);
    }
    _painter->Draw(list);
    // SDL may queue drawing commands; this carries them out so the surface holds the finished
    // frame.
    SDL_RenderFlush(_renderer);
}

std::uint32_t SdlHeadlessTarget::PixelRgba(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    // The pitch is in bytes and may exceed width * 4, so the row is found with byte arithmetic
    // before being read as pixels.
    const auto* row =
        static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
    std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    // Moves alpha from the top byte to the bottom: 0xFF3C8CE6 becomes 0x3C8CE6FF.
    return (argb << 8) | (argb >> 24);
}

Color SdlHeadlessTarget::PixelAt(int x, int y) const {
    std::uint32_t p = PixelRgba(x, y);
    return {((p >> 24) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f};
}

bool SdlHeadlessTarget::SavePng(const std::string& path) const {
    if (!_surface) return false;
    // The frame is ARGB8888: in memory, on this little-endian machine, B G R A per pixel.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    std::vector<std::uint8_t> bytes;
    // The first pass only measures, so the buffer can be sized before the second pass encodes into
    // it.
    bool encoded = png_image_write_get_memory_size(image, size, 0, _surface->pixels, _surface->pitch, nullptr) != 0;
    if (encoded) {
        bytes.resize(size);
        encoded = png_image_write_to_memory(&image, bytes.data(), &size, 0, _surface->pixels, _surface->pitch,
                                            nullptr) != 0;
    }
    if (!encoded) {
        Log::Error(fmt::format("Could not write '{}': {}", path, image.message));
        png_image_free(&image);
        return false;
    }
    // The file is closed here and its close checked: a write that only fails when the buffer
    // goes out (a full disk) fails the save.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error(fmt::format("Could not write '{}': {}", path, std::strerror(errno)));
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, size, file) == size;
    // The flush comes first in the expression, so it runs even after a short write.
    written = std::fflush(file) == 0 && written;
    // Saved now because fclose may change errno; the message uses this copy when the write or
    // flush failed.
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        Log::Error(fmt::format("Could not write '{}': {}", path, std::strerror(written ? errno : error)));
        return false;
    }
    return true;
}

} // namespace Engine
