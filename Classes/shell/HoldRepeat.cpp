// The hold-to-repeat touch of plus and minus buttons; the delay and the repeat run on the touch area, so a
// lifted finger stops both at once.
#include "Classes/shell/HoldRepeat.h"

#include "Classes/data/SoundIds.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Widget.h"

#include <memory>

namespace {

// Turns touches on one widget into taps or a growing repeat, with a RepeatState shared by the
// touch listener, the delayed start and the scheduled ticks. A touch down queues a 0.7 s delay on
// the widget; if it runs out, fast is set and the first step runs at once, then one every 0.1 s.
// Lifting the finger clears fast and k, and reports either a tap or the end of the repeat.
struct RepeatState {
    bool fast = false;
    int k = 0;
    // Taps whose highlight is still fading; a new touch runs them at once, so quick taps all count.
    int pendingTaps = 0;
    HoldRepeat::Callbacks callbacks;
};

// The tag lets reset() cancel just the pending delay and leave the widget's other actions running.
platform::ActionPtr tagged(platform::ActionPtr action) {
    action->setTag(HoldRepeat::TAG);
    return action;
}

const char *const kRepeatKey = "holdRepeat";

// One step of a repeat; false once the repeat is over.
bool stepOnce(const std::shared_ptr<RepeatState> &state) {
    SoundManager *sound = SoundManager::getInstance();
    if (!state->fast) {
        state->k = 0;
        sound->stopAllEffects();
        return false;
    }
    // If step refuses more than is left, 10 left go as five 1s, a refused 6 that puts k back to 0,
    // then five more 1s. The next 6 is refused, then a 1, and that ends the repeat.
    state->k += 1;
    const bool done = state->callbacks.step && state->callbacks.step(HoldRepeat::stepSize(state->k));
    // fast stays true here, so lifting the finger later still counts as the end of a repeat and
    // adds no tap.
    if (!done && state->k == 1) {
        state->k = 0;
        sound->stopAllEffects();
        return false;
    }
    if (!done) state->k = 0;
    return true;
}

void startRepeat(platform::ui::Widget *area, const std::shared_ptr<RepeatState> &state) {
    if (!stepOnce(state)) return;
    // The scheduled callback holds the state weakly, so the timer does not keep it alive; once the
    // state is gone, the next tick unschedules itself.
    std::weak_ptr<RepeatState> weak = state;
    area->schedule(
        [area, weak](float) {
            auto s = weak.lock();
            if (!s || !stepOnce(s)) area->unschedule(kRepeatKey);
        },
        HoldRepeat::INTERVAL, kRepeatKey);
}

} // namespace

// Ten steps in a row add 5 + 6 + 7 + 8 + 8 + 8 = 42, about 1.6 s after the touch began.
int HoldRepeat::stepSize(int k) {
    if (k <= 5) return 1;
    if (k <= 8) return k;
    return 8;
}

void HoldRepeat::attach(platform::ui::Widget *area, platform::Node *highlight, Callbacks callbacks) {
    if (!area) return;
    auto state = std::make_shared<RepeatState>();
    state->callbacks = std::move(callbacks);
    area->setTouchEnabled(true);
    area->addTouchEventListener([state, highlight](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
        using platform::ui::TouchPhase;
        SoundManager *sound = SoundManager::getInstance();
        auto reset = [&] {
            sender->stopActionByTag(TAG);
            sender->unschedule(kRepeatKey);
            state->fast = false;
            state->k = 0;
        };
        switch (phase) {
        case TouchPhase::Began:
            // Must come before stopAllActions below, which drops the fade and with it the callback
            // that would have delivered the tap.
            while (state->pendingTaps > 0) {
                --state->pendingTaps;
                if (state->callbacks.tap) state->callbacks.tap();
            }
            if (highlight) {
                highlight->stopAllActions();
                highlight->setVisible(true);
                highlight->setOpacity(255);
            }
            reset();
            sender->runAction(tagged(platform::Sequence::create(
                platform::DelayTime::create(DELAY), platform::CallFunc::create([sender, state] {
                    state->fast = true;
                    SoundManager::getInstance()->stopAllEffects();
                    SoundManager::getInstance()->playEffect(data::sound::FAST_ADD, true);
                    startRepeat(sender, state);
                }))));
            break;
        case TouchPhase::Moved:
            if (highlight) highlight->setVisible(false);
            break;
        case TouchPhase::Ended: {
            sound->stopAllEffects();
            sound->playEffect(data::sound::FAST_ADD);
            // Read before reset() clears the flag; the choice between tap and repeatEnded below
            // depends on it.
            const bool wasFast = state->fast;
            reset();
            if (highlight) {
                highlight->stopAllActions();
                if (wasFast) {
                    highlight->runAction(platform::FadeTo::create(0.3f, 0));
                } else {
                    ++state->pendingTaps;
                    // The highlight's action does not own the state, so a fade that outlives the
                    // listener finds nothing and does nothing.
                    std::weak_ptr<RepeatState> weak = state;
                    highlight->runAction(platform::Sequence::create(platform::FadeTo::create(0.3f, 0),
                                                                    platform::CallFunc::create([weak] {
                                                                        auto s = weak.lock();
                                                                        // Zero means a newer touch has already run this tap;
                                                                        // without the check it would count twice.
                                                                        if (!s || s->pendingTaps == 0) return;
                                                                        --s->pendingTaps;
                                                                        if (s->callbacks.tap) s->callbacks.tap();
                                                                    })));
                }
            } else if (!wasFast && state->callbacks.tap) {
                // With no highlight there is no fade to wait for, so the tap runs at once.
                state->callbacks.tap();
            }
            if (wasFast && state->callbacks.repeatEnded) state->callbacks.repeatEnded();
            break;
        }
        case TouchPhase::Cancelled:
            sound->stopAllEffects();
            reset();
            if (highlight) highlight->setOpacity(0);
            // Runs even when the touch was lost before the delay ran out, so repeatEnded must cope
            // with no step before it.
            if (state->callbacks.repeatEnded) state->callbacks.repeatEnded();
            break;
        }
    });
}
