/*
 * Turns UTF-8 strings into SDL textures and measures them, using SDL_ttf fonts. Get and Measure
 * both go through Ready, which loads the fonts on first need, and on a cache miss through Font,
 * which keeps a bounded set of open fonts. Font files are held in memory in _fontData and shared
 * by the sizes opened from them, so those bytes must outlive the open fonts. Finished strings and
 * measures are cached in _strings and _measures, and changing the font files empties both.
 */
#include "engine/backend/sdl/SdlText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Engine {

// Either name may come back empty. Load gives up without a regular font, while Font makes do
// without a bold one by emboldening the regular.
DejaVuFiles FindDejaVuFonts() {
#ifdef __EMSCRIPTEN__
    // The web build packs the fonts into its virtual file system.
    return {"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"};
#else
    DejaVuFiles files;
    if (!FcInit()) return files;
    auto find = [](bool bold) {
        std::string file;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* family = nullptr;
            FcChar8* path = nullptr;
            int weight = 0;
            // fontconfig always answers with some font: only take a real DejaVu Sans of the weight asked.
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                std::strcmp(reinterpret_cast<const char*>(family), "DejaVu Sans") == 0 &&
                FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                (weight >= FC_WEIGHT_BOLD) == bold)
                file = reinterpret_cast<const char*>(path);
            // family and path point into match, so file has taken its own copy before match is
            // destroyed.
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        return file;
    };
    files.regular = find(false);
    files.bold = find(true);
    // Only the file names are needed: let fontconfig free its caches and configuration.
    FcFini();
    return files;
#endif
}

SdlText::SdlText(SDL_Renderer* renderer) : _renderer(renderer) {}

// Fonts are closed before TTF_Quit, since SDL_ttf must still be running to close them. TTF_Quit
// runs only if TTF_Init succeeded here.
SdlText::~SdlText() {
    _strings.Clear();
    CloseFonts();
    if (_ttfStarted) TTF_Quit();
}

void SdlText::CloseFonts() {
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
    _fonts.clear();
    _fontUse.clear();
}

// The fonts are closed before _fontData is cleared, because open fonts still read from those
// bytes. Clearing _searched makes the next Ready load again, while _ttfStarted stays set so
// SDL_ttf is not started twice. An empty regular name brings back the DejaVu search, and bold is
// then ignored.
void SdlText::SetFontFiles(std::string regular, std::string bold) {
    _strings.Clear();
    CloseFonts();
    _fontData.clear();
    _measures.clear();
    _regularFile = std::move(regular);
    _boldFile = std::move(bold);
    _searched = false;
    _ready = false;
}

// Load is tried once and its result remembered, failure included, so a missing font logs one error
// and not one per string. Only SetFontFiles allows another try.
bool SdlText::Ready() {
    if (!_searched) {
        _searched = true;
        _ready = Load();
    }
    return _ready;
}

bool SdlText::Load() {
    if (!_ttfStarted) {
        if (TTF_Init() != 0) {
            Log::Error(fmt::format("Text is not drawn: SDL_ttf could not start ({})", TTF_GetError()));
            return false;
        }
        _ttfStarted = true;
    }
    if (_regularFile.empty()) {
        DejaVuFiles found = FindDejaVuFonts();
        _chosenRegular = found.regular;
        _chosenBold = found.bold;
    } else {
        _chosenRegular = _regularFile;
        _chosenBold = _boldFile;
    }
    if (_chosenRegular.empty()) {
        Log::Error("Text is not drawn: fontconfig found no DejaVu Sans font (install fonts-dejavu-core)");
        return false;
    }
    // Open once now so a bad file is reported here, in one line, and not on every string.
    TTF_Font* probe = OpenFont(_chosenRegular, 16);
    if (!probe) {
        Log::Error(
            fmt::format("Text is not drawn: the font '{}' could not be opened ({})", _chosenRegular, TTF_GetError()));
        return false;
    }
    _fonts[{16, false, 0}] = probe;
    return true;
}

// _data and _size are set only once the whole file is mapped or read; OpenFont takes a size of 0
// as failure. Empty files and those of 1 GiB or more are refused, which also keeps the size within
// the int that OpenFont passes to SDL.
SdlText::FontBytes::FontBytes(const std::string& file) {
#ifndef __EMSCRIPTEN__
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) < (1u << 30)) {
        void* mapped = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            _mapped = mapped;
            _data = static_cast<const unsigned char*>(mapped);
            _size = static_cast<std::size_t>(info.st_size);
        }
    }
    // A mapping stays valid after its descriptor is closed.
    close(fd);
#else
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return;
    // The stream was opened at its end, so the position is the file's length; a failed tellg gives
    // -1, which the next check turns away.
    const std::streamoff length = in.tellg();
    if (length <= 0 || length >= (1 << 30)) return;
    _read.resize(static_cast<std::size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(_read.data()), length)) {
        _read.clear();
        return;
    }
    _data = _read.data();
    _size = _read.size();
#endif
}

SdlText::FontBytes::~FontBytes() {
#ifndef __EMSCRIPTEN__
    if (_mapped) munmap(_mapped, _size);
#endif
}

TTF_Font* SdlText::OpenFont(const std::string& file, int size) {
    // FontBytes is built only when the file is not in the map yet, so further sizes of the same
    // font reuse the bytes.
    auto data = _fontData.try_emplace(file, file).first;
    if (data->second.Size() == 0) return TTF_OpenFont(file.c_str(), size); // says why it cannot
    SDL_RWops* rw = SDL_RWFromConstMem(data->second.Data(), static_cast<int>(data->second.Size()));
    // The 1 hands rw to SDL_ttf, which frees it with the font or when opening fails. The font
    // bytes are not copied.
    return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
}

// The returned font stays owned by _fonts and may be closed by a later call that needs room, so
// callers use it at once and do not keep it.
TTF_Font* SdlText::Font(int size, bool bold, int outline) {
    auto key = std::make_tuple(size, bold, outline);
    auto use = std::find(_fontUse.begin(), _fontUse.end(), key);
    if (use != _fontUse.end()) _fontUse.erase(use);
    // The most recently asked key sits at the back. It goes in before its font is opened, so the
    // list can hold keys that _fonts lacks; the search for the oldest passes over them.
    _fontUse.push_back(key);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    // Growing counters and floating texts ask for new sizes all the time: close the oldest.
    while (_fonts.size() >= MaxFonts) {
        auto oldest = _fonts.end();
        for (const auto& used : _fontUse)
            if (oldest = _fonts.find(used); oldest != _fonts.end()) break;
        // A font opened without being asked for (the probe) is older than any.
        if (oldest == _fonts.end()) oldest = _fonts.begin();
        TTF_CloseFont(oldest->second);
        // The list is trimmed while oldest still holds the key; erasing the entry first would
        // leave nothing to compare with.
        _fontUse.erase(std::remove(_fontUse.begin(), _fontUse.end(), oldest->first), _fontUse.end());
        _fonts.erase(oldest);
    }
    bool synthetic = bold && _chosenBold.empty();
    const std::string& file = bold && !synthetic ? _chosenBold : _chosenRegular;
    TTF_Font* font = OpenFont(file, size);
    // A bold file that does not open falls back to the regular one, emboldened by SDL_ttf.
    if (!font && bold && !synthetic) {
        synthetic = true;
        font = OpenFont(_chosenRegular, size);
    }
    if (!font) return nullptr;
    if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // Glyphs at fractions of a pixel: on whole pixels small captions open gaps inside words.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    _fonts[key] = font;
    return font;
}

const SdlText::Cache::Entry* SdlText::Get(std::string_view text, int size, bool bold, int outline, std::uint32_t rgba,
                                          int lineAlign) {
    if (text.empty() || size <= 0 || !Ready()) return nullptr;
    // Clamped before the key is built, so sizes 1024 and 2000 share one entry.
    size = std::min(size, 1024);
    const bool lines = text.find('\n') != std::string_view::npos;
    // Alignment means nothing on a single line, so it is keyed as 0 there and the same word is not
    // rendered once per alignment.
    Key key{std::string(text), size, outline, bold, rgba, lines ? lineAlign : 0};
    if (const Cache::Entry* e = _strings.Find(key)) return e;
    TTF_Font* font = Font(size, bold, outline);
    if (!font) return nullptr;
    // Red is in the top byte: 0xFF8000FF gives red 255, green 128, blue 0, alpha 255.
    SDL_Color colour{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                     static_cast<Uint8>(rgba)};
    // Alignment is state of the shared font, so it is set before each wrapped render; otherwise
    // the previous string's would apply.
    if (lines) TTF_SetFontWrappedAlign(font, lineAlign);
    // A wrap width of 0 breaks lines at newlines only.
    SDL_Surface* surface = !lines ? TTF_RenderUTF8_Blended(font, key.text.c_str(), colour)
                                  : TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), colour, 0);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return _strings.Insert(key, texture, w, h);
}

std::pair<int, int> SdlText::Measure(std::string_view text, int size, bool bold) {
    if (text.empty() || size <= 0 || !Ready()) return {0, 0};
    size = std::min(size, 1024);
    auto key = std::make_tuple(std::string(text), size, bold);
    if (auto known = _measures.find(key); known != _measures.end()) return known->second;
    const std::pair<int, int> measure = MeasureWithFont(text, size, bold);
    // A full cache is emptied whole, with no tracking of use; the measures are simply worked out
    // again.
    if (_measures.size() >= MaxMeasures) _measures.clear();
    _measures.emplace(std::move(key), measure);
    return measure;
}

std::pair<int, int> SdlText::MeasureWithFont(std::string_view text, int size, bool bold) {
    TTF_Font* font = Font(size, bold, 0);
    if (!font) return {0, 0};
    // Line by line: the widest line, and a line's height per line.
    int width = 0, lineCount = 0, lineHeight = 0;
    size_t start = 0;
    // The <= counts an empty last line: for "a\n" the first pass ends at 1 and sets start to 2,
    // which equals the size, so a second, empty line is measured.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, std::string(text.substr(start, end - start)).c_str(), &w, &h) != 0) return {0, 0};
        width = std::max(width, w);
        lineHeight = std::max(lineHeight, h);
        ++lineCount;
        start = end + 1;
    }
    if (lineCount > 1) lineHeight = std::max(lineHeight, TTF_FontLineSkip(font));
    return {width, lineHeight * lineCount};
}

} // namespace Engine
