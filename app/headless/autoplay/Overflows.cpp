// Texts against the window and their clipping boxes, and the finger against the window and what is drawn over it.
#include "Overflows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/testing/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextBase.h"

using platform::Node;
using platform::Rect;
using platform::testing::Player;

namespace {

// Glyph boxes fall on fractions of a point; a point of slack keeps rounding from counting.
constexpr float kSlack = 1.0f;

std::string pathOf(const Node *node) {
    std::string path;
    for (const Node *n = node; n; n = n->getParent()) {
        if (n->getName().empty()) continue;
        path = path.empty() ? n->getName() : n->getName() + "/" + path;
    }
    return path.empty() ? "an unnamed node" : path;
}

std::string box(const Rect &r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0f,%.0f %.0fx%.0f", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return buf;
}

bool inside(const Rect &r, const Rect &by, bool acrossX, bool acrossY) {
    const bool x = !acrossX || (r.minX() >= by.minX() - kSlack && r.maxX() <= by.maxX() + kSlack);
    const bool y = !acrossY || (r.minY() >= by.minY() - kSlack && r.maxY() <= by.maxY() + kSlack);
    return x && y;
}

bool hasText(const Node *n) {
    if (auto *t = dynamic_cast<const platform::ui::TextBase *>(n)) return !t->getString().empty();
    if (auto *b = dynamic_cast<const platform::ui::Button *>(n)) return !b->getTitleText().empty();
    return false;
}

// Cuts `r` to `by` along one axis.
void cutAlong(Rect &r, const Rect &by, bool alongX) {
    const float lo = alongX ? std::max(r.minX(), by.minX()) : std::max(r.minY(), by.minY());
    const float hi = alongX ? std::min(r.maxX(), by.maxX()) : std::min(r.maxY(), by.maxY());
    if (alongX) {
        r.origin.x = lo;
        r.size.width = std::max(0.0f, hi - lo);
    } else {
        r.origin.y = lo;
        r.size.height = std::max(0.0f, hi - lo);
    }
}

// "" when the drawn text lies inside every clipping box above it and the window. A list scrolls along its
// direction, so a row half scrolled out is cut there by design: only the other way counts, and what the
// list cuts away is no longer drawn, on the window's edge either.
std::string misfit(const Node *text) {
    Rect drawn = Player::drawnBox(text);
    for (const Node *n = text->getParent(); n; n = n->getParent()) {
        auto *w = dynamic_cast<const platform::ui::Widget *>(n);
        if (!w || !w->clipsChildren()) continue;
        bool acrossX = true, acrossY = true;
        if (auto *scroll = dynamic_cast<const platform::ui::ScrollView *>(n)) {
            acrossX = scroll->getDirection() == platform::ui::ScrollDirection::Vertical;
            acrossY = scroll->getDirection() == platform::ui::ScrollDirection::Horizontal;
        }
        const platform::Size s = n->getContentSize();
        const Rect clip = n->worldTransform().mapRect(Rect{0, 0, s.width, s.height});
        if (!inside(drawn, clip, acrossX, acrossY))
            return "drawn at " + box(drawn) + ", outside " + pathOf(n) + " " + box(clip);
        if (!acrossX) cutAlong(drawn, clip, true);
        if (!acrossY) cutAlong(drawn, clip, false);
    }
    if (!inside(drawn, Player::window(), true, true))
        return "drawn at " + box(drawn) + ", outside the window " + box(Player::window());
    return "";
}

void texts(const Node *n, std::vector<const Node *> &out) {
    if (!n->isVisible() || n->getDisplayedOpacity() == 0) return;
    if (hasText(n)) out.push_back(n);
    for (const platform::NodePtr &c : n->getChildren())
        texts(c.get(), out);
}

// Something with a picture or a text, drawn where it can hide what is under it.
bool drawsOver(const Node *n, platform::Vec2 at) {
    if (n->getDisplayedOpacity() == 0) return false;
    const bool picture = dynamic_cast<const platform::ui::Sprite *>(n) ||
                         dynamic_cast<const platform::ui::ImageView *>(n) ||
                         dynamic_cast<const platform::ui::Button *>(n) || hasText(n);
    if (!picture) return false;
    const platform::Size s = n->getContentSize();
    return n->worldTransform().mapRect(Rect{0, 0, s.width, s.height}).contains(at);
}

bool related(const Node *a, const Node *b) {
    for (const Node *n = b; n; n = n->getParent())
        if (n == a) return true;
    for (const Node *n = a; n; n = n->getParent())
        if (n == b) return true;
    return false;
}

} // namespace

// "" when the finger is inside the window and nothing is drawn over its middle.
std::string Overflows::fingerMisfit(const Node *finger) {
    const Rect drawn = Player::drawnBox(finger);
    if (!inside(drawn, Player::window(), true, true))
        return "the finger at " + box(drawn) + " is outside the window " + box(Player::window());
    const platform::Vec2 middle{drawn.midX(), drawn.midY()};
    Node *scene = platform::Director::getInstance()->getRunningScene();
    const std::vector<Node *> order = platform::TouchDispatcher::visibleInDrawingOrder(scene);
    auto self = std::find(order.begin(), order.end(), finger);
    if (self == order.end()) return "";
    for (auto it = self + 1; it != order.end(); ++it)
        if (!related(finger, *it) && drawsOver(*it, middle)) return "the finger is covered by " + pathOf(*it);
    return "";
}

void Overflows::note(const std::string &node, const std::string &why) {
    if (!seen_.insert(node).second) return;
    found_.push_back({node, why});
    // AUTOPLAY_TRACE=1 shows the screen's boxes at each new overflow, to see what to mend.
    if (std::getenv("AUTOPLAY_TRACE"))
        std::fprintf(stderr, "overflow: %s: %s\n%s", node.c_str(), why.c_str(), Player::dumpBoxes().c_str());
}

void Overflows::look() {
    Node *scene = platform::Director::getInstance()->getRunningScene();
    if (!scene || platform::Director::getInstance()->isInTransition()) return;
    std::vector<const Node *> shown;
    texts(scene, shown);
    for (const Node *t : shown) {
        // A text wholly off the window or scrolled away is not seen; only one partly on screen can overflow.
        if (Player::onScreenRect(t).size.width <= 0) continue;
        const std::string why = misfit(t);
        if (!why.empty() && Player::isShown(t)) note(pathOf(t), why);
    }
    if (Node *finger = Player::find("guideFinger"); finger && Player::isShown(finger)) {
        const std::string why = fingerMisfit(finger);
        if (!why.empty()) note(pathOf(finger), why);
    }
}
