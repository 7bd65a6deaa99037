// Arithmetic for the geometry value types.
#include "platform/scene/Geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Works out rectangle overlaps and hulls, and builds, combines and inverts affine maps. Every
// operation returns a new value and changes none of its operands. A map's linear part is a, b, c,
// d and its shift is tx, ty; the product, the inverse and apply() all rely on that same layout, so
// they have to change together.
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};

float Vec2::length() const { return std::sqrt(x * x + y * y); }

Rect Rect::intersection(const Rect &o) const {
    float x0 = std::max(minX(), o.minX());
    float y0 = std::max(minY(), o.minY());
    float x1 = std::min(maxX(), o.maxX());
    float y1 = std::min(maxY(), o.maxY());
    // Touching edges give an empty result although intersects() accepts them: x 0..10 against
    // 10..20 has x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unite(const Rect &o) const {
    float x0 = std::min(minX(), o.minX());
    float y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX());
    float y1 = std::max(maxY(), o.maxY());
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Transform Transform::translation(float x, float y) {
    Transform t;
    t.tx = x;
    t.ty = y;
    return t;
}

Transform Transform::scaling(float sx, float sy) {
    Transform t;
    t.a = sx;
    t.d = sy;
    return t;
}

Transform Transform::rotation(float degrees) {
    // Clockwise with y up: (1,0) turns towards (0,-1).
    double r = degrees * M_PI / 180.0;
    float c = static_cast<float>(std::cos(r));
    float s = static_cast<float>(std::sin(r));
    Transform t;
    t.a = c;
    t.b = -s;
    t.c = s;
    t.d = c;
    return t;
}

Transform Transform::operator*(const Transform &o) const {
    Transform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The other map's shift goes through this map's linear part: scaling by 2 times a shift of 3
    // gives tx 6, the reverse order 3.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Transform Transform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return Transform{};
    Transform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Undoes the shift in unscaled units: scale 2 with tx 10 gives (0 - 2 * 10) / 4 = -5, so 10
    // maps back to 0.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rect Transform::mapRect(const Rect &r) const {
    // All four corners are needed, since under rotation any of them may be the outermost.
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    const Extent e = extentOf(p);
    return Rect{e.minX, e.minY, e.maxX - e.minX, e.maxY - e.minY};
}

} // namespace platform
