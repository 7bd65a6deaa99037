// Placement of the bubble: the arrow under the anchor's centre (never more than 310 from the bubble's centre),
// the frame hanging below, mirrored above the anchor when it would pass the bottom of the screen.
#include "Classes/shell/Summary.h"

#include "Classes/shell/BackKey.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/RowCache.h"
#include "Classes/shell/ScreenKit.h"
#include "platform/scene/Director.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>

// Builds a text bubble, places it by its anchor and closes it on a touch outside its frame. init
// picks the narrow or the wide layout by the text's length, fills in the text and fits the frame
// to it; a narrow bubble with an anchor is then hung under that anchor, or flipped above it. Once
// on the scene, onEnter registers the listener that watches for outside touches. That listener,
// the close button and a second toggleSummary all end in remove, which defers the removal.
std::shared_ptr<Summary> Summary::create(const std::string &text, platform::Node *anchor, float scale) {
    auto popup = std::make_shared<Summary>();
    if (!popup->init(text, anchor, scale)) return nullptr;
    return popup;
}

// The listener's handlers hold a bare `this`, so it must leave the dispatcher before the bubble is
// gone.
Summary::~Summary() {
    if (listener) platform::Director::getInstance()->getEventDispatcher().removeListener(listener);
}

bool Summary::init(const std::string &content, platform::Node *anchor, float scale) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    gap = 8 * window.height / 1280;
    // The size is in bytes, so text with multi-byte characters turns wide after fewer than 300
    // characters; exactly 300 bytes stays narrow.
    wide = content.size() > WIDE_AFTER;
    textWidth = wide ? 800 : 600;
    platform::Node *layout = screenkit::addWindowLayout(this, wide ? "summaryWidth.csb" : "summary.csb");
    if (!layout) return false;
    if (wide || anchor) layout->setPosition(480, wide ? 0 : 640);

    panel = QuilUtils::seekChildByName(layout, "Panel");
    posPanle = QuilUtils::seekChildByName(layout, "posPanle");
    outLine = QuilUtils::seekChildByName(layout, "outLine");
    text = QuilUtils::seekChildByName(layout, "text");
    arrow = QuilUtils::seekChildByName(layout, "arrow");
    if (auto *label = dynamic_cast<platform::ui::Text *>(text)) label->setString(content);
    if (auto *page = dynamic_cast<platform::ui::Widget *>(panel)) page->setTouchEnabled(false);
    // Must run before the placement below: the close button's height and the choice of side both
    // read the fitted frame's height.
    adaptContensize();

    if (wide) {
        if (auto *close = QuilUtils::seekChildByNameWithRetType<platform::ui::Button>(layout, "closeBtn")) {
            back_key::setButton(close);
            close->setTouchEnabled(true);
            close->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
                if (phase == platform::ui::TouchPhase::Began || phase == platform::ui::TouchPhase::Ended) remove();
            });
            if (outLine) close->setPositionY(outLine->getContentSize().height - 31);
        }
    } else if (anchor && posPanle && panel) {
        const platform::Vec2 a = anchor->convertToWorldSpace({0, 0});
        const float w = anchor->getContentSize().width;
        if (arrow) {
            // The content size leaves out scaling, so the caller's `scale` is applied by hand: a
            // left edge at 100, a width of 80 and a scale of 1.5 put the centre at 160.
            platform::Vec2 local = posPanle->convertToNodeSpace({a.x + w * 0.5f * scale, 0});
            arrow->setPositionX(std::clamp(local.x, -310.0f, 310.0f));
        }
        posPanle->setPositionY(panel->convertToNodeSpace(a).y - gap);
        adaptDirection(anchor, scale);
    }
    return true;
}

void Summary::adaptContensize() {
    auto *label = dynamic_cast<platform::ui::Text *>(text);
    if (!label || !outLine) return;
    // The width is fixed and the zero height lets the text wrap as far down as it needs; a text
    // 136 high then gets a frame of 200.
    label->setTextAreaSize({textWidth, 0});
    outLine->setContentSize({outLine->getContentSize().width, label->getContentSize().height + 64});
}

void Summary::adaptDirection(platform::Node *anchor, float scale) {
    if (!posPanle || !outLine || !panel || !anchor) return;
    const platform::Vec2 p = posPanle->convertToWorldSpace({0, 0});
    const platform::Vec2 a = anchor->convertToWorldSpace({0, 0});
    const float h = anchor->getContentSize().height;
    // The frame hangs down from posPanle: with that at 150 and a frame 200 high the bottom would
    // be at -50, so the bubble flips. A bottom at exactly 0 flips too.
    if (p.y - outLine->getContentSize().height > 0) return;
    // Mirroring turns the hanging frame upwards. The text is mirrored a second time so that it
    // stays readable, and is moved by its own height at the end to make up for that turn.
    posPanle->setScaleY(-1);
    if (text) text->setScaleY(-1);
    const platform::Vec2 above = panel->convertToNodeSpace({posPanle->getPositionX(), a.y + h * scale});
    posPanle->setPositionY(above.y + gap);
    if (text) text->setPositionY(text->getPositionY() - text->getContentSize().height);
}

bool Summary::insideFrame(platform::Vec2 world) const { return outLine && outLine->hitTest(world); }

void Summary::onEnter() {
    Layout::onEnter();
    if (listener) return;
    listener = platform::TouchListener::create();
    listener->swallow = true;
    // A touch inside the frame is not claimed and goes on to other listeners. One that starts
    // outside is swallowed, and closes the bubble only if it also ends outside.
    listener->onTouchBegan = [this](const platform::Touch &t) { return isVisible() && !insideFrame(t.getLocation()); };
    listener->onTouchEnded = [this](const platform::Touch &t) {
        if (!insideFrame(t.getLocation())) remove();
    };
    platform::Director::getInstance()->getEventDispatcher().addListener(listener, this);
}

void Summary::remove() {
    // The popup may be going away inside its own touch handler: let the frame finish first.
    if (getParent()) screenkit::removeLater(this);
}

namespace screenkit {

void toggleSummary(platform::Node *host, const std::string &name, const std::string &text, platform::Node *anchor,
                   int z, float scale) {
    if (platform::Node *open = host->getChildByName(name)) {
        if (auto *bubble = dynamic_cast<Summary *>(open))
            bubble->remove();
        else
            open->removeFromParent();
        return;
    }
    if (auto bubble = Summary::create(text, anchor, scale)) host->addChild(bubble, z, name);
}

} // namespace screenkit
