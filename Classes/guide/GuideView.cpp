// Where a pointer may point: whether a widget is on the window, and a list scrolled to show a row.
#include "Classes/guide/GuideView.h"

#include "platform/scene/Director.h"
#include "platform/ui/ScrollView.h"

namespace guide_view {

// The widget and every parent shown, and its centre on the window.
bool onScreen(const platform::Node *node) {
    for (const platform::Node *n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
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

} // namespace guide_view
