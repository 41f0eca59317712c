#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace Engine {

/// An axis-aligned rectangle in world units (x right, y up), given by its corners.
struct WorldRect {
    Vector2 min;
    Vector2 max;

    /// The rectangle of the given centre and full size.
    static WorldRect FromCenter(Vector2 center, Vector2 size) {
        Vector2 half = size * 0.5f;
        return {center - half, center + half};
    }
    Vector2 Center() const { return (min + max) * 0.5f; }
    Vector2 Size() const { return max - min; }
    /// Whether the two overlap or touch (an empty-sized rectangle still counts at its point).
    bool Intersects(const WorldRect& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    /// Grows this rectangle to take in p.
    void Encapsulate(Vector2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
};

} // namespace Engine
