// The shared page behaviour of the manor's list screens.
#include "Classes/manor/ManorPanel.h"

#include "Classes/data/SoundIds.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/Summary.h"
#include "platform/scene/Actions.h"
#include "platform/ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Gives the manor's list screens their common life on stage. Leaving is a delayed action under
// REMOVE_TAG, and coming back into view stops that action, so a quick return keeps the page. On
// entering, the board goes on first and listResize runs after it, because the fit reads the
// board's top; later folds of the board run listResize again once listenToBoard has been called.
// Derived screens load their layout with loadPage, wire their controls through wireBack and
// wireInfoButton, and override listResize, usually around fitListAboveBoard.
void ManorPanel::removeSelf() {
    stopActionByTag(REMOVE_TAG);
    auto later = platform::Sequence::create(platform::DelayTime::create(REMOVE_DELAY),
                                            platform::CallFunc::create([this] { removeFromParent(false); }));
    later->setTag(REMOVE_TAG);
    runAction(later);
}

void ManorPanel::onEnter() {
    Layout::onEnter();
    // Stops a removal still waiting from the last removeSelf; otherwise it would take the page off
    // up to 0.2 s after it came back.
    stopActionByTag(REMOVE_TAG);
    showBoard();
    listResize();
}

void ManorPanel::onExit() {
    removeChildByName("tips");
    Layout::onExit();
}

void ManorPanel::showBoard() { screenkit::attachOverlays(this); }

void ManorPanel::toggleSummary(const std::string &name, int z, const std::string &text, platform::Node *anchor,
                               float scale) {
    screenkit::toggleSummary(this, name, text, anchor, z, scale);
}

platform::Node *ManorPanel::loadPage(const std::string &file) {
    return screenkit::addScreenLayout(this, BlackMask::createBackdrop(), file);
}

void ManorPanel::wireBack(platform::ui::Widget *area, std::function<void()> back, bool onCancel) {
    std::function<void()> release = [back] {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        if (back) back();
    };
    // The release path plays the tap sound before `back`; the cancel path gets the bare `back`, so
    // a lost touch goes back silently, or does nothing when `onCancel` is false.
    screenkit::wireBackArea(area, release, onCancel ? back : std::function<void()>());
}

void ManorPanel::listenToBoard() {
    addEventPool(Notice::getInstance()->addListener(Notice::FOLD, [this] { listResize(); }), Notice::getInstance());
}

float ManorPanel::boardTop() const { return Notice::getInstance()->getBoardTop(); }

float ManorPanel::fitListAboveBoard(platform::ui::ListView &list, const platform::Node *foot) const {
    const float top = list.getParent()->convertToWorldSpace(list.getPosition()).y;
    // The list's position is taken as its top edge, so the room runs from there down to the board:
    // a top at 900 over a board top at 250 gives 650. The floor of 1 keeps the size positive when
    // the board reaches above the list.
    const float height = std::max(1.0f, top - boardTop());
    list.setContentSize({list.getContentSize().width, height});
    list.refreshView();
    if (!foot) return 0;
    return foot->getParent()
        ->convertToNodeSpace(list.getParent()->convertToWorldSpace({list.getPositionX(), list.getPositionY() - height}))
        .y;
}

void wireInfoButton(platform::ui::Widget *area, platform::Node *highlight, std::function<void()> show) {
    if (!area) return;
    area->setTouchEnabled(true);
    // The listener keeps a plain pointer to `highlight`, so the highlight has to live as long as
    // `area` can be touched.
    area->addTouchEventListener(
        [highlight, show = std::move(show)](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
            using platform::ui::TouchPhase;
            auto fade = [highlight] {
                if (!highlight) return;
                // Press and fade share tag 12, so a new press stops a fade still running and the
                // light stays at full strength.
                highlight->stopActionByTag(12);
                auto out = platform::FadeTo::create(0.3f, 0);
                out->setTag(12);
                highlight->runAction(out);
            };
            switch (phase) {
            case TouchPhase::Began:
                if (highlight) {
                    highlight->stopActionByTag(12);
                    highlight->setVisible(true);
                    highlight->setOpacity(255);
                }
                break;
            case TouchPhase::Moved: {
                const platform::Vec2 d = sender->getTouchMovePosition() - sender->getTouchBeganPosition();
                if (highlight && std::hypot(d.x, d.y) > 20) highlight->setVisible(false);
                break;
            }
            case TouchPhase::Ended:
                SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
                fade();
                if (show) show();
                break;
            case TouchPhase::Cancelled: {
                const platform::Vec2 d = sender->getTouchMovePosition() - sender->getTouchBeganPosition();
                // A touch lost after a long drag, as when the list takes it over to scroll, is no
                // tap: a move of (12, 16) is exactly 20 and still counts, (15, 15) is about 21.2
                // and does not.
                if (std::hypot(d.x, d.y) > 20) break;
                SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
                fade();
                if (show) show();
                break;
            }
            }
        });
}
