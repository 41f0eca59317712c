/*
 * Computes each picture as a function from a point of the unit square to a colour. In layered
 * pictures the shape tests run in order and the first hit wins, so a shape tested earlier lies on
 * top. RegisterPictures gives the library one painter per picture, under keys built by the same
 * name functions that callers use to ask for them. The colour tables serve both the painters and
 * the public colour lookups, so a card and its item's colour agree. The lookups clamp their index;
 * the painters use theirs directly and rely on the registration loop's 0 to 5.
 */
#include "app/scene/ShopLook.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "app/scene/SceneLook.h"
#include "engine/render/PictureLibrary.h"

namespace ShopLook {

namespace {

using Engine::Color;
using Master::ItemType;

using Shader = std::function<Color(float x, float y)>;

// Paints size x size pixels (unit square, y down), smoothed as the scene's own pictures.
Engine::Picture Paint(int size, const Shader& shader) { return SceneLook::PaintPicture(size, shader); }

constexpr Color Clear{0, 0, 0, 0};
const Color White = Color::White();
const Color Grey{0.7f, 0.72f, 0.78f, 1};
const Color Dark{0.2f, 0.2f, 0.28f, 1};

// Even-odd test: counts how often a ray from the point towards greater x crosses the outline, and
// an odd count means inside. An edge counts only if its ends lie on different sides of y, which
// also skips horizontal edges and so keeps the divisor from being zero. The points may run either
// way round, and an empty list gives false.
bool InPolygon(const std::vector<Engine::Vector2>& p, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    return inside;
}

bool InDisc(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A rounded square of the whole picture (corner radius r).
bool InRounded(float x, float y, float r) {
    // dx and dy tell how far the point reaches past the inner square lying r inside each side, and
    // are 0 within its span, so only the corners are cut. With r 0.22, (0.02, 0.02) gives 0.2
    // twice, and 0.08 exceeds 0.0484: outside. (0.5, 0.02) gives 0 and 0.2: inside.
    const float dx = std::max({r - x, x - (1 - r), 0.0f});
    const float dy = std::max({r - y, y - (1 - r), 0.0f});
    return dx * dx + dy * dy <= r * r;
}

// Ten points, 36 degrees apart, alternate between the outer and the inner radius. As y grows
// downwards, starting at minus a quarter turn puts the first tip at the top.
std::vector<Engine::Vector2> Star(float cx, float cy, float outer, float inner) {
    std::vector<Engine::Vector2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = -Engine::Mathf::PI / 2 + static_cast<float>(i) * Engine::Mathf::PI / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return points;
}

// The outfit patterns, white with grey marks, over the unit square.
Color PatternAt(int outfit, float x, float y) {
    switch (outfit) {
    case 1: return std::fmod(y * 5, 1.0f) < 0.5f ? White : Grey; // stripes
    case 2: {                                                    // dots
        // A cell is a quarter of the picture wide and has its own 0 to 1 coordinates; odd rows
        // shift by half a cell. At (0.25, 0.3) the row is 1, so fx is 0.5 and fy 0.2: that is 0.3
        // from the cell's centre, just outside the dot.
        const float fx = std::fmod(x * 4 + (static_cast<int>(y * 4) % 2) * 0.5f, 1.0f), fy = std::fmod(y * 4, 1.0f);
        return InDisc(fx, fy, 0.5f, 0.5f, 0.26f) ? Grey : White;
    }
    case 3: // suit: a dark jacket over a white shirt and a tie
        // The tie is tested before the shirt, which would otherwise cover it.
        if (std::fabs(x - 0.5f) < 0.05f && y > 0.1f && y < 0.7f) return Color::Hex(0xC0392B);
        // The jacket's opening narrows downwards: its half width is 0.32 at the top and 0.11 at y
        // 0.7.
        if (std::fabs(x - 0.5f) < 0.3f * (1 - y) + 0.02f && y < 0.75f) return White;
        return Dark;
    case 4: // sport: side bands
        if (std::fabs(x - 0.18f) < 0.07f || std::fabs(x - 0.82f) < 0.07f) return Dark;
        return std::fabs(y - 0.35f) < 0.07f ? Grey : White;
    case 5: return InPolygon(Star(0.5f, 0.5f, 0.36f, 0.15f), x, y) ? Color::Hex(0xFFD23F) : White;
    default: return White;
    }
}

// A T-shirt silhouette for the outfit cards.
bool InShirt(float x, float y) {
    return InPolygon({{0.3f, 0.12f},
                      {0.42f, 0.18f},
                      {0.58f, 0.18f},
                      {0.7f, 0.12f},
                      {0.95f, 0.32f},
                      {0.84f, 0.46f},
                      {0.76f, 0.4f},
                      {0.76f, 0.9f},
                      {0.24f, 0.9f},
                      {0.24f, 0.4f},
                      {0.16f, 0.46f},
                      {0.05f, 0.32f}},
                     x, y);
}

Color HatAt(int hat, float x, float y) {
    switch (hat) {
    case 0: // cap: a red dome and a brim to the right
        // Cutting the disc at its own centre line leaves the upper half as the dome. Tested first,
        // it covers the brim where the two overlap.
        if (InDisc(x, y, 0.45f, 0.72f, 0.36f) && y < 0.72f) return Color::Hex(0xE74C3C);
        if (y > 0.66f && y < 0.78f && x > 0.4f && x < 0.98f) return Color::Hex(0xB03A2E);
        return Clear;
    case 1: // beanie with a pompom
        if (InDisc(x, y, 0.5f, 0.16f, 0.12f)) return White;
        if (InDisc(x, y, 0.5f, 0.75f, 0.42f) && y < 0.75f) return Color::Hex(0x3D7BFF);
        if (y >= 0.7f && y < 0.88f && std::fabs(x - 0.5f) < 0.44f) return Color::Hex(0x2C5AC8);
        return Clear;
    case 2: // crown
        if (InPolygon({{0.08f, 0.88f},
                       {0.08f, 0.3f},
                       {0.3f, 0.56f},
                       {0.5f, 0.2f},
                       {0.7f, 0.56f},
                       {0.92f, 0.3f},
                       {0.92f, 0.88f}},
                      x, y))
            return InDisc(x, y, 0.5f, 0.7f, 0.07f) ? Color::Hex(0xFF4D5E) : Color::Hex(0xFFD23F);
        return Clear;
    case 3: // wizard: a tall purple cone with a star
        // Has to come before the cone, which would hide the star.
        if (InPolygon(Star(0.5f, 0.6f, 0.1f, 0.045f), x, y)) return Color::Hex(0xFFD23F);
        if (InPolygon({{0.5f, 0.02f}, {0.82f, 0.86f}, {0.18f, 0.86f}}, x, y)) return Color::Hex(0x7B5CF0);
        if (y > 0.82f && y < 0.94f && std::fabs(x - 0.5f) < 0.46f) return Color::Hex(0x5A3FC8);
        return Clear;
    case 4: // party: a striped cone with a ball on top
        if (InDisc(x, y, 0.5f, 0.1f, 0.08f)) return Color::Hex(0xFFD23F);
        if (InPolygon({{0.5f, 0.12f}, {0.78f, 0.92f}, {0.22f, 0.92f}}, x, y))
            return std::fmod(y * 6, 1.0f) < 0.5f ? Color::Hex(0xFF4D8B) : Color::Hex(0x2ECC71);
        return Clear;
    case 5: // cowboy: a wide brim and a dented crown
        if (y > 0.68f && y < 0.82f && std::fabs(x - 0.5f) < 0.48f) return Color::Hex(0x8B5A2B);
        // The disc bites the dent out of the crown's top edge, down to y 0.36. Below 0.58 the
        // crown shows a dark band, until the brim, tested above, takes over at 0.68.
        if (y > 0.3f && y <= 0.7f && std::fabs(x - 0.5f) < 0.26f && !InDisc(x, y, 0.5f, 0.26f, 0.1f))
            return y > 0.58f ? Color::Hex(0x3A2A1A) : Color::Hex(0xA0693A);
        return Clear;
    default: return Clear;
    }
}

// The entries follow the order of the names in ItemName: the third colour here is MINT there.
// Reordering one table alone would give items the wrong name.
const std::array<Color, ItemsPerKind> SkinColors{Color::Hex(0x4FA3FF), Color::Hex(0xFF5E6E), Color::Hex(0x38D67A),
                                                 Color::Hex(0xB38CFF), Color::Hex(0xFFB23F), Color::Hex(0x4A4A5E)};
// These alphas reach the callers of RocketGlow; RocketAt puts its own in their place.
const std::array<Color, ItemsPerKind> RocketGlows{Color{0.75f, 0.65f, 1.0f, 0.3f}, Color{1.0f, 0.5f, 0.2f, 0.35f},
                                                  Color{0.5f, 0.9f, 1.0f, 0.35f},  Color{0.4f, 1.0f, 0.5f, 0.3f},
                                                  Color{1.0f, 0.85f, 0.3f, 0.4f},  Color{0.5f, 0.3f, 0.9f, 0.45f}};
const std::array<Color, ItemsPerKind> RocketBases{Color::Hex(0xB9A8FF), Color::Hex(0xFF7A3D), Color::Hex(0x8FE3FF),
                                                  Color::Hex(0x5FD47F), Color::Hex(0xFFD23F), Color::Hex(0x6A4FD8)};

// A rocket for the rocket cards, in its base colour with a glow behind.
Color RocketAt(int rocket, float x, float y) {
    const Color body = RocketBases[static_cast<size_t>(rocket)];
    if (InDisc(x, y, 0.5f, 0.42f, 0.1f)) return Color::Hex(0x1E1C48);
    if (InPolygon({{0.5f, 0.06f}, {0.64f, 0.28f}, {0.64f, 0.72f}, {0.36f, 0.72f}, {0.36f, 0.28f}}, x, y)) return body;
    if (InPolygon({{0.36f, 0.5f}, {0.2f, 0.8f}, {0.36f, 0.72f}}, x, y) ||
        InPolygon({{0.64f, 0.5f}, {0.8f, 0.8f}, {0.64f, 0.72f}}, x, y))
        return Color::Hex(0xFF4D5E);
    if (InPolygon({{0.4f, 0.72f}, {0.6f, 0.72f}, {0.5f, 0.96f}}, x, y)) return Color::Hex(0xFFB23F);
    Color glow = RocketGlows[static_cast<size_t>(rocket)];
    const float d = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
    // Fades with the distance from the centre: alpha is 0.9 in the middle, 0.45 at 0.24 and 0 from
    // 0.48 on, so the glow ends before the picture's sides.
    glow.a = Engine::Mathf::Clamp01(0.9f * (0.48f - d) / 0.48f);
    return glow;
}

Color SwatchAt(int color, float x, float y) {
    const float d = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
    if (d > 0.42f) return Clear;
    Color c = SkinColors[static_cast<size_t>(color)];
    // The highlight fades evenly from a point up and left of the centre. At 0.08 from that point
    // shine is 0.5, which mixes in 35% white below.
    const float shine =
        Engine::Mathf::Clamp01(1 - std::sqrt((x - 0.38f) * (x - 0.38f) + (y - 0.34f) * (y - 0.34f)) / 0.16f);
    return Color::Lerp(d > 0.37f ? Color::Lerp(c, Color::Black(), 0.3f) : c, White, shine * 0.7f);
}

} // namespace

const char* ItemName(Master::ItemType type, int index) {
    static constexpr std::array<std::array<const char*, ItemsPerKind>, 4> Names{{
        {"PLAIN", "STRIPES", "DOTS", "SUIT", "SPORT", "STAR"},
        {"CAP", "BEANIE", "CROWN", "WIZARD", "PARTY", "COWBOY"},
        {"SKY", "CORAL", "MINT", "LILAC", "AMBER", "NIGHT"},
        {"CLASSIC", "FLAME", "FROST", "LEAF", "GOLD", "COSMIC"},
    }};
    const int kind = static_cast<int>(type);
    // An enum can carry a number outside the table, so both indexes are checked. A miss gives an
    // empty text, never null.
    if (kind < 0 || kind >= 4 || index < 0 || index >= ItemsPerKind) return "";
    return Names[static_cast<size_t>(kind)][static_cast<size_t>(index)];
}

std::string IconPicture(Master::ItemType type, int index) {
    return "ShopIcon." + std::string(Master::ItemTypeName(type)) + std::to_string(index);
}
std::string PatternPicture(int outfit) { return "OutfitPattern" + std::to_string(outfit); }
std::string HatPicture(int hat) { return "HatLook" + std::to_string(hat); }

// An index out of range takes the nearest item: -1 gives the first colour and 9 the sixth.
Engine::Color SkinColor(int color) { return SkinColors[static_cast<size_t>(std::clamp(color, 0, ItemsPerKind - 1))]; }
Engine::Color RocketGlow(int rocket) {
    return RocketGlows[static_cast<size_t>(std::clamp(rocket, 0, ItemsPerKind - 1))];
}
Engine::Color RocketBase(int rocket) {
    return RocketBases[static_cast<size_t>(std::clamp(rocket, 0, ItemsPerKind - 1))];
}

void RegisterPictures() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Painted when first drawn: a run without a window never paints them.
    for (int i = 0; i < ItemsPerKind; ++i) {
        // The painters run after this loop has moved on, so both lambdas copy i; a reference to it
        // would dangle.
        Engine::PictureLibrary::AddPainted(PatternPicture(i), [i] {
            return Paint(48, [i](float x, float y) { return InRounded(x, y, 0.22f) ? PatternAt(i, x, y) : Clear; });
        });
        Engine::PictureLibrary::AddPainted(HatPicture(i),
                                           [i] { return Paint(64, [i](float x, float y) { return HatAt(i, x, y); }); });
        Engine::PictureLibrary::AddPainted(IconPicture(ItemType::Outfit, i), [i] {
            return Paint(96, [i](float x, float y) {
                if (!InShirt(x, y)) return Clear;
                // Mixes 35% of the first skin colour into the pattern, so the white parts come out
                // light blue on the card.
                return Color::Lerp(PatternAt(i, x, y), SkinColors[0], 0.35f);
            });
        });
        Engine::PictureLibrary::AddPainted(IconPicture(ItemType::Hat, i), [i] {
            // Maps 0.08 to 0.92 of the card onto the hat's 0 to 1, which leaves a margin. Margin
            // points fall outside 0 to 1, where HatAt returns Clear because its shapes all lie
            // within the unit square.
            return Paint(96, [i](float x, float y) { return HatAt(i, (x - 0.08f) / 0.84f, (y - 0.08f) / 0.84f); });
        });
        Engine::PictureLibrary::AddPainted(IconPicture(ItemType::Color, i), [i] {
            return Paint(96, [i](float x, float y) { return SwatchAt(i, x, y); });
        });
        Engine::PictureLibrary::AddPainted(IconPicture(ItemType::Rocket, i), [i] {
            return Paint(96, [i](float x, float y) { return RocketAt(i, x, y); });
        });
    }
}

} // namespace ShopLook
