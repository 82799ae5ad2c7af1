// Small value types shared by every engine module and the game: 2D and 3D
// vectors, colours with alpha and axis-aligned rectangles. Plain floats, no
// hidden state; cheap to copy.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Both components start at zero and equality is exact, component by component, so computed
// positions that differ by a rounding step are unequal; math::Approximately is the tolerant test
// for single floats.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: a zero s gives infinities or NaN instead of failing.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, so compare it with a squared limit: for (3, 4) it is 25, against a
    // Length of 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    // A vector too short to have a usable direction gives (0, 0) instead of a division by nearly
    // zero, so the result is not always of unit length; (3, 4) gives (0.6, 0.8).
    Vec2 Normalized() const {
        const float l = Length();
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15. Pass it through math::Clamp01 first
    // where overshoot is unwanted.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

// A free function because the left operand is a float; it makes 2.0f * v work as well as v * 2.0f.
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Being implicit, this lets a Vec2 go wherever a Vec3 is expected, such as
    // Affine::TransformPoint, with z at 0.
    constexpr Vec3(Vec2 v, float z_ = 0.0f)
        : x(v.x), y(v.y), z(z_) {}  // NOLINT: implicit like engines do

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// Linear colour channels in 0..1, straight (not premultiplied) alpha.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Blends alpha independently of the colour channels and, like the vector versions, does not
    // clamp t.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB, alpha 1.
    static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
        // Each byte is masked out and scaled by 255: 0xFF8000 gives 1, about 0.502 and 0. Bits
        // above the lowest 24 are dropped, so opacity comes only from alpha.
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
};

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 Size() const { return {width, height}; }
    // All four edges count as inside, so a point on the border shared by two neighbouring
    // rectangles is in both.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // Strict comparisons, unlike Contains: rectangles that only touch, such as x from 0 to 10 and
    // x from 10 to 15, do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.XMax() && o.x < XMax() && y < o.YMax() && o.y < YMax();
    }
    // The corners are not sorted: x from 5 to 2 gives a width of -3, and Contains then matches no
    // point.
    static constexpr Rect MinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
};

namespace math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// std::floor without the library call it costs where the build targets
// plain x86-64: the same result for every value, signed zeros included.
inline float Floor(float v) {
    // From 2^23 upwards a float has no fraction bits. The negated test also catches NaN, and both
    // must return here because the int32 conversion below is undefined for values out of its
    // range.
    if (!(std::fabs(v) < 8388608.0f)) {
        return v;  // whole already, or not a number
    }
    // The conversion truncates towards zero, so a negative fraction lands one too high: -2.5
    // becomes -2, which the next line lowers to -3.
    const float t = static_cast<float>(static_cast<std::int32_t>(v));
    // copysign matters only for a zero result: the integer step loses the sign of -0.0, and this
    // restores it.
    return std::copysign(t > v ? t - 1.0f : t, v);
}
// std::floor of v as an integer, for |v| < 2^63.
inline std::int64_t FloorToInt64(double v) {
    const auto t = static_cast<std::int64_t>(v);
    // The same correction for negative fractions: -2.5 truncates to -2 and gives -3, while -2.0
    // stays -2.
    return static_cast<double>(t) > v ? t - 1 : t;
}
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, but at least 1e-6: about 0.001 around
    // 1000, and 1e-6 near zero. Two equal infinities compare false, as their difference is NaN.
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace math

}  // namespace engine
