#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

/// A 2D affine map (rotation, scale and translation): p' = (a x + c y + tx, b x + d y + ty).
/// The UI composes one per node from the canvas down.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// This map after inner: (this * inner)(p) = this(inner(p)).
    constexpr Affine2 operator*(const Affine2& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    /// The inverse map; a map that squashes everything (zero scale) inverts to one that sends every
    /// point far away, so nothing is ever hit through it.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
        float inv = 1.0f / det;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    /// Lengths of the images of the x and y unit vectors.
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    /// Angle of the image of the x axis, degrees counter-clockwise.
    float AngleDegrees() const { return std::atan2(b, a) * Mathf::Rad2Deg; }

    /// The map of a node's local placement: position, then rotation (projected onto the plane) and scale.
    static Affine2 FromPlacement(Vector2 position, const Quaternion& rotation, const Vector3& scale) {
        if (rotation == Quaternion::Identity()) return {scale.x, 0, 0, scale.y, position.x, position.y};
        Vector3 xAxis = rotation * Vector3{scale.x, 0, 0};
        Vector3 yAxis = rotation * Vector3{0, scale.y, 0};
        return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, position.x, position.y};
    }
};

} // namespace Engine
