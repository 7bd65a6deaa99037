// Which back button the back key presses: the front-most registered one on view, unless a screen's or popup's
// mask lies in front of it (that screen or popup has no way back, and what is under it stays).
#include "Classes/shell/BackKey.h"

#include "Classes/shell/BlackMask.h"
#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/Widget.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace back_key {

namespace {

// A touch id no finger uses.
constexpr int kBackTouch = -7000;

struct Entry {
    std::weak_ptr<platform::Node> owner;
    std::function<bool()> answer; // empty: the owner is a button, pressed through the touch routing
};

std::vector<Entry> &entries() {
    static std::vector<Entry> registered;
    return registered;
}

const Entry *entryOf(const platform::Node *node) {
    for (const Entry &e : entries())
        if (e.owner.lock().get() == node) return &e;
    return nullptr;
}

void remember(platform::Node *owner, std::function<bool()> answer) {
    if (!owner) return;
    auto &list = entries();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [owner](const Entry &e) { return e.owner.expired() || e.owner.lock().get() == owner; }),
               list.end());
    list.push_back({owner->self(), std::move(answer)});
}

// The press a finger would make at `at`; a fade holds it back as it holds the finger's.
void press(platform::Vec2 at) {
    platform::Director *director = platform::Director::getInstance();
    if (director->isInTransition()) return;
    platform::TouchDispatcher &input = director->getEventDispatcher();
    input.touchBegan(kBackTouch, at);
    input.touchEnded(kBackTouch, at);
}

// The middle of the node's content inside the window; false when none of it is on view.
bool onView(const platform::Node *node, platform::Vec2 &at) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    const platform::Rect r = node->worldTransform().mapRect(platform::Rect{{0, 0}, node->getContentSize()});
    const float x0 = std::max(0.0f, r.origin.x), y0 = std::max(0.0f, r.origin.y);
    const float x1 = std::min(window.width, r.origin.x + r.size.width);
    const float y1 = std::min(window.height, r.origin.y + r.size.height);
    if (x1 <= x0 || y1 <= y0) return false;
    at = {(x0 + x1) / 2, (y0 + y1) / 2};
    return true;
}

} // namespace

void setButton(platform::ui::Widget *area) { remember(area, {}); }

void setAnswer(platform::Node *owner, std::function<bool()> answer) {
    if (answer) remember(owner, std::move(answer));
}

bool closeTop() {
    platform::Director *director = platform::Director::getInstance();
    if (!director->getRunningScene()) return false;
    const std::vector<platform::Node *> drawn =
        platform::TouchDispatcher::visibleInDrawingOrder(director->getRunningScene());
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        platform::Vec2 at;
        // A layer of no size of its own (a lesson's) is on view where its parent is.
        const platform::Node *box = *it;
        if (box->getContentSize().width <= 0 && box->getParent()) box = box->getParent();
        if (!onView(box, at)) continue;
        if (const Entry *entry = entryOf(*it)) {
            if (!entry->answer) {
                press(at);
                return true;
            }
            // The answer may close its popup and so change the registry: call a copy.
            const std::function<bool()> answer = entry->answer;
            if (answer()) return true;
            continue;
        }
        if (dynamic_cast<BlackMask *>(*it)) return true;
    }
    return false;
}

} // namespace back_key
