#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct SDL_Renderer;

namespace Engine {

class DrawList;
struct PixelRect;

/// Draws draw lists onto an SDL renderer (a window's or a headless surface's), every command kind
/// in list order. Circles, rounded boxes, glows and lines are painted once per look and size
/// bucket into textures and then blitted at the size they were painted (a scaled blit costs about
/// three times as much in software, a tinted one four times): the colour is painted in, except for
/// glows and small translucent looks, which are tinted. Text uses DejaVu Sans through SDL2_ttf,
/// one texture per string and colour kept in an LRU cache. Pictures come from the
/// `PictureLibrary` and are uploaded the first time they are drawn (tinted, stretched, turned).
/// Main thread only; the renderer must outlive the painter.
class SdlPainter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    /// Draws every command of list in order onto the renderer's current target, clipped by the
    /// list's clip commands (the clip is cleared before and after).
    void Draw(const DrawList& list);
    /// Draws list only within region (frame pixels), as if every clip of the list were narrowed
    /// to it: the pixels outside are left as they are. A frame that changed in one place is
    /// redrawn there alone.
    void Draw(const DrawList& list, const PixelRect& region);
    /// Whether the list's first command paints the whole width x height frame opaquely (the
    /// world's background does), so clearing the frame first can be skipped.
    static bool CoversFrame(const DrawList& list, int width, int height);

    /// Takes these font files instead of asking fontconfig for DejaVu Sans (empty: ask again).
    /// A file that cannot be opened gives one error line at the next text drawn; text is skipped.
    void SetFontFiles(std::string regular, std::string bold = {});
    /// Whether text can be drawn (looks for the fonts on first call).
    bool HasFont();
    /// Width and height in pixels of text at fontSize pixels ((0, 0) without a font).
    Vector2 MeasureText(std::string_view text, float fontSize, bool bold = false);

    /// Painted shapes kept, their bytes (with their masks'), and rendered strings kept.
    std::size_t CachedShapes() const;
    std::size_t CachedShapeBytes() const;
    std::size_t CachedStrings() const;
    /// Fonts open now: a few sizes at a time, however many sizes text is drawn at.
    std::size_t OpenFonts() const;
    /// Shape masks kept (the colour-free paintings looks are coloured from), and their bytes
    /// (1 to 4 per pixel, as many as the shape's channels).
    std::size_t CachedMasks() const;
    std::size_t CachedMaskBytes() const;
    /// Limits of the caches (least recently used entries go first; the newest entry always stays,
    /// even when it alone passes the byte limit). An entry limit below 1 counts as 1. The shape
    /// and string limits take hold at the next new entry, the mask limit at once. Painting a mask
    /// again is the costly part of a new look (colouring one is cheap): keep enough masks for the
    /// sizes a frame reuses (by default 512 masks or 6 MiB).
    void SetShapeCacheLimits(std::size_t entries, std::size_t bytes);
    void SetMaskCacheLimits(std::size_t entries, std::size_t bytes);
    void SetStringCacheLimits(std::size_t entries, std::size_t bytes);
    /// Drops every cached texture and mask (pictures too; they are uploaded again when drawn).
    void ClearCaches();

    SDL_Renderer* Renderer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
