#pragma once
// Private to the SDL backend: includes SDL and SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/backend/sdl/SdlTextureCache.h"

namespace Engine {

/// Text for the painter: the DejaVu Sans fonts (regular and bold) found through fontconfig,
/// opened per pixel size, and a cache of rendered strings. Each string is rendered in its colour
/// (a tinted blit costs four times a plain one in software). When no font can be had, one error
/// line is logged and every string is skipped from then on.
class SdlText {
public:
    struct Key {
        std::string text;
        int size = 0;
        int outline = 0;
        bool bold = false;
        std::uint32_t rgba = 0;
        int align = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>{}(k.text) ^ (static_cast<std::size_t>(k.size) * 0x9E3779B1u) ^
                   (static_cast<std::size_t>(k.outline) << 20) ^ (k.bold ? 0x5bd1e995u : 0u) ^
                   (static_cast<std::size_t>(k.rgba) * 0x85EBCA6Bu) ^ (static_cast<std::size_t>(k.align) << 28);
        }
    };
    using Cache = SdlTextureCache<Key, KeyHash>;

    explicit SdlText(SDL_Renderer* renderer);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    /// Uses these font files instead of searching (empty: search again). Clears the caches.
    void SetFontFiles(std::string regular, std::string bold);
    /// The texture of text at size pixels in colour (0xRRGGBBAA), or of an outline of outline
    /// pixels around the glyphs when outline > 0; nullptr when there is no font or nothing to draw.
    /// Text with newlines is drawn on several lines, aligned by lineAlign (TTF_WRAPPED_ALIGN_*).
    const Cache::Entry* Get(std::string_view text, int size, bool bold, int outline, std::uint32_t rgba,
                            int lineAlign = TTF_WRAPPED_ALIGN_LEFT);
    /// Width and height in pixels of text drawn at size, lines broken at newlines (0, 0 without a font).
    std::pair<int, int> Measure(std::string_view text, int size, bool bold);
    /// Whether fonts could be found and opened (searches on first call).
    bool Ready();

    Cache& Strings() { return _strings; }
    /// Fonts open now (one per size, weight and outline asked for lately).
    size_t OpenFonts() const { return _fonts.size(); }

private:
    bool Load();
    TTF_Font* Font(int size, bool bold, int outline);
    TTF_Font* OpenFont(const std::string& file, int size);
    std::pair<int, int> MeasureWithFont(std::string_view text, int size, bool bold);
    void CloseFonts();

    SDL_Renderer* _renderer;
    bool _ttfStarted = false;
    bool _searched = false;
    bool _ready = false;
    std::string _regularFile;
    std::string _boldFile;
    std::string _chosenRegular;
    std::string _chosenBold;
    // A font file's bytes, mapped once (read on the web): every size opens its face on them, not
    // on the file, so a new size neither reads the disk nor keeps a copy of the file. Mapped,
    // only the pages of the glyphs drawn are in memory, and they are the system's file cache.
    class FontBytes {
    public:
        explicit FontBytes(const std::string& file);
        ~FontBytes();
        FontBytes(const FontBytes&) = delete;
        FontBytes& operator=(const FontBytes&) = delete;
        const unsigned char* Data() const { return _data; }
        std::size_t Size() const { return _size; }

    private:
        const unsigned char* _data = nullptr;
        std::size_t _size = 0;
#ifndef __EMSCRIPTEN__
        void* _mapped = nullptr;
#else
        std::vector<unsigned char> _read;
#endif
    };
    std::map<std::string, FontBytes> _fontData;
    std::map<std::tuple<int, bool, int>, TTF_Font*> _fonts;
    // The open fonts, least recently used first. Each one holds its face and its glyphs: text at
    // a few sizes is what a screen draws, strings are kept as textures and measures remembered,
    // so a handful of fonts is enough and the oldest is closed for a new size.
    static constexpr size_t MaxFonts = 6;
    std::vector<std::tuple<int, bool, int>> _fontUse;
    // Measures asked for before: a label fitting its box measures itself at several sizes at
    // every layout, and a size not open would open its font each time.
    std::map<std::tuple<std::string, int, bool>, std::pair<int, int>, std::less<>> _measures;
    static constexpr size_t MaxMeasures = 4096;
    Cache _strings{512, 8u << 20};
};

/// The files of the DejaVu Sans faces that fontconfig knows (empty when it knows none).
struct DejaVuFiles {
    std::string regular;
    std::string bold;
};
DejaVuFiles FindDejaVuFonts();

} // namespace Engine
