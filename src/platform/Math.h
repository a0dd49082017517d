// Small value types shared by the runtime and the game: positions, colours, rectangles.
#pragma once
#include <cmath>
#include <cstdint>

struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    uint8_t R8() const { return Byte(r); }
    uint8_t G8() const { return Byte(g); }
    uint8_t B8() const { return Byte(b); }
    uint8_t A8() const { return Byte(a); }
    // Rounded half up, as std::lround does for these non-negative values, without its library call
    // (text drawing makes several per pixel): a float's value plus one half is exact in a double.
    static uint8_t Byte(float v) {
        float x = (!(v > 0) ? 0 : v > 1 ? 1 : v) * 255.0f;  // NaN as 0
        return static_cast<uint8_t>(static_cast<int>(static_cast<double>(x) + 0.5));
    }
};

// Axis-aligned rectangle, x/y is the top-left corner (screen space, y grows downwards).
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool operator==(const RectF&) const = default;
};

// Nearest integer, halves to the even neighbour: the rule that maps a world position to its cell.
inline int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// The nearest integer to `v` (halves to even), held at the ends of the 64-bit range, NaN as 0:
// a clock read from a save file may hold any float, and a plain cast of one out of range is
// undefined. So a clock that reaches the largest value stops there.
inline int64_t SaturatingRound(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 exactly; every double below it converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    if (v >= kLimit) return INT64_MAX;
    if (v <= -kLimit) return INT64_MIN;
    return static_cast<int64_t>(std::nearbyint(v));
}
