// Each line of a message is queued at the front; each showing takes the newest one once half a second of game
// time has passed since the last bubble. Bubbles drift down together at one speed and each starts above the
// others, so a message's last line goes first and its first line ends on top: the lines read top to bottom, and
// bubbles that do not touch at their start never touch.
#include "Classes/shell/Tips.h"

#include "Classes/core/String.h"
#include "Classes/shell/QuilUtils.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextBMFont.h"

#include <algorithm>

// Turns messages into queued lines and shows them as bubbles that remove themselves. show() splits
// and queues, then showExe() either builds one bubble or, if the last one is too recent, schedules
// itself for the time that is left. The queue and lastShown are shared by all calls, so messages
// from different callers are spaced by the same half second.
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
// Space between two bubbles on view.
constexpr float kGap = 4;
// How soon a bubble that found no room looks again: the others drift an eighth of their way meanwhile.
constexpr double kRetry = 0.125;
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

void Tips::onEnterTransitionDidFinish() {
    Layout::onEnterTransitionDidFinish();
    // What was posted while no screen showed the tips (during the boot) shows once its screen is in full view.
    showExe();
}

void Tips::onExit() {
    if (pressWatch) platform::Director::getInstance()->getEventDispatcher().removeListener(pressWatch);
    Layout::onExit();
}

std::optional<Tips::Band> Tips::pressBand(float halfHeight) const {
    if (!pressed) return std::nullopt;
    // Rows and buttons are wide: whatever its width, a bubble keeps off the press's height.
    const float reach = halfHeight + kPressReach;
    return Band{lastPress.y - reach, lastPress.y + kDrift + reach};
}

std::optional<platform::Vec2> Tips::startFor(float half) const {
    const platform::Size window = getContentSize();
    float aboveAll = -half;
    for (const platform::NodePtr &bubble : getChildren())
        aboveAll = std::max(aboveAll, bubble->getPositionY() +
                                          bubble->getContentSize().height * bubble->getScaleY() / 2 + kGap + half);
    float y = std::max(window.height / 2, aboveAll);
    if (const std::optional<Band> band = pressBand(half); band && y > band->low && y < band->high) {
        if (band->high + half <= window.height)
            y = band->high;
        else if (band->low >= aboveAll)
            y = band->low; // no room above: it starts under the press and drifts away from it
        else
            return std::nullopt;
    }
    if (y + half > window.height) return std::nullopt;
    return platform::Vec2{window.width / 2, y};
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
        // Adding at the front means the last line of a message is taken first: "a\nb" leaves b
        // ahead of a.
        queue.add(platform::Variant(entry), 0);
    }
    showExe();
}

void Tips::showExe() {
    if (!isRunning() || queue.size() == 0 || (pending && getActionByTag(kPendingTag))) return;
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    const platform::Variant next = queue.del(0);
    platform::VariantMap entry = next.asMap();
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
    const std::optional<platform::Vec2> start = startFor(bubble->getContentSize().height * bubble->getScale() / 2);
    if (!start) {
        queue.add(next, 0);
        showLater(kRetry);
        return;
    }
    bubble->setPosition(*start);
    bubble->setOpacity(204);
    addChild(bubble);
    bubble->runAction(platform::Spawn::create(
        platform::MoveBy::create(3.0f, {0, -kDrift}), platform::FadeOut::create(3.0f),
        platform::Sequence::create(platform::DelayTime::create(3.0f), platform::RemoveSelf::create())));
    // The rest of a message (and what else waits) follows at the pace of one bubble per interval.
    showLater(interval);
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
