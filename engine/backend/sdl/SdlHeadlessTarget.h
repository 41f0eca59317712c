#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace Engine {

class DrawList;
class SdlPainter;

/// A frame in memory: an RGBA surface drawn by SDL's software renderer, with no display and no
/// video driver. Tests, the bot's screenshots and benchmarks draw into it and save it as PNG.
class SdlHeadlessTarget {
public:
    /// A frame of width x height pixels; when SDL cannot make it, logs one error line and is not
    /// `Valid` (every call then does nothing).
    SdlHeadlessTarget(int width, int height);
    ~SdlHeadlessTarget();
    SdlHeadlessTarget(const SdlHeadlessTarget&) = delete;
    SdlHeadlessTarget& operator=(const SdlHeadlessTarget&) = delete;

    bool Valid() const { return _renderer != nullptr; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Fills the frame with clear, then draws list on it (finished when this returns).
    void Draw(const DrawList& list, Color clear = Color::Black());
    /// The pixel at x, y (origin top left) as 0xRRGGBBAA; 0 outside the frame.
    std::uint32_t PixelRgba(int x, int y) const;
    /// The pixel at x, y as a colour with components in [0, 1].
    Color PixelAt(int x, int y) const;
    /// Writes the frame as a PNG file; false (and one log line) when it cannot.
    bool SavePng(const std::string& path) const;

    /// The painter, for its fonts and caches.
    SdlPainter& Painter() { return *_painter; }
    SDL_Renderer* Renderer() const { return _renderer; }

private:
    int _width = 0;
    int _height = 0;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlPainter> _painter;
};

} // namespace Engine
