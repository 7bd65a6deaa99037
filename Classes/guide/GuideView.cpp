// Where a pointer may point: whether a widget is on the window, and a list scrolled to show a row.
#include "Classes/guide/GuideView.h"

#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace guide_view {

namespace {

bool within(const platform::Node *node, const platform::Node *ancestor) {
    for (const platform::Node *n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

} // namespace

bool shown(const platform::Node *node) {
    for (const platform::Node *n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

platform::Node *rootOf(const platform::Node *node) {
    const platform::Node *n = node;
    while (n->getParent())
        n = n->getParent();
    return const_cast<platform::Node *>(n);
}

// The widget and every parent shown, and its centre on the window.
bool onScreen(const platform::Node *node) {
    if (!shown(node)) return false;
    const platform::Size w = platform::Director::getInstance()->getVisibleSize();
    const platform::Size s = node->getContentSize();
    const platform::Rect r = node->worldTransform().mapRect(platform::Rect{{0, 0}, s});
    const float x = r.origin.x + r.size.width / 2, y = r.origin.y + r.size.height / 2;
    return x >= 0 && y >= 0 && x <= w.width && y <= w.height;
}

// A widget in a scrolling list that lies outside the list's view: the list moves it into the middle of the view
// (as far as the list goes), so a finger never points below the fold.
void bringIntoView(platform::Node *widget) {
    for (platform::Node *n = widget->getParent(); n; n = n->getParent()) {
        auto *view = dynamic_cast<platform::ui::ScrollView *>(n);
        if (!view) continue;
        const platform::Size s = widget->getContentSize();
        const platform::Rect r = widget->worldTransform().mapRect(platform::Rect{{0, 0}, s});
        const platform::Vec2 centre =
            view->convertToNodeSpace({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        const platform::Size v = view->getContentSize();
        if (centre.x >= 0 && centre.y >= 0 && centre.x <= v.width && centre.y <= v.height) return;
        const platform::Vec2 at = view->getInnerContainerPosition();
        view->setInnerContainerPosition(
            {at.x + (view->getDirection() == platform::ui::ScrollDirection::Vertical ? 0 : v.width / 2 - centre.x),
             at.y + (view->getDirection() == platform::ui::ScrollDirection::Horizontal ? 0 : v.height / 2 - centre.y)});
        return;
    }
}

bool coveredAt(const platform::Node *target, platform::Vec2 at, const platform::Node *besides) {
    const std::vector<platform::Node *> order = platform::TouchDispatcher::visibleInDrawingOrder(rootOf(target));
    auto self = std::find(order.begin(), order.end(), target);
    if (self == order.end()) return false;
    for (auto it = self + 1; it != order.end(); ++it) {
        const platform::Node *n = *it;
        if (within(n, target) || within(target, n) || (besides && within(n, besides))) continue;
        auto *w = dynamic_cast<const platform::ui::Widget *>(n);
        if (w && w->isRunning() && w->isTouchEnabled() && w->isEnabled() && w->isSwallowTouches() &&
            w->hitTestWorld(at))
            return true;
    }
    return false;
}

} // namespace guide_view
