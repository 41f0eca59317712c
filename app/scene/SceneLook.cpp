/*
 * Paints the game's icons in code. Functions such as CoinAt map a point of the unit square to a
 * colour, clear outside their shape, and Paint samples such a function over a grid and packs the
 * averages into pixels. RegisterPictures only hands the picture library a named painter for each
 * icon, so the painting itself runs later, when the library asks for it. PaintPicture opens the
 * same sampler to other code. The state kept between calls is the registration flag and constant
 * tables such as the star's and diamond's corner lists.
 */
#include "app/scene/SceneLook.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/scene/BoardTemplates.h"
#include "engine/render/PictureLibrary.h"

namespace SceneLook {

namespace {

using Engine::Color;

// A shader gives the colour (straight alpha) at a point of the unit square, y down.
using Shader = std::function<Color(float x, float y)>;

// Paints size x size pixels with 4 x 4 samples each, so every edge is smooth.
Engine::Picture Paint(int size, const Shader& shader) {
    constexpr int Samples = 4;
    Engine::Picture picture{size, size, std::vector<std::uint32_t>(static_cast<size_t>(size * size))};
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    const float s = static_cast<float>(size);
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / Samples) / s;
                    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / Samples) / s;
                    const Color c = shader(x, y);
                    // Colours are summed weighted by alpha, because clear samples carry black that
                    // would otherwise darken every edge. With 8 of 16 samples opaque red and 8
                    // clear, r and a are both 8: r / a gives full red, and a / n gives alpha 0.5,
                    // stored as 128.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            auto byte = [](float v) {
                return static_cast<std::uint32_t>(std::lround(Engine::Mathf::Clamp01(v) * 255.0f));
            };
            const float n = Samples * Samples;
            std::uint32_t pixel = 0;
            // Packed as red, green, blue, alpha from the top byte down. A pixel with no coverage
            // stays 0, which also avoids dividing by zero.
            if (a > 0) pixel = (byte(r / a) << 24) | (byte(g / a) << 16) | (byte(b / a) << 8) | byte(a / n);
            picture.pixels[static_cast<size_t>(py * size + px)] = pixel;
        }
    return picture;
}

// Blends alpha along with the colour. The clamp lets callers pass a t outside 0..1, as StarAt does
// above y = 0.1.
Color Mix(Color a, Color b, float t) {
    t = Engine::Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Lays a white highlight over c: strength 0..1.
Color Lighten(Color c, float strength) { return Mix(c, {1, 1, 1, c.a}, strength); }

// Even-odd test: each edge crossed to the right of the point flips the result. The two y
// comparisons differ only when the edge spans y, so a horizontal edge is skipped and the division
// never meets zero.
bool InsidePolygon(const std::vector<Engine::Vector2>& points, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Engine::Vector2 a = points[i], b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Ten corners 36 degrees apart, starting straight up, with tips at radius and notches at radius *
// inner (0.5 and 0.23 for the outer star). The centre sits at 0.53 because the lower tips reach
// less far down than the top one reaches up: the star spans about 0.03 to 0.93.
std::vector<Engine::Vector2> StarPoints(float radius, float inner) {
    std::vector<Engine::Vector2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = -Engine::Mathf::PI * 0.5f + static_cast<float>(i) * Engine::Mathf::PI / 5;
        const float r = (i % 2 == 0) ? radius : radius * inner;
        points.push_back({0.5f + r * std::cos(angle), 0.53f + r * std::sin(angle)});
    }
    return points;
}

// A glossy highlight: an ellipse near the top left, strongest at its centre.
float Gloss(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    const float d = dx * dx + dy * dy;
    return d < 1 ? (1 - d) * 0.6f : 0;
}

Color CoinAt(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float d = std::sqrt(dx * dx + dy * dy) / 0.46f;
    if (d > 1) return {0, 0, 0, 0};
    const Color top = Color::Hex(0xFFE88A), bottom = Color::Hex(0xF0A81A), rim = Color::Hex(0xC77F06);
    Color c = Mix(top, bottom, y);
    if (d > 0.84f)
        c = rim;
    else if (d > 0.66f && d < 0.74f)
        c = Mix(c, rim, 0.7f);
    return Lighten(c, Gloss(x, y, 0.38f, 0.3f, 0.22f, 0.14f));
}

Color StarAt(float x, float y) {
    // Built once, since the shader runs 16 times a pixel, or 82,944 times for a 72 pixel star. The
    // band between the two stars becomes the dark border.
    static const std::vector<Engine::Vector2> outer = StarPoints(0.5f, 0.46f);
    static const std::vector<Engine::Vector2> inner = StarPoints(0.4f, 0.46f);
    if (!InsidePolygon(outer, x, y)) return {0, 0, 0, 0};
    if (!InsidePolygon(inner, x, y)) return Color::Hex(0xD9770B);
    const Color c = Mix(Color::Hex(0xFFF08A), Color::Hex(0xFFB61E), (y - 0.1f) / 0.8f);
    return Lighten(c, Gloss(x, y, 0.42f, 0.35f, 0.16f, 0.12f));
}

Color DiamondAt(float x, float y) {
    static const std::vector<Engine::Vector2> outline{
        {0.24f, 0.16f}, {0.76f, 0.16f}, {0.97f, 0.4f}, {0.5f, 0.93f}, {0.03f, 0.4f}};
    static const std::vector<Engine::Vector2> body{
        {0.27f, 0.21f}, {0.73f, 0.21f}, {0.9f, 0.41f}, {0.5f, 0.86f}, {0.1f, 0.41f}};
    if (!InsidePolygon(outline, x, y)) return {0, 0, 0, 0};
    if (!InsidePolygon(body, x, y)) return Color::Hex(0x1B7FB8);
    Color c;
    if (y < 0.41f) {
        // The crown: a light table between two darker side facets.
        c = (x > 0.36f && x < 0.64f) ? Color::Hex(0xC9F6FF) : Color::Hex(0x7FE3FF);
    } else {
        // The pavilion: facets alternate as they run down to the point.
        const float t = (x - 0.5f) / (0.93f - y + 0.01f);
        // Dividing by the height left above the point makes lines of equal t converge there, which
        // shapes the facets. At y = 0.54, x = 0.6 gives t = 0.25 and the light blue, x = 0.4 gives
        // -0.25 and the darker one.
        c = (t < -0.45f || (t > 0 && t < 0.45f)) ? Color::Hex(0x3FC8F5) : Color::Hex(0x22A4E0);
    }
    return c;
}

Color AnyBubbleAt(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float d = std::sqrt(dx * dx + dy * dy) / 0.47f;
    if (d > 1) return {0, 0, 0, 0};
    static const std::array<BubbleColor, 6> colors{BubbleColor::Red,  BubbleColor::Yellow, BubbleColor::Green,
                                                   BubbleColor::Cyan, BubbleColor::Blue,   BubbleColor::Pink};
    float angle = std::atan2(dy, dx) + Engine::Mathf::PI;
    // The angle runs from 0 to a full turn, and the last % 6 folds exactly one full turn back to
    // slice 0. Straight down is 0.75 of a turn, so 4.5 and slice 4, blue.
    const int slice = static_cast<int>(angle / (2 * Engine::Mathf::PI) * 6) % 6;
    Color c = BubbleDisplayColor(colors[static_cast<size_t>(slice)]);
    // A darker rim and light from the top left, like the board's bubbles.
    if (d > 0.86f) c = Mix(c, {0, 0, 0, 1}, 0.35f);
    return Lighten(c, Gloss(x, y, 0.36f, 0.3f, 0.24f, 0.16f));
}

} // namespace

Engine::Picture PaintPicture(int size, const std::function<Engine::Color(float x, float y)>& shader) {
    return Paint(size, shader);
}

void RegisterPictures() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Painted at about the size they are shown on a full-HD phone, so they are rarely scaled much.
    // Painted when first drawn: a run without a window never pays for them.
    Engine::PictureLibrary::AddPainted(std::string(CoinPicture), [] { return Paint(72, CoinAt); });
    Engine::PictureLibrary::AddPainted(std::string(StarPicture), [] { return Paint(72, StarAt); });
    Engine::PictureLibrary::AddPainted(std::string(DiamondPicture), [] { return Paint(72, DiamondAt); });
    Engine::PictureLibrary::AddPainted(std::string(AnyBubblePicture), [] { return Paint(80, AnyBubbleAt); });
}

} // namespace SceneLook
