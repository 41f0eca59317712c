#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

/// A rectangle of the desktop in screen points: a display's usable area (without the task bars)
/// or a window's client area.
struct ScreenArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const ScreenArea&) const = default;
    /// Whether other lies wholly inside this area.
    bool Holds(const ScreenArea& other) const;
};

/// Where the desktop window opens and how big. Pure: the window target hands in what SDL says
/// of the displays and the window frame.
namespace WindowPlacement {

/// The largest client size of shape aspect (width over height) whose window, its client plus
/// frame (the decorations' width and height together, in points), fits in usable; at least 1 x 1.
Vector2Int FitPortrait(Vector2Int usable, Vector2Int frame = {0, 0}, float aspect = 9.0f / 16.0f);

/// The remembered area when it still fits one of the displays' usable areas with its frame
/// around it, else the fitted size centred in the first display's usable area.
ScreenArea Choose(const std::vector<ScreenArea>& displays, const std::optional<ScreenArea>& remembered,
                  Vector2Int frame);

/// The window area kept in the stored settings ("WindowX", "WindowY", "WindowWidth",
/// "WindowHeight"), or nothing when none was stored.
std::optional<ScreenArea> Remembered();
/// Stores area as the window's last client area (ignored when it is empty).
void Remember(const ScreenArea& area);

} // namespace WindowPlacement

} // namespace Engine
