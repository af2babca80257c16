// Small value types shared by every engine layer: points, colours and rectangles.
#pragma once

#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(sqrMagnitude()); }
    constexpr Vec2 xy() const { return {x, y}; }
};

// Four 32-bit float channels. Values above 1 are legal (mixed colours reach 2);
// renderers clamp when they draw, nothing clamps on store.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
};

// A rectangle in normalised or pixel units: lower-left corner plus size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    float h = 1.0f;
    constexpr bool operator==(const Rect&) const = default;
};

// Threshold under which two points count as the same ("reached").
inline constexpr float kReachedSqr = 9.9999994e-11f;

inline bool reached(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < kReachedSqr; }

// One straight step from `from` towards `to` of at most `maxDelta`, landing exactly on
// the target when it is within reach. Every mover of the game uses this rule.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxDelta) {
    Vec3 d = to - from;
    float sqr = d.sqrMagnitude();
    if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return to;
    float len = std::sqrt(sqr);
    return from + d / len * maxDelta;
}

inline Vec2 moveTowards(Vec2 from, Vec2 to, float maxDelta) {
    Vec2 d = to - from;
    float sqr = d.x * d.x + d.y * d.y;
    if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return to;
    float len = std::sqrt(sqr);
    return {from.x + d.x / len * maxDelta, from.y + d.y / len * maxDelta};
}

inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace eng
