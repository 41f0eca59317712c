/*
 * Paints small icons by asking, for each point of the unit square with y down, which shape holds
 * it. Plain symbols are polygons around the centre, drawn in white over an enlarged dark copy; the
 * other pictures have a function of their own, built from boxes, discs, polygons or distances.
 * Shapes are tested from front to back, so the order of the tests decides what covers what.
 * RegisterPictures paints everything at once and stores it under names that LevelTypePicture and
 * SymbolPicture also return to callers, so it has to run before those names are used for drawing.
 */
#include "app/scene/StartScreenArt.h"

#include <cmath>
#include <vector>

#include "app/scene/SceneLook.h"
#include "engine/render/PictureLibrary.h"

namespace StartScreenArt {

namespace {

using Engine::Color;
using Engine::Vector2;

constexpr Color Clear{0, 0, 0, 0};
const Color Ink = Color::White();
const Color Edge = Color::Hex(0x14102E);

// Flips inside at each edge crossed on the way from the point towards greater x. The first
// condition skips horizontal edges, so the division never meets a zero height.
bool InsidePolygon(const std::vector<Vector2>& points, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i], b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// The polygon grown outwards by width (from its centre at (0.5, 0.5)): the dark edge.
std::vector<Vector2> Grown(const std::vector<Vector2>& points, float factor) {
    std::vector<Vector2> out;
    for (const Vector2& p : points) out.push_back({0.5f + (p.x - 0.5f) * factor, 0.5f + (p.y - 0.5f) * factor});
    return out;
}

// An innerRatio below 1 makes a star: the number of points doubles and the odd ones are pulled in.
// Five corners with radius 0.36 and ratio 0.45 give ten points, 36 degrees apart, at 0.36 and
// 0.162 in turn.
std::vector<Vector2> Regular(int corners, float radius, float turn, float innerRatio = 1) {
    std::vector<Vector2> points;
    const int steps = innerRatio < 1 ? corners * 2 : corners;
    for (int i = 0; i < steps; ++i) {
        const float angle = turn + static_cast<float>(i) * 2 * Engine::Mathf::PI / static_cast<float>(steps);
        const float r = (innerRatio < 1 && i % 2 == 1) ? radius * innerRatio : radius;
        points.push_back({0.5f + r * std::cos(angle), 0.5f + r * std::sin(angle)});
    }
    return points;
}

// A white shape with a dark edge around it.
Engine::Picture Symbol(const std::vector<Vector2>& shape) {
    // Scaling from the centre makes the edge thicker further out: on the cross it is 0.032 along
    // the bars and 0.096 at their ends. A corner at radius 0.36 moves to 0.475, still inside the
    // picture; beyond about 0.378 it could pass the picture's side and be cut off.
    const std::vector<Vector2> edge = Grown(shape, 1.32f);
    return SceneLook::PaintPicture(64, [&](float x, float y) {
        if (InsidePolygon(shape, x, y)) return Ink;
        if (InsidePolygon(edge, x, y)) return Edge;
        return Clear;
    });
}

Engine::Picture Disc() {
    return SceneLook::PaintPicture(64, [](float x, float y) {
        const float d = std::hypot(x - 0.5f, y - 0.5f);
        if (d < 0.28f) return Ink;
        if (d < 0.38f) return Edge;
        return Clear;
    });
}

std::vector<Vector2> Cross() {
    // Two bars, each 0.6 long and 0.2 thick, crossing at the centre.
    const float a = 0.3f, w = 0.1f;
    return {{0.5f - w, 0.5f - a}, {0.5f + w, 0.5f - a}, {0.5f + w, 0.5f - w}, {0.5f + a, 0.5f - w},
            {0.5f + a, 0.5f + w}, {0.5f + w, 0.5f + w}, {0.5f + w, 0.5f + a}, {0.5f - w, 0.5f + a},
            {0.5f - w, 0.5f + w}, {0.5f - a, 0.5f + w}, {0.5f - a, 0.5f - w}, {0.5f - w, 0.5f - w}};
}

Color GiftAt(float x, float y) {
    const Color box = Color::Hex(0xFF4D8D), lid = Color::Hex(0xFF6FA6), ribbon = Color::Hex(0xFFD23F);
    const bool inBox = x > 0.16f && x < 0.84f && y > 0.42f && y < 0.92f;
    const bool inLid = x > 0.1f && x < 0.9f && y > 0.3f && y < 0.44f;
    // Two ellipses side by side: dividing x by 1.3 stretches each to a half width of 0.13 against
    // a half height of 0.1.
    const bool inBow =
        std::hypot((x - 0.38f) / 1.3f, y - 0.2f) < 0.1f || std::hypot((x - 0.62f) / 1.3f, y - 0.2f) < 0.1f;
    const bool onRibbon = std::fabs(x - 0.5f) < 0.07f;
    if (inLid) return onRibbon ? ribbon : lid;
    if (inBox) return onRibbon ? ribbon : box;
    if (inBow) return ribbon;
    // The box and the lid again, each 0.03 larger on every side. Tested last, only the rim that
    // sticks out shows.
    const bool edge =
        (x > 0.13f && x < 0.87f && y > 0.39f && y < 0.95f) || (x > 0.07f && x < 0.93f && y > 0.27f && y < 0.47f);
    return edge ? Edge : Clear;
}

Color PadlockAt(float x, float y) {
    const Color body = Color::Hex(0xFFD23F), shade = Color::Hex(0xC99A10);
    const bool inBody = x > 0.2f && x < 0.8f && y > 0.44f && y < 0.9f;
    const float d = std::hypot(x - 0.5f, (y - 0.44f) * 1.1f);
    // The upper part of a ring around the top of the body. It runs 0.02 into the body, which is
    // tested first, so no gap opens between them.
    const bool inShackle = y < 0.46f && d > 0.16f && d < 0.26f;
    const bool hole =
        std::hypot(x - 0.5f, y - 0.62f) < 0.06f || (std::fabs(x - 0.5f) < 0.025f && y > 0.62f && y < 0.76f);
    if (inBody) return hole ? Edge : (y > 0.8f ? shade : body);
    if (inShackle) return Color::Hex(0xE8E4F8);
    return Clear;
}

// A hand pointing up: the index finger's pad at (0.32, 0.12) (y down) over a rounded fist with a
// thumb, white with a dark edge.
float CapsuleDistance(float x, float y, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = Vector2{x, y} - a;
    // The point's projection on the line from a to b, as a fraction of its length; clamping it
    // rounds the ends. The two points must differ, or this divides by zero.
    const float t = Engine::Mathf::Clamp01((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y));
    const Vector2 c = a + ab * t;
    return std::hypot(x - c.x, y - c.y);
}

// Signed distance to a rounded box, negative inside: the distance to the box shrunk by radius,
// less radius. For the fist the inner box spans x 0.43 to 0.65, so (0.83, 0.7) gives 0.18 - 0.15 =
// 0.03. Within the inner box the result stays at -radius.
float BoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float dx = std::fmax(std::fmax(x0 + radius - x, x - (x1 - radius)), 0.0f);
    const float dy = std::fmax(std::fmax(y0 + radius - y, y - (y1 - radius)), 0.0f);
    return std::hypot(dx, dy) - radius;
}

Color FingerAt(float x, float y) {
    // The upper end of this capsule is the point given by FingerTipX and FingerTipY, where 0.88
    // counts from the bottom. Move them together, or the finger will point beside its target.
    const float finger = CapsuleDistance(x, y, {0.32f, 0.12f}, {0.36f, 0.6f}) - 0.085f;
    const float fist = BoxDistance(x, y, 0.28f, 0.48f, 0.8f, 0.93f, 0.15f);
    const float thumb = CapsuleDistance(x, y, {0.2f, 0.56f}, {0.36f, 0.72f}) - 0.075f;
    // The smallest distance joins the three shapes into one, so the dark edge follows their common
    // outline and leaves no seams where they overlap.
    const float d = std::fmin(finger, std::fmin(fist, thumb));
    // Knuckle creases on the fist.
    const bool crease = fist < -0.02f && finger > 0.01f && std::fabs(y - 0.62f) < 0.012f && x > 0.47f && x < 0.76f;
    if (d < 0) return crease ? Color::Hex(0xB9B4D6) : Ink;
    if (d < 0.045f) return Edge;
    return Clear;
}

Color NormalTypeAt(float x, float y) {
    const float d = std::hypot(x - 0.5f, y - 0.5f);
    if (d < 0.3f) return std::hypot(x - 0.42f, y - 0.4f) < 0.1f ? Color{1, 1, 1, 1} : Color::Hex(0x8FD8FF);
    if (d < 0.4f) return Edge;
    return Clear;
}

Color HardTypeAt(float x, float y) {
    // A flame: a drop pointing up.
    static const std::vector<Vector2> flame{{0.5f, 0.08f}, {0.7f, 0.38f},  {0.8f, 0.6f}, {0.72f, 0.82f},
                                            {0.5f, 0.92f}, {0.28f, 0.82f}, {0.2f, 0.6f}, {0.3f, 0.38f}};
    // The static lists are built once, not for each pixel. The core lies within the flame and so
    // is tested first.
    static const std::vector<Vector2> core{{0.5f, 0.42f}, {0.62f, 0.62f}, {0.58f, 0.8f},
                                           {0.5f, 0.84f}, {0.42f, 0.8f},  {0.38f, 0.62f}};
    if (InsidePolygon(core, x, y)) return Color::Hex(0xFFE36B);
    if (InsidePolygon(flame, x, y)) return Color::Hex(0xFF7A1C);
    return Clear;
}

Color VeryHardTypeAt(float x, float y) {
    // A skull: a round head, a jaw, two dark eyes.
    const bool head = std::hypot(x - 0.5f, (y - 0.44f) * 1.05f) < 0.32f;
    const bool jaw = x > 0.34f && x < 0.66f && y > 0.6f && y < 0.86f;
    const bool eye = std::hypot(x - 0.38f, y - 0.46f) < 0.08f || std::hypot(x - 0.62f, y - 0.46f) < 0.08f;
    // Leaves dark gaps 0.02 wide at every tenth of x: within the jaw they start at 0.4, 0.5 and
    // 0.6.
    const bool tooth = y > 0.76f && std::fmod(x * 10.0f, 1.0f) < 0.2f && jaw;
    if ((head || jaw) && !eye && !tooth) return Color::Hex(0xF3EEFF);
    if (head || jaw) return Edge;
    return Clear;
}

} // namespace

std::string LevelTypePicture(int type) {
    switch (type) {
    case 1: return "LevelHard";
    case 2: return "LevelVeryHard";
    // Any value other than 1 or 2 gets the Normal icon.
    default: return "LevelNormal";
    }
}

std::string SymbolPicture(BubbleColor color) {
    const int c = ToIndex(color);
    // Colours without a symbol give an empty name, so the index never forms a key that was not
    // registered.
    if (c <= 0 || c >= BubbleColorCount) return {};
    return "Symbol" + std::to_string(c);
}

void RegisterPictures() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    using Engine::PictureLibrary;
    const float pi = Engine::Mathf::PI;
    PictureLibrary::Add(SymbolPicture(BubbleColor::Blue), Disc());
    // With y down, a turn of -pi / 2 puts the first corner at the top.
    PictureLibrary::Add(SymbolPicture(BubbleColor::Yellow), Symbol(Regular(3, 0.34f, -pi / 2)));
    // The same four corners as the diamond below: an eighth of a turn lays the sides level, and no
    // turn puts the corners on the axes.
    PictureLibrary::Add(SymbolPicture(BubbleColor::Red), Symbol(Regular(4, 0.34f, pi / 4)));
    PictureLibrary::Add(SymbolPicture(BubbleColor::Green), Symbol(Regular(4, 0.34f, 0)));
    PictureLibrary::Add(SymbolPicture(BubbleColor::Pink), Symbol(Regular(5, 0.36f, -pi / 2, 0.45f)));
    PictureLibrary::Add(SymbolPicture(BubbleColor::Cyan), Symbol(Cross()));
    PictureLibrary::Add(std::string(GiftPicture), SceneLook::PaintPicture(72, GiftAt));
    PictureLibrary::Add(std::string(PadlockPicture), SceneLook::PaintPicture(64, PadlockAt));
    PictureLibrary::Add(std::string(FingerPicture), SceneLook::PaintPicture(96, FingerAt));
    PictureLibrary::Add(LevelTypePicture(0), SceneLook::PaintPicture(56, NormalTypeAt));
    PictureLibrary::Add(LevelTypePicture(1), SceneLook::PaintPicture(56, HardTypeAt));
    PictureLibrary::Add(LevelTypePicture(2), SceneLook::PaintPicture(56, VeryHardTypeAt));
}

} // namespace StartScreenArt
