// Each line of a message is queued at the front; each showing takes the newest one once half a second of CPU
// time has passed since the last bubble. Bubbles drift down, so a message's last line goes first and its first
// line ends on top: the lines read top to bottom.
#include "Classes/shell/Tips.h"

#include "Classes/core/String.h"
#include "Classes/shell/QuilUtils.h"
#include "platform/base/Clock.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextBMFont.h"

#include <algorithm>

const std::string Tips::white = "#ffffff";
const std::string Tips::red = "#ed5151";
const std::string Tips::yellow = "#ffe13e";

namespace {
constexpr int kPendingTag = 7001;
constexpr float kDrift = 300;
// How far around the pressed point a bubble keeps off: about a button's half height.
constexpr float kPressReach = 90;
constexpr float kBubblePadding = 10; // around the text, inside the bubble
constexpr float kWindowMargin = 20;  // between the scaled bubble and the window's sides
} // namespace

void Tips::onEnter() {
    Layout::onEnter();
    pressed = false;
    if (!pressWatch) {
        pressWatch = platform::TouchListener::create();
        pressWatch->swallow = false;
        // Only watches: claims nothing, so the touch goes on to what is under the tips.
        pressWatch->onTouchBegan = [this](const platform::Touch &t) {
            pressed = true;
            lastPress = convertToNodeSpace(t.getLocation());
            return false;
        };
    }
    platform::Director::getInstance()->getEventDispatcher().addListener(pressWatch, this);
}

void Tips::onExit() {
    if (pressWatch) platform::Director::getInstance()->getEventDispatcher().removeListener(pressWatch);
    Layout::onExit();
}

platform::Vec2 Tips::startFor(float bubbleHeight) const {
    const platform::Size window = getContentSize();
    const platform::Vec2 middle{window.width / 2, window.height / 2};
    if (!pressed) return middle;
    const float half = bubbleHeight / 2 + kPressReach;
    const bool crosses = lastPress.y < middle.y + half && lastPress.y > middle.y - kDrift - half;
    if (!crosses) return middle;
    return {middle.x, std::min(window.height - bubbleHeight, lastPress.y + kDrift + half)};
}

std::shared_ptr<Tips> Tips::create() {
    auto tips = std::make_shared<Tips>();
    tips->setContentSize(platform::Director::getInstance()->getVisibleSize());
    return tips;
}

void Tips::show(const std::string &text, const std::string &color) {
    for (const webdevlib::String &piece : webdevlib::String(webdevlib::trimmed(text)).split("\n")) {
        std::string line = webdevlib::trimmed(piece);
        if (line.empty()) continue;
        platform::VariantMap entry;
        entry["msg"] = line;
        entry["color"] = color;
        queue.add(platform::Variant(entry), 0);
    }
    showExe();
}

void Tips::showExe() {
    if (queue.size() == 0) return;
    const std::int64_t now = platform::Clock::cpuMicros();
    const double elapsed = static_cast<double>(now - lastShown) / 1000000.0;
    if (elapsed < interval) {
        showLater(interval - elapsed);
        return;
    }
    platform::VariantMap entry = queue.del(0).asMap();
    lastShown = now;
    // The rest of a message (and what else waits) follows at the pace of one bubble per interval.
    if (queue.size() > 0) showLater(interval);

    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    auto label = platform::ui::TextBMFont::create(webdevlib::trimmed(entry["msg"].asString()), "weiruanyahei.fnt");
    label->setName("tipText");
    label->setTextColor(platform::Color4B(QuilUtils::hexToColor3B(entry["color"].asString()), 255));
    // A line longer than the window wraps inside the bubble (a screenshot's path, a long sale).
    const float widest = (window.width - 2 * kWindowMargin) / (bubbleSize * 0.03125f) - 2 * kBubblePadding;
    if (label->getContentSize().width > widest) {
        label->setTextHorizontalAlignment(platform::ui::TextHAlign::Center);
        label->setTextAreaSize({widest, 0});
    }
    const platform::Size textSize = label->getContentSize();

    auto bubble = platform::ui::ImageView::create("xinxilanbeijing.png");
    bubble->setName("tip");
    bubble->setScale9Enabled(true);
    bubble->setCapInsets(platform::ui::CapInsets{20, 20, 20, 20});
    bubble->setContentSize({textSize.width + 2 * kBubblePadding, textSize.height + 2 * kBubblePadding});
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(bubble->getContentSize().width / 2, bubble->getContentSize().height / 2);
    bubble->addChild(label);
    bubble->setAnchorPoint({0.5f, 0.5f});
    bubble->setScale(bubbleSize * 0.03125f);
    bubble->setPosition(startFor(bubble->getContentSize().height * bubble->getScale()));
    bubble->setOpacity(204);
    addChild(bubble);
    bubble->runAction(platform::Spawn::create(
        platform::MoveBy::create(3.0f, {0, -kDrift}), platform::FadeOut::create(3.0f),
        platform::Sequence::create(platform::DelayTime::create(3.0f), platform::RemoveSelf::create())));
}

void Tips::showLater(double seconds) {
    // One pending showing is enough: it takes whatever is newest when it comes.
    if (pending && getActionByTag(kPendingTag)) return;
    pending = true;
    auto again = platform::Sequence::create(platform::DelayTime::create(static_cast<float>(seconds)),
                                            platform::CallFunc::create([this] {
                                                pending = false;
                                                showExe();
                                            }));
    again->setTag(kPendingTag);
    runAction(again);
}

void Tips::clear() {
    queue.clear();
    stopActionByTag(kPendingTag);
    pending = false;
    stopAllActions();
    removeBubbles();
}

void Tips::removeBubbles() { removeAllChildren(); }
