#include "engine/backend/sdl/SdlPainter.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/SdlText.h"
#include "engine/backend/sdl/SdlTextureCache.h"
#include "engine/backend/sdl/ShapeArt.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/PictureLibrary.h"
#include "engine/ui/TextFit.h"

namespace Engine {
namespace {

// Software blits that tint (colour or alpha modulation) cost four to five times a plain blended
// blit, and blended rectangle fills ten times an opaque one. So looks are coloured into their
// textures (alpha in 32 steps for big ones) and translucent fills are blitted from a coloured tile.
// Only glows (small and many-coloured particles) and small translucent looks are tinted.

// A sliced box keeps only its picture's ends and a few texels of its alike middle (a panel's
// whole picture would take up to a MiB as a mask, again as its colouring and again as its
// texture); it is laid out again when drawn.
enum class ShapeKind : std::uint8_t { Circle, Box, Corner, Capsule, Tile, SlicedBox };

// The colour-free geometry of a look: one mask each.
struct MaskKey {
    ShapeKind kind = ShapeKind::Circle;
    Shade shade = Shade::Flat;
    std::uint16_t width = 0, height = 0;
    std::uint16_t radius = 0, outline = 0; // quarter pixels
    bool operator==(const MaskKey&) const = default;
};

struct LookKey {
    MaskKey mask;
    std::uint32_t fill = 0, outline = 0; // 0xRRGGBBAA
    bool operator==(const LookKey&) const = default;
};

std::size_t Mix(std::uint64_t h) {
    h ^= h >> 31;
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}
std::uint64_t Pack(const MaskKey& k) {
    return static_cast<std::uint64_t>(k.kind) | (static_cast<std::uint64_t>(k.shade) << 4) |
           (static_cast<std::uint64_t>(k.width) << 8) | (static_cast<std::uint64_t>(k.height) << 22) |
           (static_cast<std::uint64_t>(k.radius) << 36) | (static_cast<std::uint64_t>(k.outline) << 50);
}
struct MaskKeyHash {
    std::size_t operator()(const MaskKey& k) const { return Mix(Pack(k)); }
};
struct LookKeyHash {
    std::size_t operator()(const LookKey& k) const {
        return Mix(Pack(k.mask) ^ (static_cast<std::uint64_t>(k.fill) << 17) ^
                   (static_cast<std::uint64_t>(k.outline) * 0xC2B2AE3Dull));
    }
};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
Rgba8 ToRgba8(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
std::uint32_t Packed(Rgba8 c) {
    return (static_cast<std::uint32_t>(c.r) << 24) | (static_cast<std::uint32_t>(c.g) << 16) |
           (static_cast<std::uint32_t>(c.b) << 8) | c.a;
}
Rgba8 Unpacked(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}
// Alpha in 32 steps, so a fade makes a handful of textures rather than one per frame.
std::uint8_t StepAlpha(std::uint8_t a) {
    return a == 255 ? 255 : static_cast<std::uint8_t>((a * 31 + 127) / 255 * 255 / 31);
}
std::uint16_t Quarter(float px) { return static_cast<std::uint16_t>(std::clamp(std::lround(px * 4), 0l, 65535l)); }
int Round(float v) { return static_cast<int>(std::lround(v)); }

// Sizes are painted in buckets: exact up to 48 pixels, then in steps of 2, 4 and 8 pixels. A
// ball growing from nothing then paints a few dozen sizes, and a bucket is at most a few pixels
// off (drawn at its own size: a scaled blit costs three times as much).
int Bucket(int px) {
    px = std::clamp(px, 1, 4096);
    if (px <= 48) return px;
    int step = px <= 128 ? 2 : px <= 512 ? 4 : 8;
    return (px + step / 2) / step * step;
}

constexpr int LargeArea = 512 * 512; // bigger flat boxes are built from corners and fills
constexpr int SmallArea = 64 * 64;   // smaller translucent looks are tinted instead of coloured
// Translucent fills are tiled from one painted tile per colour: a veil over the whole frame takes
// a few dozen blits, and each colour's tile (with its mask) costs 135 KiB, not the 530 of 256.
constexpr int TileSize = 128;
// Boxes with pictures bigger than this are sliced where their look allows, keeping this many
// texels of each alike middle: a few dozen blits for a panel, of the same pixels.
constexpr int SliceArea = 128 * 128;
constexpr int SliceMiddle = 32;

} // namespace

struct SdlPainter::Impl {
    SDL_Renderer* renderer;
    SdlTextureCache<LookKey, LookKeyHash> looks{2048, 12u << 20};
    // Masks, least recently used last, each in the channels its shape needs.
    std::list<std::pair<MaskKey, PackedMask>> maskOrder;
    std::unordered_map<MaskKey, std::list<std::pair<MaskKey, PackedMask>>::iterator, MaskKeyHash> masks;
    std::size_t maskBytes = 0;
    // A mask is the costly part of a look (colouring it is cheap), but one is only needed while
    // its looks are being made: a few per recent size is plenty.
    std::size_t maskLimitEntries = 512;
    std::size_t maskLimitBytes = 6u << 20;
    std::vector<std::uint32_t> scratch;
    static constexpr std::size_t ScratchKept = 128 * 128; // pixels
    SdlText text;
    std::unordered_map<std::string, FittedText> fits;
    struct Image {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
    };
    std::unordered_map<std::string, Image> images;
    std::unordered_set<std::string> missingImages;
    std::vector<SDL_Rect> clips;
    size_t baseClips = 0; // clips of the region being drawn, under the list's own
    bool clippedAway = false;

    explicit Impl(SDL_Renderer* r) : renderer(r), text(r) {}
    ~Impl() { DropImages(); }

    void DropImages() {
        for (auto& [name, image] : images) SDL_DestroyTexture(image.texture);
        images.clear();
        missingImages.clear();
    }

    const PackedMask& Mask(const MaskKey& key) {
        if (auto it = masks.find(key); it != masks.end()) {
            maskOrder.splice(maskOrder.begin(), maskOrder, it->second);
            return it->second->second;
        }
        ShapeMask m;
        float radius = key.radius / 4.0f, outline = key.outline / 4.0f;
        bool glossy = key.shade == Shade::Glossy, glow = key.shade == Shade::Glow;
        switch (key.kind) {
        case ShapeKind::Circle:
        case ShapeKind::Corner: m = ShapeArt::Circle(key.width, glossy, glow, outline); break;
        case ShapeKind::Box: m = ShapeArt::Box(key.width, key.height, radius, glossy, glow, outline); break;
        case ShapeKind::Capsule: m = ShapeArt::Capsule(key.width, outline); break;
        case ShapeKind::Tile: m = ShapeArt::Box(key.width - 2, key.height - 2, 0, false, false, 0); break;
        case ShapeKind::SlicedBox:
            m = ShapeArt::BoxSliced(key.width, key.height, radius, glossy, glow, outline, Slices(key));
            break;
        }
        if (key.kind == ShapeKind::Tile)
            for (auto& t : m.texels) t.coverage = 255; // edge to edge, no margin
        PackedMask packed = ShapeArt::Pack(m);
        m = {};
        maskBytes += packed.Bytes();
        maskOrder.emplace_front(key, std::move(packed));
        masks[key] = maskOrder.begin();
        TrimMasks();
        return maskOrder.front().second;
    }

    static ShapeArt::BoxSlices Slices(const MaskKey& key) {
        return ShapeArt::SliceBox(key.width, key.height, key.radius / 4.0f, key.shade == Shade::Glossy,
                                  key.shade == Shade::Glow, key.outline / 4.0f, SliceMiddle);
    }

    // Drops the least recently used masks beyond the limits. The newest always stays (a caller
    // colours it next), even when it alone passes the byte limit.
    void TrimMasks() {
        while (maskOrder.size() > 1 && (maskOrder.size() > maskLimitEntries || maskBytes > maskLimitBytes)) {
            auto last = std::prev(maskOrder.end());
            maskBytes -= last->second.Bytes();
            masks.erase(last->first);
            maskOrder.erase(last);
        }
    }

    // The texture of a look; fill and outline are 0xRRGGBBAA (white for tinted looks).
    const SdlTextureCache<LookKey, LookKeyHash>::Entry* Look(const LookKey& key) {
        if (auto* e = looks.Find(key)) return e;
        const PackedMask& mask = Mask(key.mask);
        scratch.resize(mask.coverage.size());
        ShapeArt::Colour(mask, Unpacked(key.fill), Unpacked(key.outline), scratch.data());
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, mask.width, mask.height);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, scratch.data(), mask.width * 4);
        // A panel's look is made once: its pixels need not stay after it (the bubbles' do).
        if (scratch.size() > ScratchKept) std::vector<std::uint32_t>().swap(scratch);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return looks.Insert(key, t, mask.width, mask.height);
    }

    // Chooses how a look of this colour is made: coloured in (tint white) or white and tinted.
    struct Paint {
        std::uint32_t fill = 0xFFFFFFFFu, outline = 0;
        Color tint = Color::White();
    };
    static Paint Choose(Color fill, Color outline, bool hasOutline, bool glow, int area) {
        Paint p;
        Rgba8 f = ToRgba8(fill);
        if (glow) {
            p.tint = fill;
            return p;
        }
        if (f.a < 255 && area <= SmallArea && !hasOutline) {
            // Small and translucent: colour in the opaque colour, fade by alpha at drawing.
            p.tint = Color{1, 1, 1, fill.a};
            f.a = 255;
        } else {
            f.a = StepAlpha(f.a);
        }
        p.fill = Packed(f);
        if (hasOutline) {
            Rgba8 o = ToRgba8(outline);
            o.a = StepAlpha(o.a);
            p.outline = Packed(o);
        }
        return p;
    }

    static void Tint(SDL_Texture* t, Color c) {
        SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(t, Byte(c.a));
    }

    void Blit(const SdlTextureCache<LookKey, LookKeyHash>::Entry& e, Color tint, float cx, float cy, double angle = 0) {
        Tint(e.texture, tint);
        SDL_Rect dst{Round(cx - e.width * 0.5f), Round(cy - e.height * 0.5f), e.width, e.height};
        if (std::fabs(angle) > 0.01)
            SDL_RenderCopyEx(renderer, e.texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        else
            SDL_RenderCopy(renderer, e.texture, nullptr, &dst);
    }

    // A plain rectangle: opaque ones are filled, translucent ones blitted from a coloured tile.
    void FillArea(SDL_Rect box, Color c) {
        if (box.w <= 0 || box.h <= 0) return;
        Rgba8 q = ToRgba8(c);
        if (q.a == 0) return;
        if (q.a == 255) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, q.r, q.g, q.b, 255);
            SDL_RenderFillRect(renderer, &box);
            return;
        }
        LookKey key;
        key.mask.kind = ShapeKind::Tile;
        key.mask.width = key.mask.height = TileSize + 2;
        q.a = StepAlpha(q.a);
        key.fill = Packed(q);
        auto* e = Look(key);
        if (!e) return;
        Tint(e->texture, Color::White());
        for (int y = box.y; y < box.y + box.h; y += e->height)
            for (int x = box.x; x < box.x + box.w; x += e->width) {
                SDL_Rect src{0, 0, std::min(e->width, box.x + box.w - x), std::min(e->height, box.y + box.h - y)};
                SDL_Rect dst{x, y, src.w, src.h};
                SDL_RenderCopy(renderer, e->texture, &src, &dst);
            }
    }

    void Circle(const DrawCommand& d) {
        float r = d.rect.w;
        bool glow = d.shade == Shade::Glow;
        bool outline = d.outline > 0 && !glow;
        // A see-through shape may still show its outline.
        if (r < 0.25f || (d.color.a <= 0 && !(outline && d.outlineColor.a > 0))) return;
        LookKey key;
        key.mask.kind = ShapeKind::Circle;
        key.mask.shade = d.shade;
        key.mask.width = key.mask.height = static_cast<std::uint16_t>(Bucket(Round(2 * r)));
        if (outline) key.mask.outline = Quarter(d.outline);
        Paint paint = Choose(d.color, d.outlineColor, outline, glow, key.mask.width * key.mask.width);
        key.fill = paint.fill;
        key.outline = paint.outline;
        if (auto* e = Look(key)) Blit(*e, paint.tint, d.rect.x, d.rect.y);
    }

    void RoundedRect(const DrawCommand& d) {
        const PixelRect& r = d.rect;
        int w = Round(r.w), h = Round(r.h);
        bool glow = d.shade == Shade::Glow;
        bool outline = d.outline > 0 && !glow;
        if (r.w < 0.5f || r.h < 0.5f || (d.color.a <= 0 && !(outline && d.outlineColor.a > 0))) return;
        // A box looks the same after half a turn (a square after a quarter), and its light comes
        // from the top of the screen whatever its turn: only other turns need SDL's costly rotation.
        bool square = std::abs(w - h) <= 1;
        double angle = std::fmod(static_cast<double>(d.rotation), 180.0);
        if (angle < 0) angle += 180.0;
        if (std::fabs(angle - 90.0) < 0.01) {
            if (!square) std::swap(w, h);
            angle = 0;
        } else if (square && angle > 90.0) {
            angle -= 90.0;
        }
        if (angle < 0.01 || angle > 179.99) angle = 0;
        bool turned = angle != 0;
        float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
        if (d.radius < 0.5f && d.shade == Shade::Flat && !outline && !turned) {
            FillArea({Round(cx - w * 0.5f), Round(cy - h * 0.5f), w, h}, d.color);
            return;
        }
        if (static_cast<long>(w) * h > LargeArea && !glow) {
            LargeRoundedRect(d);
            return;
        }
        LookKey key;
        key.mask.kind = ShapeKind::Box;
        key.mask.shade = d.shade;
        key.mask.width = static_cast<std::uint16_t>(Bucket(w));
        key.mask.height = static_cast<std::uint16_t>(Bucket(h));
        key.mask.radius = Quarter(d.radius);
        if (outline) key.mask.outline = Quarter(d.outline);
        Paint paint = Choose(d.color, d.outlineColor, outline, glow, w * h);
        key.fill = paint.fill;
        key.outline = paint.outline;
        // A turned box needs its whole picture for SDL to turn.
        if (!turned && (key.mask.width + 2) * (key.mask.height + 2) > SliceArea) {
            key.mask.kind = ShapeKind::SlicedBox;
            const ShapeArt::BoxSlices slices = Slices(key.mask);
            if (slices.Sliced()) {
                if (auto* e = Look(key)) BlitSliced(*e, slices, paint.tint, cx, cy);
                return;
            }
            key.mask.kind = ShapeKind::Box;
        }
        if (auto* e = Look(key)) Blit(*e, paint.tint, cx, cy, angle);
    }

    // A sliced look laid out at its whole size centred on (cx, cy): each end once, each middle
    // repeated to its whole length. The same pixels as the whole picture blitted there.
    void BlitSliced(const SdlTextureCache<LookKey, LookKeyHash>::Entry& e, const ShapeArt::BoxSlices& slices,
                    Color tint, float cx, float cy) {
        Tint(e.texture, tint);
        // Pieces along one axis: (source start, source length, destination start, destination length).
        struct Piece {
            int from, length, to, span;
        };
        auto pieces = [](const ShapeArt::BoxSlices::Axis& axis, int origin, Piece* out) {
            if (!axis.Sliced()) {
                out[0] = {0, axis.whole, origin, axis.whole};
                return 1;
            }
            out[0] = {0, axis.ends, origin, axis.ends};
            out[1] = {axis.ends, axis.middle, origin + axis.ends, axis.whole - 2 * axis.ends};
            out[2] = {axis.ends + axis.middle, axis.ends, origin + axis.whole - axis.ends, axis.ends};
            return 3;
        };
        Piece columns[3], rows[3];
        const int columnCount = pieces(slices.columns, Round(cx - slices.columns.whole * 0.5f), columns);
        const int rowCount = pieces(slices.rows, Round(cy - slices.rows.whole * 0.5f), rows);
        for (int r = 0; r < rowCount; ++r) {
            const Piece& row = rows[r];
            for (int y = 0; y < row.span; y += row.length) {
                const int h = std::min(row.length, row.span - y);
                for (int c = 0; c < columnCount; ++c) {
                    const Piece& column = columns[c];
                    for (int x = 0; x < column.span; x += column.length) {
                        const int w = std::min(column.length, column.span - x);
                        SDL_Rect src{column.from, row.from, w, h};
                        SDL_Rect dst{column.to + x, row.to + y, w, h};
                        SDL_RenderCopy(renderer, e.texture, &src, &dst);
                    }
                }
            }
        }
    }

    // A big flat rounded box from four painted corners and three fills (no blended overlaps).
    void FlatComposite(SDL_Rect box, int radius, Color c) {
        if (box.w <= 0 || box.h <= 0) return;
        radius = std::clamp(radius, 0, std::min(box.w, box.h) / 2);
        if (radius == 0) {
            FillArea(box, c);
            return;
        }
        FillArea({box.x + radius, box.y, box.w - 2 * radius, radius}, c);
        FillArea({box.x, box.y + radius, box.w, box.h - 2 * radius}, c);
        FillArea({box.x + radius, box.y + box.h - radius, box.w - 2 * radius, radius}, c);
        LookKey key;
        key.mask.kind = ShapeKind::Corner;
        key.mask.width = key.mask.height = static_cast<std::uint16_t>(2 * radius);
        Paint paint = Choose(c, c, false, false, LargeArea);
        key.fill = paint.fill;
        auto* e = Look(key);
        if (!e) return;
        Tint(e->texture, paint.tint);
        int q = radius + 1; // a quarter of the corner picture, with its clear margin
        SDL_Rect src[4] = {{0, 0, q, q}, {q, 0, q, q}, {0, q, q, q}, {q, q, q, q}};
        SDL_Rect dst[4] = {{box.x - 1, box.y - 1, q, q},
                           {box.x + box.w - radius, box.y - 1, q, q},
                           {box.x - 1, box.y + box.h - radius, q, q},
                           {box.x + box.w - radius, box.y + box.h - radius, q, q}};
        for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer, e->texture, &src[i], &dst[i]);
    }

    void LargeRoundedRect(const DrawCommand& d) {
        SDL_Rect box{Round(d.rect.x), Round(d.rect.y), Round(d.rect.w), Round(d.rect.h)};
        int radius = Round(d.radius);
        if (d.outline > 0) {
            int o = std::max(1, Round(d.outline));
            FlatComposite(box, radius, d.outlineColor);
            box = {box.x + o, box.y + o, box.w - 2 * o, box.h - 2 * o};
            radius = std::max(0, radius - o);
        }
        FlatComposite(box, radius, d.color);
        if (d.shade == Shade::Glossy) {
            int inset = std::max(2, std::min(box.w, box.h) / 14);
            SDL_Rect band{box.x + inset, box.y + inset, box.w - 2 * inset, (box.h - 2 * inset) * 2 / 5};
            FlatComposite(band, std::max(0, radius - inset), Color{1, 1, 1, 0.18f * d.color.a});
        }
    }

    void Line(const DrawCommand& d) {
        float dx = d.x2 - d.rect.x, dy = d.y2 - d.rect.y;
        float length = std::sqrt(dx * dx + dy * dy);
        if (length < 0.01f || d.rect.w <= 0 || d.color.a <= 0) return;
        // A painted bar with round caps turned into place: SDL's own triangles leave gaps in thin
        // shapes, and its lines have no width.
        LookKey key;
        key.mask.kind = ShapeKind::Capsule;
        key.mask.width = static_cast<std::uint16_t>(Bucket(Round(length)));
        key.mask.outline = Quarter(d.rect.w);
        Paint paint = Choose(d.color, d.color, false, false, Round(length * d.rect.w));
        key.fill = paint.fill;
        double angle = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
        if (auto* e = Look(key)) Blit(*e, paint.tint, (d.rect.x + d.x2) * 0.5f, (d.rect.y + d.y2) * 0.5f, angle);
    }

    void Gradient(const DrawCommand& d) {
        const PixelRect& r = d.rect;
        int x = Round(r.x), y0 = Round(r.y), w = Round(r.w), h = Round(r.h);
        if (w <= 0 || h <= 0) return;
        // One fill per run of rows that share a colour: a few hundred fills for a whole frame.
        Rgba8 run{};
        int runStart = y0;
        for (int row = 0; row <= h; ++row) {
            Rgba8 c{};
            if (row < h)
                c = ToRgba8(
                    Color::Lerp(d.color, d.outlineColor, (static_cast<float>(row) + 0.5f) / static_cast<float>(h)));
            if (row > 0 && row < h && c == run) continue;
            if (row > 0)
                FillArea({x, runStart, w, y0 + row - runStart},
                         Color{run.r / 255.0f, run.g / 255.0f, run.b / 255.0f, run.a / 255.0f});
            run = c;
            runStart = y0 + row;
        }
    }

    // How text at size fits rectangle r: smaller and broken at spaces when it is too wide.
    // Kept, since the same labels are fitted frame after frame.
    const FittedText& Fit(const std::string& t, int size, bool bold, const PixelRect& r) {
        std::string key = fmt::format("{}|{}|{}|{}|{}", size, bold ? 1 : 0, Round(r.w), Round(r.h), t);
        if (auto it = fits.find(key); it != fits.end()) return it->second;
        if (fits.size() >= 256) fits.clear();
        const TextMeasure measure = [this, bold](std::string_view piece, int s) {
            return text.Measure(piece, s, bold).first;
        };
        return fits.emplace(std::move(key), FitText(t, r.w, r.h, size, measure)).first->second;
    }

    void Text(const DrawCommand& d) {
        bool outlined = d.outline > 0 && d.outlineColor.a > 0;
        if (d.text.empty() || d.fontSize < 1 || (d.color.a <= 0 && !outlined)) return;
        int size = Round(d.fontSize);
        Rgba8 fill = ToRgba8(d.color);
        fill.a = StepAlpha(fill.a);
        const int lineAlign = d.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                              : d.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER;
        const PixelRect& r = d.rect;
        const SdlText::Cache::Entry* e = nullptr;
        int w = 0, h = 0;
        // The texture (or, when only the outline shows, the glyphs' size) of t at s.
        auto lay = [&](const std::string& t, int s) {
            e = nullptr;
            if (fill.a > 0) {
                e = text.Get(t, s, d.bold, 0, Packed(fill), lineAlign);
                if (!e) return false;
                w = e->width;
                h = e->height;
                return true;
            }
            std::tie(w, h) = text.Measure(t, s, d.bold);
            return w > 0 && h > 0;
        };
        if (!lay(d.text, size)) return;
        // Too wide for its rectangle: smaller, on more lines when there is room, never broken
        // inside a word.
        const std::string* shown = &d.text;
        std::string fitted;
        if (r.w >= 1 && static_cast<float>(w) > r.w + 1) {
            const FittedText& fit = Fit(d.text, size, d.bold, r);
            for (const std::string& line : fit.Lines) fitted += (fitted.empty() ? "" : "\n") + line;
            size = fit.Size;
            shown = &fitted;
            if (!lay(fitted, size)) return;
        }
        float x = d.align == TextAlign::Left    ? r.x
                  : d.align == TextAlign::Right ? r.x + r.w - w
                                                : r.x + (r.w - w) * 0.5f;
        float y = d.valign == TextVAlign::Top      ? r.y
                  : d.valign == TextVAlign::Bottom ? r.y + r.h - h
                                                   : r.y + (r.h - h) * 0.5f;
        int ix = Round(x), iy = Round(y);
        // Turned text turns about the centre of its rectangle.
        bool turned = std::fabs(d.rotation) > 0.01f;
        SDL_Point pivot{Round(r.x + r.w * 0.5f) - ix, Round(r.y + r.h * 0.5f) - iy};
        auto copy = [&](SDL_Texture* t, const SDL_Rect& dst, SDL_Point centre) {
            if (turned)
                SDL_RenderCopyEx(renderer, t, nullptr, &dst, d.rotation, &centre, SDL_FLIP_NONE);
            else
                SDL_RenderCopy(renderer, t, nullptr, &dst);
        };
        if (outlined) {
            int o = std::max(1, Round(d.outline));
            Rgba8 line = ToRgba8(d.outlineColor);
            line.a = StepAlpha(line.a);
            if (auto* oe = text.Get(*shown, size, d.bold, o, Packed(line), lineAlign))
                copy(oe->texture, {ix - o, iy - o, oe->width, oe->height}, {pivot.x + o, pivot.y + o});
            if (fill.a > 0)
                e = text.Get(*shown, size, d.bold, 0, Packed(fill), lineAlign); // the outline may have pushed it out
        }
        if (e) copy(e->texture, {ix, iy, e->width, e->height}, pivot);
    }

    SDL_Texture* Picture(const std::string& name) {
        std::uint64_t version = PictureLibrary::Version(name);
        auto it = images.find(name);
        if (it != images.end() && it->second.version == version) return it->second.texture;
        const Engine::Picture* picture = PictureLibrary::Find(name);
        if (!picture) {
            if (missingImages.insert(name).second) Log::Warning(fmt::format("No picture named '{}' to draw", name));
            return nullptr;
        }
        std::vector<std::uint32_t> argb(picture->pixels.size());
        for (size_t i = 0; i < argb.size(); ++i) {
            std::uint32_t p = picture->pixels[i];
            argb[i] = (p >> 8) | (p << 24);
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picture->width,
                                           picture->height);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, argb.data(), picture->width * 4);
        // The texture holds the picture now: a painted one's pixels need not stay in memory too.
        PictureLibrary::ReleasePixels(name);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        if (it != images.end()) SDL_DestroyTexture(it->second.texture);
        images[name] = {t, version};
        return t;
    }

    void Image(const DrawCommand& d) {
        if (d.rect.w <= 0 || d.rect.h <= 0 || d.color.a <= 0) return;
        SDL_Texture* t = Picture(d.text);
        if (!t) return;
        Tint(t, d.color);
        SDL_FRect dst{d.rect.x, d.rect.y, d.rect.w, d.rect.h};
        if (std::fabs(d.rotation) > 0.01f)
            SDL_RenderCopyExF(renderer, t, nullptr, &dst, d.rotation, nullptr, SDL_FLIP_NONE);
        else
            SDL_RenderCopyF(renderer, t, nullptr, &dst);
    }

    SDL_Rect TargetRect() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return {0, 0, w, h};
    }

    void ApplyClip() {
        clippedAway = false;
        if (clips.empty()) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        const SDL_Rect& c = clips.back();
        // SDL takes an empty clip rectangle for "no clip": skip drawing instead.
        if (c.w <= 0 || c.h <= 0) {
            clippedAway = true;
            return;
        }
        SDL_RenderSetClipRect(renderer, &c);
    }

    void PushClip(const PixelRect& r) {
        int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
        SDL_Rect outer = clips.empty() ? TargetRect() : clips.back();
        int ix0 = std::max(x0, outer.x), iy0 = std::max(y0, outer.y);
        int ix1 = std::min(x1, outer.x + outer.w), iy1 = std::min(y1, outer.y + outer.h);
        clips.push_back({ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
        ApplyClip();
    }

    void PopClip() {
        // The region's clip stays to the end of the list.
        if (clips.size() > baseClips) clips.pop_back();
        ApplyClip();
    }

    static bool Touches(const PixelRect& a, const PixelRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }

    void Draw(const DrawList& list, const PixelRect* region = nullptr) {
        clips.clear();
        baseClips = 0;
        if (region) {
            PushClip(*region);
            baseClips = 1;
        }
        ApplyClip();
        for (const DrawCommand& d : list.Commands()) {
            switch (d.kind) {
            case DrawCommand::Kind::ClipPush: PushClip(d.rect); continue;
            case DrawCommand::Kind::ClipPop: PopClip(); continue;
            default: break;
            }
            if (clippedAway) continue;
            // Drawing a region, a command whose pixels all lie outside it is not even looked up.
            if (region && !Touches(CommandBounds(d, region->x + region->w), *region)) continue;
            switch (d.kind) {
            case DrawCommand::Kind::Circle: Circle(d); break;
            case DrawCommand::Kind::RoundedRect: RoundedRect(d); break;
            case DrawCommand::Kind::Line: Line(d); break;
            case DrawCommand::Kind::Text: Text(d); break;
            case DrawCommand::Kind::Image: Image(d); break;
            case DrawCommand::Kind::Gradient: Gradient(d); break;
            case DrawCommand::Kind::ClipPush:
            case DrawCommand::Kind::ClipPop: break;
            }
        }
        clips.clear();
        baseClips = 0;
        ApplyClip();
    }
};

SdlPainter::SdlPainter(SDL_Renderer* renderer) : _impl(std::make_unique<Impl>(renderer)) {}
SdlPainter::~SdlPainter() = default;

void SdlPainter::Draw(const DrawList& list) { _impl->Draw(list); }
void SdlPainter::Draw(const DrawList& list, const PixelRect& region) { _impl->Draw(list, &region); }

bool SdlPainter::CoversFrame(const DrawList& list, int width, int height) {
    if (list.Commands().empty()) return false;
    const DrawCommand& d = list.Commands().front();
    bool opaque = d.color.a >= 1 && (d.kind != DrawCommand::Kind::Gradient || d.outlineColor.a >= 1);
    bool plain = d.kind == DrawCommand::Kind::Gradient ||
                 (d.kind == DrawCommand::Kind::RoundedRect && d.radius < 0.5f && d.outline <= 0 &&
                  d.shade == Shade::Flat && std::fabs(d.rotation) <= 0.01f);
    return opaque && plain && d.rect.x <= 0 && d.rect.y <= 0 && d.rect.x + d.rect.w >= static_cast<float>(width) &&
           d.rect.y + d.rect.h >= static_cast<float>(height);
}

void SdlPainter::SetFontFiles(std::string regular, std::string bold) {
    _impl->text.SetFontFiles(std::move(regular), std::move(bold));
}
bool SdlPainter::HasFont() { return _impl->text.Ready(); }
Vector2 SdlPainter::MeasureText(std::string_view text, float fontSize, bool bold) {
    auto [w, h] = _impl->text.Measure(text, Round(fontSize), bold);
    return {static_cast<float>(w), static_cast<float>(h)};
}
std::size_t SdlPainter::CachedShapes() const { return _impl->looks.Count(); }
std::size_t SdlPainter::CachedShapeBytes() const { return _impl->looks.ByteSize() + _impl->maskBytes; }
std::size_t SdlPainter::CachedMasks() const { return _impl->maskOrder.size(); }
std::size_t SdlPainter::CachedMaskBytes() const { return _impl->maskBytes; }
std::size_t SdlPainter::CachedStrings() const { return _impl->text.Strings().Count(); }
std::size_t SdlPainter::OpenFonts() const { return _impl->text.OpenFonts(); }
void SdlPainter::SetShapeCacheLimits(std::size_t entries, std::size_t bytes) { _impl->looks.SetLimits(entries, bytes); }
void SdlPainter::SetMaskCacheLimits(std::size_t entries, std::size_t bytes) {
    _impl->maskLimitEntries = entries < 1 ? 1 : entries;
    _impl->maskLimitBytes = bytes;
    _impl->TrimMasks();
}
void SdlPainter::SetStringCacheLimits(std::size_t entries, std::size_t bytes) {
    _impl->text.Strings().SetLimits(entries, bytes);
}
void SdlPainter::ClearCaches() {
    _impl->looks.Clear();
    _impl->masks.clear();
    _impl->maskOrder.clear();
    _impl->maskBytes = 0;
    _impl->text.Strings().Clear();
    _impl->fits.clear();
    _impl->DropImages();
}
SDL_Renderer* SdlPainter::Renderer() const { return _impl->renderer; }

} // namespace Engine
