#pragma once
#include "engine/core/Math.h"

namespace Engine {

/// An axis-aligned rectangle with y up: x and y are the minimum corner, width and height its size.
/// Units are those of whoever made it (canvas units for UI rectangles, pixels for screen rectangles).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Whether p lies inside: the minimum edges belong to the rectangle, the maximum edges do not,
    /// so two rectangles that share an edge never both contain a point of it.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace Engine
