// The screen kit: layouts, widgets, texts and buttons every screen uses the same way.
#include "Classes/shell/ScreenKit.h"

#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/UIConstants.h"
#include "platform/scene/Director.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBase.h"

#include <algorithm>
#include <cmath>

namespace screenkit {

// Builds screens and popups from layout files and wires up their widgets. The loaders fit a layout
// to the visible window; the other helpers then find its parts by name to fill in texts, show
// stars or attach touches. The button helpers are stacked: closeOnBack uses onBack, which uses the
// onRelease that takes a name, which ends in the one that registers the listener. attachOverlays
// moves the shared board and tips onto a screen. No state is kept here between calls.
platform::NodePtr loadWindowLayout(const std::string &file) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    platform::NodePtr loaded = platform::ui::LayoutReader::createNode(file, window);
    if (!loaded) return nullptr;
    // The size is set before doLayout, so that the children are arranged for this window.
    loaded->setContentSize(window);
    if (auto *widget = dynamic_cast<platform::ui::Widget *>(loaded.get())) widget->doLayout();
    return loaded;
}

platform::Node *addWindowLayout(platform::Node *host, const std::string &file) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    platform::NodePtr loaded = platform::ui::LayoutReader::createNode(file, window);
    if (!loaded) return nullptr;
    loaded->setContentSize(window);
    // Here the tree joins its host before it is laid out, unlike in loadWindowLayout. The host
    // owns it from now on, and the caller gets a borrowed pointer.
    host->addChild(loaded);
    if (auto *widget = dynamic_cast<platform::ui::Widget *>(loaded.get())) widget->doLayout();
    return loaded.get();
}

platform::Node *addScreenLayout(platform::Node *screen, platform::NodePtr mask, const std::string &file) {
    screen->setContentSize(platform::Director::getInstance()->getVisibleSize());
    // The mask goes in before the layout, so the layout lies on top of it.
    screen->addChild(mask);
    return addWindowLayout(screen, file);
}

platform::Node *addPopupLayout(platform::Node *popup, const std::string &file) {
    popup->setContentSize(platform::Director::getInstance()->getVisibleSize());
    popup->addChild(dimMask());
    platform::NodePtr loaded = loadWindowLayout(file);
    // A popup whose layout fails to load still has its size and its mask; the null tells the
    // caller that there is nothing to wire.
    if (!loaded) return nullptr;
    popup->addChild(loaded);
    return loaded.get();
}

platform::NodePtr dimMask() {
    auto mask = BlackMask::create();
    // The popups' own layouts dim the screen; the mask is there to keep touches off what lies below.
    mask->setBackGroundColorOpacity(90);
    return mask;
}

platform::ui::Widget *widget(platform::Node *root, const std::string &name) {
    return root ? QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(root, name) : nullptr;
}

platform::ui::WidgetPtr emptyNote(float width, int textId) {
    constexpr float padding = 40;
    auto text = platform::ui::Text::create(data::Lang::getInstance()->getWord(textId), "", 28);
    text->setName("emptyNote");
    text->setTextColor(ui_constants::CREAM);
    // The width must be set before the text is measured below, because wrapping decides its
    // height. For a width of 400 the text gets 360; if it then measures 60 high, the row becomes
    // 400 by 100.
    text->setTextAreaSize({width - padding, 0});
    text->setTextHorizontalAlignment(platform::ui::TextHAlign::Center);
    text->setAnchorPoint({0.5f, 0.5f});
    auto row = platform::ui::Widget::create();
    const platform::Size size{width, text->getContentSize().height + padding};
    row->setContentSize(size);
    row->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(size.width / 2, size.height / 2);
    row->addChild(text);
    return row;
}

std::string figure(const platform::VariantMap &row, const char *key) {
    return QuilUtils::autoKeepToString(platform::lookup(row, key).asFloat());
}

std::string figure(const platform::Variant &hero, const char *key) {
    return QuilUtils::autoKeepToString(hero.get(key).asFloat());
}

void showLevelStars(platform::Node *row, int level) {
    for (int i = 1; i <= 5; ++i) {
        // The star of the level itself is left as it is. For level 3, stars 1 and 2 are shown, 4
        // and 5 hidden, and star 3 stays with the caller.
        if (i == level) continue;
        if (platform::Node *star = QuilUtils::seekChildByName(row, "star" + std::to_string(i)))
            star->setVisible(i < level);
    }
}

platform::ui::WidgetPtr takeOut(platform::Node *root, const std::string &name) {
    platform::Node *found = QuilUtils::seekChildByName(root, name);
    // The shared pointer is taken before the widget leaves its parent, so it outlives the removal.
    // A node of that name that is not a widget stays in place and null is returned.
    auto widget = found ? std::dynamic_pointer_cast<platform::ui::Widget>(found->self()) : nullptr;
    if (widget) widget->removeFromParent(false);
    return widget;
}

void setText(platform::Node *node, const std::string &text) {
    // The cast gives null both for a null node and for one that shows no text, so either is passed
    // over.
    if (auto *label = dynamic_cast<platform::ui::TextBase *>(node)) label->setString(text);
}

void setText(platform::Node *root, const std::string &name, const std::string &text) {
    if (auto *label = root ? QuilUtils::seekChildByNameWithRetType<platform::ui::TextBase>(root, name) : nullptr)
        label->setString(text);
}

void fitOnPlate(platform::Node *label, const platform::Node *plate, float padding) {
    auto *text = dynamic_cast<platform::ui::TextBase *>(label);
    if (!text || !plate) return;
    // The plate's width on screen, expressed in the label's own units: a plate 200 wide at scale
    // 1.5 with a label at scale 0.5 gives 600, and a padding of 10 leaves 580. The floor of 0.01
    // keeps a label scaled to zero from dividing by zero.
    const float width = plate->getContentSize().width * plate->getScaleX() / std::max(0.01f, label->getScaleX());
    text->setTextHorizontalAlignment(platform::ui::TextHAlign::Center);
    text->setTextAreaSize({std::max(1.0f, width - 2 * padding), 0});
    text->setShrinkToFit(true);
}

void attachOverlays(platform::Node *host) {
    // exists() is asked first because getInstance would create the overlays just to attach them.
    if (!host || !Notice::exists()) return;
    // A host that already has a board is left alone; fetching the overlays again would detach them
    // and clear the tip bubbles on show.
    for (const platform::NodePtr &child : host->getChildren())
        if (dynamic_cast<Board *>(child.get())) return;
    Notice *notice = Notice::getInstance();
    // There is a single board and a single tips layer, so attaching them here takes them away from
    // the screen that had them.
    host->addChild(notice->getBoard(false), Notice::BOARD_Z_ORDER);
    host->addChild(notice->getTips(), Notice::TIPS_Z_ORDER, "tips");
}

void onRelease(platform::ui::Widget *area, std::function<void()> fn) {
    if (!area) return;
    area->setTouchEnabled(true);
    area->addTouchEventListener([fn = std::move(fn)](platform::ui::Widget *, platform::ui::TouchPhase phase) {
        // A touch that ends as Cancelled, for instance one taken over by a list, does not run the
        // action.
        if (phase == platform::ui::TouchPhase::Ended) fn();
    });
}

void onReleaseOnce(platform::ui::Widget *area, std::function<void()> fn) {
    onRelease(area, [area, fn = std::move(fn)] {
        // Touch goes off before the action runs: a second tap cannot start it again, and `area` is
        // not needed afterwards, when the action may have removed it. Whoever wants the button
        // back must enable it again.
        area->setTouchEnabled(false);
        fn();
    });
}

bool onRelease(platform::Node *root, const std::string &name, std::function<void(platform::ui::Widget *)> action) {
    platform::ui::Widget *found = widget(root, name);
    if (!found) return false;
    onRelease(found, [found, action = std::move(action)] { action(found); });
    return true;
}

bool onBack(platform::Node *root, const std::string &name, std::function<void(platform::ui::Widget *)> action) {
    // The back key is bound only once the button is known to exist, so a layout without it leaves
    // the earlier binding untouched.
    if (!onRelease(root, name, std::move(action))) return false;
    back_key::setButton(widget(root, name));
    return true;
}

bool stayedNear(const platform::ui::Widget *widget, float distance) {
    // A list that took the drag over leaves the end where the touch began: the last move tells then.
    const platform::Vec2 a = widget->getTouchBeganPosition();
    auto away = [a](platform::Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); };
    // The larger distance decides. With a start and an end at (0, 0) but a last move at (0, 50),
    // the result is 50, so a limit of 20 answers false.
    return std::max(away(widget->getTouchEndPosition()), away(widget->getTouchMovePosition())) < distance;
}

bool closeOnBack(platform::Node *screen, platform::Node *root, const std::string &name) {
    return onBack(root, name, [screen](platform::ui::Widget *area) {
        // Disabled first so that a second tap cannot close the screen twice. The removal comes
        // last, as it may destroy the button along with the screen.
        area->setTouchEnabled(false);
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        screen->removeFromParent();
    });
}

void wireBackArea(platform::ui::Widget *area, std::function<void()> onRelease, std::function<void()> onCancel) {
    if (!area) return;
    constexpr float shift = 20;
    back_key::setButton(area);
    area->setTouchEnabled(true);
    area->addTouchEventListener([onRelease = std::move(onRelease), onCancel = std::move(onCancel)](
                                    platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
        using platform::ui::TouchPhase;
        if (phase == TouchPhase::Began) {
            // The shift is relative, so each touch down needs its matching end: an area at x 100
            // goes to 80 and returns to 100, whether the touch ends or is cancelled.
            sender->setPositionX(sender->getPositionX() - shift);
        } else if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            sender->setPositionX(sender->getPositionX() + shift);
            // Chosen and called after the area is back in place, so a callback may move or remove
            // it. Either callback may be empty.
            const auto &then = phase == TouchPhase::Ended ? onRelease : onCancel;
            if (then) then();
        }
    });
}

} // namespace screenkit
