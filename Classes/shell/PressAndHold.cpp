// The tap-or-hold touch of list rows. The row swallows its touch until the finger has moved 20 px; from then
// on the list sees it too and may take it over.
#include "Classes/shell/PressAndHold.h"

#include "Classes/data/SoundIds.h"
#include "Classes/shell/LoadingAction.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Actions.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Widget.h"

#include <cmath>
#include <memory>

namespace {

// Tells taps, holds and drags apart on one widget. Each attach call makes one HoldState, shared by
// the touch listener and the delayed hold action, so both work on the same flags. Touch down
// starts a timer and, if there is one, the bar; when the timer runs out it sets `held` and fires
// the callback. A long enough move stops both and sets `moved`. The end of the touch then reports
// `released` with the held flag or, after a drag, only resets the row.
struct HoldState {
    bool held = false;
    bool moved = false;
    PressAndHold::Options options;
    PressAndHold::Callbacks callbacks;
};

void stopBar(const HoldState &state) {
    platform::ui::LoadingBar *bar = state.options.bar;
    if (!bar) return;
    // The fill is stopped before the reset, otherwise its next step would overwrite the 0.
    bar->stopAllActions();
    bar->setPercent(0);
    if (state.options.hideBar) bar->setVisible(false);
}

} // namespace

void PressAndHold::attach(platform::ui::Widget *area, Options options, Callbacks callbacks) {
    if (!area) return;
    auto state = std::make_shared<HoldState>();
    state->options = std::move(options);
    state->callbacks = std::move(callbacks);
    area->setTouchEnabled(true);
    area->setSwallowTouches(true);
    area->setPropagateTouchEvents(false);
    area->addTouchEventListener([state](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
        using platform::ui::TouchPhase;
        auto cancelHold = [&] {
            sender->stopActionByTag(TAG);
            stopBar(*state);
        };
        auto release = [&] {
            if (state->options.click) SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            cancelHold();
            sender->setPropagateTouchEvents(false);
            // The flag is copied and cleared before the callback, and the callback comes last, so
            // nothing in this handler touches the row after the caller's code has run.
            const bool held = state->held;
            state->held = false;
            if (state->callbacks.released) state->callbacks.released(held);
        };
        switch (phase) {
        case TouchPhase::Began: {
            state->held = false;
            state->moved = false;
            sender->setPropagateTouchEvents(false);
            if (state->callbacks.began) state->callbacks.began();
            // A refused hold starts neither timer nor bar, but the touch goes on: its release
            // still arrives, with held false, as a tap.
            if (state->options.canHold && !state->options.canHold()) break;
            auto hold = platform::Sequence::create(platform::DelayTime::create(state->options.hold),
                                                   platform::CallFunc::create([state] {
                                                       state->held = true;
                                                       if (state->callbacks.held) state->callbacks.held();
                                                   }));
            hold->setTag(TAG);
            sender->runAction(hold);
            if (platform::ui::LoadingBar *bar = state->options.bar) {
                // A fill still running from an earlier touch would compete with the new one over
                // the percentage.
                bar->stopAllActions();
                bar->setPercent(0);
                bar->setVisible(true);
                if (state->options.hideBar)
                    bar->runAction(platform::Sequence::create(LoadingAction::create(state->options.hold, 0, 100),
                                                              platform::Hide::create()));
                else
                    bar->runAction(
                        platform::Sequence::create(LoadingAction::create(state->options.hold, 0, 100),
                                                   platform::CallFunc::create([bar] { bar->setPercent(0); })));
            }
            break;
        }
        case TouchPhase::Moved: {
            // Later moves of the same touch are ignored, so `dragged` fires at most once per
            // touch.
            if (state->moved) break;
            const platform::Vec2 d = sender->getTouchMovePosition() - sender->getTouchBeganPosition();
            // Straight distance from the touch down: a move of (12, 16) is exactly 20 and keeps
            // the hold, (15, 15) is about 21.2 and drops it.
            if (std::hypot(d.x, d.y) <= DRAG_CANCEL) break;
            state->moved = true;
            cancelHold();
            sender->setPropagateTouchEvents(true);
            if (state->callbacks.dragged) state->callbacks.dragged();
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            // After a drag `released` is not called, even when the hold had fired before the
            // finger moved. A caller that undoes something begun in `held` must do so in `dragged`
            // as well.
            if (state->moved) {
                if (state->options.click) SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
                cancelHold();
                sender->setPropagateTouchEvents(false);
                state->held = false;
            } else {
                release();
            }
            break;
        }
    });
}
