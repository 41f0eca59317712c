#include "engine/backend/sdl/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/storage/Settings.h"

namespace Engine {

bool ScreenArea::Holds(const ScreenArea& other) const {
    return other.X >= X && other.Y >= Y && other.X + other.Width <= X + Width && other.Y + other.Height <= Y + Height;
}

namespace WindowPlacement {

namespace {
constexpr const char* XKey = "WindowX";
constexpr const char* YKey = "WindowY";
constexpr const char* WidthKey = "WindowWidth";
constexpr const char* HeightKey = "WindowHeight";
} // namespace

Vector2Int FitPortrait(Vector2Int usable, Vector2Int frame, float aspect) {
    const int roomW = std::max(1, usable.x - frame.x);
    const int roomH = std::max(1, usable.y - frame.y);
    // The height the width allows, or the whole height, whichever is less; the width follows,
    // rounded down so the shape never grows past the room.
    const int height = std::min(roomH, static_cast<int>(std::floor(static_cast<float>(roomW) / aspect)));
    const int width = std::min(roomW, static_cast<int>(std::floor(static_cast<float>(height) * aspect + 1e-3f)));
    return {std::max(1, width), std::max(1, height)};
}

ScreenArea Choose(const std::vector<ScreenArea>& displays, const std::optional<ScreenArea>& remembered,
                  Vector2Int frame) {
    if (remembered && remembered->Width > 0 && remembered->Height > 0) {
        // The frame hangs round the client area: its top holds the title bar.
        const ScreenArea framed{remembered->X - frame.x / 2, remembered->Y - (frame.y - frame.x / 2),
                                remembered->Width + frame.x, remembered->Height + frame.y};
        for (const ScreenArea& display : displays)
            if (display.Holds(framed)) return *remembered;
    }
    const ScreenArea display = displays.empty() ? ScreenArea{0, 0, 540, 960} : displays.front();
    const Vector2Int size = FitPortrait({display.Width, display.Height}, frame);
    // Centred with its frame; the title bar (the frame's top minus a side) above the client.
    const int side = frame.x / 2;
    const int top = frame.y - side;
    return {display.X + (display.Width - size.x - frame.x) / 2 + side,
            display.Y + (display.Height - size.y - frame.y) / 2 + top, size.x, size.y};
}

std::optional<ScreenArea> Remembered() {
    if (!Settings::HasKey(WidthKey) || !Settings::HasKey(HeightKey)) return std::nullopt;
    return ScreenArea{Settings::GetInt(XKey, 0), Settings::GetInt(YKey, 0), Settings::GetInt(WidthKey, 0),
                      Settings::GetInt(HeightKey, 0)};
}

void Remember(const ScreenArea& area) {
    if (area.Width <= 0 || area.Height <= 0) return;
    Settings::SetInt(XKey, area.X);
    Settings::SetInt(YKey, area.Y);
    Settings::SetInt(WidthKey, area.Width);
    Settings::SetInt(HeightKey, area.Height);
}

} // namespace WindowPlacement

} // namespace Engine
