#include "engine/backend/sdl/ShapeArt.h"

#include <algorithm>
#include <cmath>

namespace Engine::ShapeArt {
namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
std::uint8_t Unit8(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
std::uint8_t Light8(float shade) { return static_cast<std::uint8_t>(std::clamp(shade * 128.0f + 0.5f, 0.0f, 255.0f)); }

ShapeMask Blank(int w, int h) {
    ShapeMask m;
    m.width = w;
    m.height = h;
    m.texels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), ShapeMask::Texel{});
    return m;
}

// How much of an outline of width outline shows at signed distance dist (negative inside).
float Rim(float dist, float outline) { return outline > 0 ? Clamp01(dist + outline + 0.5f) : 0.0f; }

} // namespace

ShapeMask Circle(int diameter, bool glossy, bool glow, float outline) {
    diameter = std::max(1, diameter);
    int size = diameter + 2;
    ShapeMask m = Blank(size, size);
    float r = diameter * 0.5f, c = size * 0.5f, inv = 1.0f / r;
    // The rim is a few pixels wide at any size so small bubbles still read as balls.
    float rimWidth = std::clamp(r * 0.16f, 1.0f, 10.0f) * inv;
    const float ca = 0.819f, sa = -0.574f; // the highlight leans 35 degrees
    for (int y = 0; y < size; ++y) {
        float py = static_cast<float>(y) + 0.5f - c;
        for (int x = 0; x < size; ++x) {
            float px = static_cast<float>(x) + 0.5f - c;
            float dpx = std::sqrt(px * px + py * py);
            float coverage = Clamp01(r - dpx + 0.5f);
            if (coverage <= 0) continue;
            ShapeMask::Texel& t = m.texels[static_cast<size_t>(y) * size + x];
            float nx = px * inv, ny = py * inv, d = dpx * inv;
            if (glow) {
                float g = 1.0f - Clamp01(d);
                // A bright core that fades out smoothly to nothing at the edge.
                float a = g * std::sqrt(g) * 0.85f + 0.15f * (1.0f - SmoothStep(0.0f, 0.35f, d));
                t.coverage = Unit8(a * coverage);
                continue;
            }
            t.coverage = Unit8(coverage);
            t.rim = Unit8(Rim(dpx - r, outline));
            if (!glossy) continue;
            // Body lit from the top left, darker towards the rim, lit again from below.
            float lx = nx + 0.30f, ly = ny + 0.36f;
            float fromLight = Clamp01(std::sqrt(lx * lx + ly * ly) * (1.0f / 1.45f));
            float shade = 1.10f - 0.42f * fromLight * std::sqrt(fromLight);
            shade *= 1.0f - 0.22f * SmoothStep(1.0f - rimWidth * 1.6f, 1.0f, d);
            shade += 0.16f * SmoothStep(0.35f, 0.9f, ny) * (1.0f - SmoothStep(0.86f, 1.0f, d)) *
                     SmoothStep(-0.2f, 0.6f, 1.0f - std::fabs(nx) * 1.3f);
            t.light = Light8(shade);
            // Highlight: a tilted soft ellipse at the top left, and a small bright spot inside it.
            float hx = nx + 0.30f, hy = ny + 0.42f;
            float ex = (hx * ca - hy * sa) * (1.0f / 0.40f), ey = (hx * sa + hy * ca) * (1.0f / 0.23f);
            float gloss = 0.62f * (1.0f - SmoothStep(0.25f, 1.0f, ex * ex + ey * ey));
            float sx = nx + 0.36f, sy = ny + 0.46f;
            float spot = 0.9f * (1.0f - SmoothStep(0.04f, 0.13f, std::sqrt(sx * sx + sy * sy)));
            t.gloss = Unit8(std::max(gloss, spot));
        }
    }
    return m;
}

namespace {

// One box's painting, a texel at a time: Box paints every texel, BoxSliced only those it keeps.
class BoxArt {
public:
    BoxArt(int width, int height, float radius, bool glossy, bool glow, float outline)
        : _width(std::max(1, width)), _height(std::max(1, height)), _glossy(glossy), _glow(glow), _outline(outline) {
        _hw = _width * 0.5f;
        _hh = _height * 0.5f;
        _radius = std::clamp(radius, 0.0f, std::min(_hw, _hh));
        _rim = std::clamp(std::min(_hw, _hh) * 0.14f, 1.0f, 8.0f);
        _feather = glow ? std::max(2.0f, std::min(_hw, _hh) * 0.6f) : 1.0f;
        _inset = std::max(1.5f, std::min(_hw, _hh) * 0.16f);
    }

    int PictureWidth() const { return _width + 2; }
    int PictureHeight() const { return _height + 2; }

    ShapeMask::Texel At(int x, int y) const {
        ShapeMask::Texel t;
        float py = static_cast<float>(y) + 0.5f - PictureHeight() * 0.5f;
        float ny = py / _hh; // -1 at the top, 1 at the bottom
        float px = static_cast<float>(x) + 0.5f - PictureWidth() * 0.5f;
        // Signed distance to the rounded box: negative inside.
        float qx = std::fabs(px) - (_hw - _radius), qy = std::fabs(py) - (_hh - _radius);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        float dist = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - _radius;
        float coverage = _glow ? Clamp01(-dist / _feather) : Clamp01(0.5f - dist);
        if (coverage <= 0) return t;
        t.coverage = Unit8(coverage);
        if (_glow) return t;
        t.rim = Unit8(Rim(dist, _outline));
        if (!_glossy) return t;
        float shade = 1.08f - 0.22f * (ny * 0.5f + 0.5f);
        shade *= 1.0f - 0.20f * SmoothStep(-_rim * 1.5f, 0.0f, dist);
        t.light = Light8(shade);
        // Highlight band over the upper part, inside the rim.
        float inBand = (1.0f - SmoothStep(-1.0f, 0.5f, dist + _inset)) * (1.0f - SmoothStep(-0.35f, -0.05f, ny));
        t.gloss = Unit8(0.30f * inBand);
        return t;
    }

    // Deep enough inside the box (its distance to the edge at most -depth) every texel reads
    // the same whatever the distance: the coverage is full, the outline gone, the rim's
    // darkening and the highlight band's edge passed. Across the box's straight middle, then,
    // a texel depends on its distance to the nearer edge along one axis only.
    float PlainDepth() const {
        float depth = _glow ? _feather : 0.5f;
        if (_glow) return depth;
        if (_outline > 0) depth = std::max(depth, _outline + 0.5f);
        if (_glossy) depth = std::max({depth, _rim * 1.5f, _inset + 1.0f});
        return depth;
    }

    // Texels from each end of a row (columns) or a column (rows) that may differ from the
    // texels between them; all the texels between are alike. Rows of a glossy box differ all the
    // way (its light runs from top to bottom): the whole height is its ends then.
    int PlainFromEnd(bool rows) const {
        if (rows && _glossy) return PictureHeight();
        // The straight part of an edge starts at the corner's radius; one more pixel spares
        // any rounding of the distances at the limit.
        float from = std::max(PlainDepth(), _radius) + 1.0f;
        return static_cast<int>(std::ceil(from + 0.5f));
    }

private:
    int _width, _height;
    bool _glossy, _glow;
    float _outline;
    float _hw = 0, _hh = 0, _radius = 0, _rim = 0, _feather = 0, _inset = 0;
};

// Which texel of the whole painting output texel i of a sliced axis shows.
int SlicedSource(const BoxSlices::Axis& axis, int i) {
    if (!axis.Sliced() || i < axis.ends) return i;
    if (i < axis.ends + axis.middle) return axis.ends;
    return axis.whole - (axis.Kept() - i);
}

} // namespace

ShapeMask Box(int width, int height, float radius, bool glossy, bool glow, float outline) {
    BoxArt art(width, height, radius, glossy, glow, outline);
    int w = art.PictureWidth(), h = art.PictureHeight();
    ShapeMask m = Blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.texels[static_cast<size_t>(y) * w + x] = art.At(x, y);
    return m;
}

BoxSlices SliceBox(int width, int height, float radius, bool glossy, bool glow, float outline, int middle) {
    BoxArt art(width, height, radius, glossy, glow, outline);
    middle = std::max(1, middle);
    BoxSlices slices;
    auto axis = [middle](int whole, int ends) {
        BoxSlices::Axis a;
        a.whole = whole;
        // Worth it only when the middle left out is wider than the middle kept.
        if (whole > 2 * ends + 2 * middle) {
            a.ends = ends;
            a.middle = middle;
        }
        return a;
    };
    slices.columns = axis(art.PictureWidth(), art.PlainFromEnd(false));
    slices.rows = axis(art.PictureHeight(), art.PlainFromEnd(true));
    return slices;
}

ShapeMask BoxSliced(int width, int height, float radius, bool glossy, bool glow, float outline,
                    const BoxSlices& slices) {
    BoxArt art(width, height, radius, glossy, glow, outline);
    ShapeMask m = Blank(slices.columns.Kept(), slices.rows.Kept());
    for (int y = 0; y < m.height; ++y) {
        const int sy = SlicedSource(slices.rows, y);
        for (int x = 0; x < m.width; ++x)
            m.texels[static_cast<size_t>(y) * m.width + x] = art.At(SlicedSource(slices.columns, x), sy);
    }
    return m;
}

ShapeMask Capsule(int length, float width) {
    length = std::max(0, length);
    width = std::max(0.25f, width);
    int thickness = static_cast<int>(std::ceil(width));
    ShapeMask m = Blank(length + thickness + 2, thickness + 2);
    float half = std::max(width * 0.5f, 0.5f);
    float cy = m.height * 0.5f;
    float x0 = m.width * 0.5f - length * 0.5f, x1 = x0 + static_cast<float>(length);
    float strength = std::min(1.0f, width);
    for (int y = 0; y < m.height; ++y) {
        float py = static_cast<float>(y) + 0.5f - cy;
        for (int x = 0; x < m.width; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float dx = px - std::clamp(px, x0, x1);
            float dist = std::sqrt(dx * dx + py * py) - half;
            float coverage = Clamp01(0.5f - dist) * strength;
            if (coverage > 0) m.texels[static_cast<size_t>(y) * m.width + x].coverage = Unit8(coverage);
        }
    }
    return m;
}

namespace {

// Integer blending, all in 0..255 (a mask is coloured for every new look: keep it quick).
struct Colourer {
    int fr, fg, fb, fa, orr, og, ob, oa;
    Colourer(Rgba8 fill, Rgba8 outline)
        : fr(fill.r), fg(fill.g), fb(fill.b), fa(fill.a), orr(outline.r), og(outline.g), ob(outline.b),
          oa(outline.a) {}

    std::uint32_t operator()(int coverage, int light, int gloss, int rim) const {
        if (coverage == 0) return 0;
        int r = fr, g = fg, b = fb;
        if (light != 128) {
            if (light > 128) {
                int k = std::min(255, (light - 128) * 2);
                r += ((255 - r) * k + 127) / 255;
                g += ((255 - g) * k + 127) / 255;
                b += ((255 - b) * k + 127) / 255;
            } else {
                r = (r * light + 64) / 128;
                g = (g * light + 64) / 128;
                b = (b * light + 64) / 128;
            }
        }
        if (gloss) {
            r += ((255 - r) * gloss + 127) / 255;
            g += ((255 - g) * gloss + 127) / 255;
            b += ((255 - b) * gloss + 127) / 255;
        }
        int a = fa;
        if (rim) {
            r += ((orr - r) * rim) / 255;
            g += ((og - g) * rim) / 255;
            b += ((ob - b) * rim) / 255;
            a += ((oa - a) * rim) / 255;
        }
        a = (a * coverage + 127) / 255;
        return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
               (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
    }
};

// One loop for each set of channels a packed mask keeps, so the plain ones cost nothing.
template <bool Light, bool Gloss, bool Rim>
void ColourPacked(const PackedMask& mask, const Colourer& colour, std::uint32_t* argb) {
    const std::size_t n = mask.coverage.size();
    const std::uint8_t* coverage = mask.coverage.data();
    const std::uint8_t* light = mask.light.data();
    const std::uint8_t* gloss = mask.gloss.data();
    const std::uint8_t* rim = mask.rim.data();
    for (std::size_t i = 0; i < n; ++i)
        argb[i] = colour(coverage[i], Light ? light[i] : 128, Gloss ? gloss[i] : 0, Rim ? rim[i] : 0);
}

} // namespace

void Colour(const ShapeMask& mask, Rgba8 fill, Rgba8 outline, std::uint32_t* argb) {
    const Colourer colour(fill, outline);
    for (const ShapeMask::Texel& t : mask.texels) *argb++ = colour(t.coverage, t.light, t.gloss, t.rim);
}

PackedMask Pack(const ShapeMask& mask) {
    PackedMask packed;
    packed.width = mask.width;
    packed.height = mask.height;
    bool light = false, gloss = false, rim = false;
    for (const ShapeMask::Texel& t : mask.texels) {
        // Where nothing is covered the colour is clear whatever the rest says.
        if (t.coverage == 0) continue;
        light = light || t.light != 128;
        gloss = gloss || t.gloss != 0;
        rim = rim || t.rim != 0;
    }
    const std::size_t n = mask.texels.size();
    packed.coverage.resize(n);
    if (light) packed.light.resize(n);
    if (gloss) packed.gloss.resize(n);
    if (rim) packed.rim.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ShapeMask::Texel& t = mask.texels[i];
        packed.coverage[i] = t.coverage;
        if (light) packed.light[i] = t.light;
        if (gloss) packed.gloss[i] = t.gloss;
        if (rim) packed.rim[i] = t.rim;
    }
    return packed;
}

void Colour(const PackedMask& mask, Rgba8 fill, Rgba8 outline, std::uint32_t* argb) {
    const Colourer colour(fill, outline);
    const int kept = (mask.light.empty() ? 0 : 4) | (mask.gloss.empty() ? 0 : 2) | (mask.rim.empty() ? 0 : 1);
    switch (kept) {
    case 0: ColourPacked<false, false, false>(mask, colour, argb); break;
    case 1: ColourPacked<false, false, true>(mask, colour, argb); break;
    case 2: ColourPacked<false, true, false>(mask, colour, argb); break;
    case 3: ColourPacked<false, true, true>(mask, colour, argb); break;
    case 4: ColourPacked<true, false, false>(mask, colour, argb); break;
    case 5: ColourPacked<true, false, true>(mask, colour, argb); break;
    case 6: ColourPacked<true, true, false>(mask, colour, argb); break;
    default: ColourPacked<true, true, true>(mask, colour, argb); break;
    }
}

} // namespace Engine::ShapeArt
