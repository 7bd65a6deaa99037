// The tutorial layer's button registry. Which button a lesson points at, and when, follows the tutorial's
// progress module; until a lesson asks for something the screen's buttons stay as the screen set them.
#include "Classes/guide/Guide.h"

#include "platform/scene/TouchDispatcher.h"

#include <algorithm>

std::shared_ptr<Guide> Guide::create(int code) {
    std::shared_ptr<Guide> guide(new Guide(code));
    guide->init();
    return guide;
}

Guide::~Guide() { clearEventPool(); }

void Guide::init() {
    setName("guide");
    // The layer covers its screen but never takes a touch itself.
    setTouchEnabled(false);
}

void Guide::insertButton(int id, const platform::ui::WidgetPtr &widget) {
    if (!widget) return;
    if (buttons.count(id)) ereaseButton(id);
    buttons[id] = widget;
    order.push_back(id);
}

void Guide::ereaseButton(int id) {
    buttons.erase(id);
    order.erase(std::remove(order.begin(), order.end(), id), order.end());
}

void Guide::clearButton() {
    buttons.clear();
    order.clear();
}

platform::ui::Widget *Guide::getButton(int id) const {
    if (id == 0 && !order.empty()) id = order.back();
    auto it = buttons.find(id);
    return it == buttons.end() ? nullptr : it->second.get();
}

std::vector<int> Guide::getButtonIds() const { return order; }

void Guide::setButtonEnable(bool enable) {
    for (auto &[id, widget] : buttons) widget->setTouchEnabled(enable);
    if (touchListener) touchListener->enabled = enable;
    if (mapTouchListener) mapTouchListener->enabled = enable;
}

void Guide::setButtonEnableByBtnId(int id) {
    if (platform::ui::Widget *widget = getButton(id)) widget->setTouchEnabled(true);
}

void Guide::removeSelf() { removeFromParent(); }

Guide *attachGuide(platform::Node *host, int code,
                   std::initializer_list<std::pair<int, platform::ui::WidgetPtr>> buttons) {
    auto guide = Guide::create(code);
    for (const auto &[id, widget] : buttons) guide->insertButton(id, widget);
    if (host) host->addChild(guide, 60, "guide");
    return guide.get();
}
