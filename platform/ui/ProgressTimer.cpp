// Progress timers: the swept or grown part of a picture.
#include "platform/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Canvas.h"

namespace platform::ui {

std::shared_ptr<ProgressTimer> ProgressTimer::create(const std::string &file) {
    auto p = std::make_shared<ProgressTimer>();
    if (!p->setImage(file)) return nullptr;
    return p;
}

bool ProgressTimer::setImage(const std::string &file) {
    if (!image_.load(file)) return false;
    Node::setContentSize(image_.size());
    return true;
}

void ProgressTimer::setPercentage(float p) {
    if (std::isnan(p)) p = 0;
    percent_ = std::clamp(p, 0.f, 100.f);
}

std::vector<Vec2> ProgressTimer::shownPolygon() const {
    const Size s = getContentSize();
    const float f = percent_ / 100;
    if (f <= 0 || s.width <= 0 || s.height <= 0) return {};
    if (type_ == ProgressType::Bar) {
        float w = s.width, h = s.height;
        switch (barFrom_) {
        case ProgressBarFrom::Left:
            return {{0, 0}, {w * f, 0}, {w * f, h}, {0, h}};
        case ProgressBarFrom::Right:
            return {{w * (1 - f), 0}, {w, 0}, {w, h}, {w * (1 - f), h}};
        case ProgressBarFrom::Bottom:
            return {{0, 0}, {w, 0}, {w, h * f}, {0, h * f}};
        case ProgressBarFrom::Top:
            return {{0, h * (1 - f)}, {w, h * (1 - f)}, {w, h}, {0, h}};
        }
    }
    // A fan from the centre: up first, then clockwise (counter-clockwise when reversed), through points on a
    // circle that encloses the picture; the drawing clips to it, so the corners are covered.
    const Vec2 c(s.width / 2, s.height / 2);
    const float r = std::sqrt(s.width * s.width + s.height * s.height);
    std::vector<Vec2> poly{c};
    const int steps = std::max(2, static_cast<int>(std::ceil(f * 36)));
    for (int i = 0; i <= steps; ++i) {
        float a = f * 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(steps);
        float dir = reverse_ ? -1.f : 1.f;
        poly.push_back({c.x + dir * r * std::sin(a), c.y + r * std::cos(a)});
    }
    return poly;
}

void ProgressTimer::draw(Canvas &canvas, const Transform &world) {
    if (!image_.valid() || percent_ <= 0) return;
    const Size s = getContentSize();
    Rect box(0, 0, s.width, s.height);
    Color4B tint(getColor(), getDisplayedOpacity());
    if (percent_ >= 100) {
        image_.draw(canvas, world, box, tint);
        return;
    }
    std::vector<Vec2> local = shownPolygon();
    // The fan is not convex past half a turn: clip with it as a stencil (a union of thin triangles).
    std::vector<std::vector<Vec2>> pieces;
    for (size_t i = 1; i + 1 < local.size(); ++i)
        pieces.push_back({world.apply(local[0]), world.apply(local[i]), world.apply(local[i + 1])});
    if (type_ == ProgressType::Bar) {
        pieces.clear();
        std::vector<Vec2> quad;
        for (const Vec2 &p : local)
            quad.push_back(world.apply(p));
        pieces.push_back(quad);
    }
    canvas.pushStencil(pieces, false);
    image_.draw(canvas, world, box, tint);
    canvas.popStencil();
}

void ProgressTimer::copySpecialProperties(const Widget &from) {
    const auto &p = static_cast<const ProgressTimer &>(from);
    image_ = p.image_;
    type_ = p.type_;
    percent_ = p.percent_;
    reverse_ = p.reverse_;
    barFrom_ = p.barFrom_;
}

} // namespace platform::ui
