// Small value types for placing things on screen: points, sizes, rectangles, colours and 2D affine transforms.
// Design space has its origin at the bottom-left of the window, x to the right and y up.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2 &operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2 &operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2 &) const = default;

    float length() const;
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size &) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect &) const = default;

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // Edges count as inside, so a tap on a widget's border still hits it.
    constexpr bool contains(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    constexpr bool intersects(const Rect &o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // The overlap of two rectangles; empty (zero size) when they do not overlap.
    Rect intersection(const Rect &o) const;
    // The smallest rectangle holding both.
    Rect unite(const Rect &o) const;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr bool operator==(const Color3B &) const = default;

    static const Color3B WHITE;
    static const Color3B BLACK;
};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B &) const = default;
    constexpr Color3B rgb() const { return {r, g, b}; }
};

// The least and greatest coordinates of a non-empty run of points (anything with x and y), exactly as the
// points hold them.
struct Extent {
    float minX, maxX, minY, maxY;
};
template <class Points> Extent extentOf(const Points &points) {
    Extent e{points[0].x, points[0].x, points[0].y, points[0].y};
    for (const auto &p : points) {
        e.minX = std::min(e.minX, p.x);
        e.maxX = std::max(e.maxX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }
    static Transform translation(float x, float y);
    static Transform scaling(float sx, float sy);
    // Clockwise on screen (y up), in degrees.
    static Transform rotation(float degrees);

    // this ∘ other: apply `other` first, then this.
    Transform operator*(const Transform &o) const;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned rectangle that holds the mapped corners of `r`.
    Rect mapRect(const Rect &r) const;
    // The inverse map; a degenerate transform (zero scale) inverts to the identity.
    Transform inverse() const;
    bool operator==(const Transform &) const = default;
};

} // namespace platform
