#pragma once
#include <cmath>
#include <cstdint>

namespace Engine {

/// Small scalar helpers shared by the engine and the game.
namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

/// Clamps value into [min, max].
constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
/// Clamps value into [0, 1].
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
/// Interpolates from a to b; t is clamped into [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// Interpolates without clamping t.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where value lies between a and b, clamped into [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) { return a == b ? 0.0f : Clamp01((value - a) / (b - a)); }
/// Moves current towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
/// Hermite interpolation between from and to; t clamped.
float SmoothStep(float from, float to, float t);
/// Rounds to the nearest integer, halves to even.
int RoundToInt(float value);
/// Rounds to the nearest integer, halves to even (double precision).
int RoundToInt(double value);
/// Rounds to the nearest integral value, halves to even.
float Round(float value);
inline int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
inline int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
inline bool Approximately(float a, float b) {
    return std::fabs(a - b) < 1e-5f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
}
/// Ping-pongs t between 0 and length.
float PingPong(float t, float length);
/// Wraps t into [0, length).
float Repeat(float t, float length);
} // namespace Mathf

struct Vector3;

/// A 2D vector in world units unless stated otherwise.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr explicit Vector2(const Vector3& v);
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

/// A 3D vector in world units unless stated otherwise.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {} // NOLINT: widening like the game expects
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
};
constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

/// A 2D integer vector (cells, grid sizes).
struct Vector2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};

/// A rotation. Euler angles are in degrees, applied z, then x, then y (the usual game-engine order).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quaternion Identity() { return {}; }
    /// Rotation from Euler angles in degrees.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, const Vector3& axis);
    /// Spherical interpolation, t clamped into [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;
    // Inline: composing world placements runs these for every node that moved.
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    bool operator==(const Quaternion&) const = default;
};

/// A colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    /// From 0xRRGGBB and an alpha in [0, 1].
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

} // namespace Engine
