// List views: the item list and its stacking.
#include "platform/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

// Keeps an ordered list of items beside the inner container's children and stacks them along the
// scroll axis. Inserting and removing by index follow one path: prune drops items that have left
// the container, the list changes, and refreshView sizes the container and places the items again.
// Since refreshView prunes too, an item must be a child of the container before that call.
ListView::ListView() = default;

void ListView::prune() {
    Node *inner = getInnerContainer();
    items_.erase(
        std::remove_if(items_.begin(), items_.end(), [inner](const WidgetPtr &w) { return w->getParent() != inner; }),
        items_.end());
}

void ListView::pushBackCustomItem(const WidgetPtr &item) {
    insertCustomItem(item, static_cast<std::ptrdiff_t>(items_.size()));
}

void ListView::insertCustomItem(const WidgetPtr &item, std::ptrdiff_t index) {
    if (!item) return;
    prune();
    if (item->getParent()) item->removeFromParent(false);
    // Out-of-range values land on an end: with 4 items, -3 inserts at 0 and 99 at 4. prune ran
    // first, so the index counts items still in the container.
    index = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(items_.size()));
    items_.insert(items_.begin() + index, item);
    ScrollView::addChild(item);
    refreshView();
}

void ListView::removeItem(std::ptrdiff_t index) {
    prune();
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(items_.size())) return;
    // This copy keeps the item alive between the erase and its removal from the parent.
    WidgetPtr item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    item->removeFromParent();
    refreshView();
}

void ListView::removeLastItem() { removeItem(static_cast<std::ptrdiff_t>(items_.size()) - 1); }

void ListView::removeAllItems() {
    ScrollView::removeAllChildren();
    items_.clear();
    refreshView();
}

Widget *ListView::getItem(std::ptrdiff_t index) const {
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

std::ptrdiff_t ListView::getIndex(const Node *item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::refreshView() {
    prune();
    const bool vertical = getDirection() != ScrollDirection::Horizontal;
    const Size view = getContentSize();
    // What the player sees stays put: the same distance from the top (or the left) after the change.
    const Vec2 before = getInnerContainerPosition();
    // Take a view 300 high and a container 500 high at y = -150: fromTop is -50, scrolled down by
    // 50. If the container grows to 600, the last line gives 300 - 600 + 50 = -250, still 50 down.
    const float fromTop = view.height - (before.y + getInnerContainer()->getContentSize().height);
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const WidgetPtr &w = items_[i];
        total += vertical ? w->getContentSize().height * std::fabs(w->getScaleY())
                          : w->getContentSize().width * std::fabs(w->getScaleX());
        if (i + 1 < items_.size()) total += margin_;
    }
    Size inner =
        vertical ? Size(view.width, std::max(total, view.height)) : Size(std::max(total, view.width), view.height);
    // Stack first, so the container's own layout pass sees the new positions.
    float cursor = vertical ? inner.height : 0;
    // Three items 100 high with a margin of 10 total 320. In a container of that height,
    // centre-anchored items land at y = 270, 160 and 50. fabs keeps the size of a mirrored item
    // positive.
    for (const WidgetPtr &w : items_) {
        Size s(w->getContentSize().width * std::fabs(w->getScaleX()),
               w->getContentSize().height * std::fabs(w->getScaleY()));
        Vec2 a = w->getAnchorPoint();
        if (vertical) {
            // Centred across the list.
            w->setPosition((inner.width - s.width) / 2 + a.x * s.width, cursor - s.height + a.y * s.height);
            cursor -= s.height + margin_;
        } else {
            w->setPosition(cursor + a.x * s.width, (inner.height - s.height) / 2 + a.y * s.height);
            cursor += s.width + margin_;
        }
    }
    getInnerContainer()->Node::setContentSize(inner);
    setInnerContainerPosition(vertical ? Vec2(before.x, view.height - inner.height - fromTop) : before);
}

void ListView::doLayout() {
    // The base pass goes first so that the stacking uses the sizes it leaves behind.
    ScrollView::doLayout();
    refreshView();
}

void ListView::scrollToItem(std::ptrdiff_t index, float seconds, bool eased) {
    Widget *w = getItem(index);
    if (!w) return;
    const bool vertical = getDirection() != ScrollDirection::Horizontal;
    Size s(w->getContentSize().width * std::fabs(w->getScaleX()),
           w->getContentSize().height * std::fabs(w->getScaleY()));
    Vec2 a = w->getAnchorPoint();
    Vec2 p = getInnerContainerPosition();
    // Brings the item's top to the view's top: with itemTop at 800 and a view 300 high, the
    // container goes to y = -500.
    if (vertical) {
        float itemTop = w->getPositionY() + (1 - a.y) * s.height;
        p.y = getContentSize().height - itemTop;
    } else {
        float itemLeft = w->getPositionX() - a.x * s.width;
        p.x = -itemLeft;
    }
    scrollTo(p, seconds, eased);
}

void ListView::copySpecialProperties(const Widget &from) {
    ScrollView::copySpecialProperties(from);
    margin_ = static_cast<const ListView &>(from).margin_;
}

void ListView::copyClonedChildren(const Widget &from) {
    // Walking items_ keeps the stacking order, and pushing the clones registers and places them in
    // the new list.
    for (const WidgetPtr &item : static_cast<const ListView &>(from).items_)
        if (auto w = std::dynamic_pointer_cast<Widget>(item->clone())) pushBackCustomItem(w);
}

} // namespace platform::ui
