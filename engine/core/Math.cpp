/*
 * Scalar easing and wrapping, vector stepping, and conversions between quaternions and angles in
 * degrees. Euler and EulerAngles are a pair: the second takes apart the y, x, z product the first
 * builds, so a change of order must reach both. Slerp and EulerAngles use formulas for unit
 * quaternions and do not normalise their inputs.
 */
#include "engine/core/Math.h"

namespace Engine {

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself prevents overshoot: from 9 towards 10 by 3 gives 10, while towards
    // 20 it gives 12.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

int Mathf::RoundToInt(double value) { return static_cast<int>(std::nearbyint(value)); }
int Mathf::RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
float Mathf::Round(float value) { return std::nearbyint(value); }

float Mathf::Repeat(float t, float length) {
    if (length <= 0) return 0;
    // Floor makes negative values wrap upwards: -1 with length 3 gives -1 + 3 = 2. The clamp
    // absorbs rounding error.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 stays 4 within the period of 6 and folds back to 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.Magnitude();
    // The second test keeps the division below away from a near-zero length.
    if (m <= maxDelta || m < 1e-7f) return target;
    return current + d / m * maxDelta;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Rotation about z first, then x, then y: q = qy * qx * qz.
    auto axis = [](float deg, float ax, float ay, float az) {
        // Quaternions hold the half angle: 90 degrees about y gives y and w of about 0.707.
        float h = deg * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return Quaternion{ax * s, ay * s, az * s, std::cos(h)};
    };
    return axis(yDeg, 0, 1, 0) * axis(xDeg, 1, 0, 0) * axis(zDeg, 0, 0, 1);
}

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Quaternion c = b;
    // A quaternion and its negation are the same rotation, so flipping b picks the shorter arc.
    if (dot < 0) {
        dot = -dot;
        c = {-b.x, -b.y, -b.z, -b.w};
    }
    // Below about 1.8 degrees sin(theta) is too small to divide by well, so a normalised linear
    // blend stands in. This also keeps a dot rounded above 1 away from acos.
    if (dot > 0.9995f) {
        return Quaternion{a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t, a.z + (c.z - a.z) * t, a.w + (c.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(dot);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + c.x * wb, a.y * wa + c.y * wb, a.z * wa + c.z * wb, a.w * wa + c.w * wb};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the relative rotation stays precise for small angles, where acos does not.
    Quaternion d = Inverse(a) * b;
    float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The absolute w treats both signs of a quaternion alike, so the result stays within 0 to 180.
    return 2.0f * std::atan2(v, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // With x near ±90 degrees, y and z turn about the same axis and cannot be told apart, so z is
    // set to 0 and y carries the whole turn.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * Mathf::Rad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
    }
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        // An angle of -0.0001 becomes about 359.9999 above; this folds it to 0.
        if (a >= 359.9995f) a = 0;
        return a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

} // namespace Engine
