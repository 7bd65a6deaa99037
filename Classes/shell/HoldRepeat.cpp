// The hold-to-repeat touch of plus and minus buttons; its actions run on the touch area under one tag, so a
// lifted finger stops the delay and the pending step at once.
#include "Classes/shell/HoldRepeat.h"

#include "Classes/shell/SoundManager.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Widget.h"

#include <memory>

namespace {

struct RepeatState {
    bool fast = false;
    int k = 0;
    HoldRepeat::Callbacks callbacks;
};

platform::ActionPtr tagged(platform::ActionPtr action) {
    action->setTag(HoldRepeat::TAG);
    return action;
}

void stepOnce(platform::ui::Widget *area, const std::shared_ptr<RepeatState> &state) {
    SoundManager *sound = SoundManager::getInstance();
    if (!state->fast) {
        state->k = 0;
        sound->stopAllEffects();
        return;
    }
    state->k += 1;
    const bool done = state->callbacks.step && state->callbacks.step(HoldRepeat::stepSize(state->k));
    if (!done && state->k == 1) {
        state->k = 0;
        sound->stopAllEffects();
        return;
    }
    if (!done) state->k = 0;
    std::weak_ptr<RepeatState> weak = state;
    area->runAction(tagged(platform::Sequence::create(platform::DelayTime::create(HoldRepeat::INTERVAL),
                                                      platform::CallFunc::create([area, weak] {
                                                          if (auto s = weak.lock()) stepOnce(area, s);
                                                      }))));
}

} // namespace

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
            state->fast = false;
            state->k = 0;
        };
        switch (phase) {
        case TouchPhase::Began:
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
                    SoundManager::getInstance()->playEffect(EFFECT, true);
                    stepOnce(sender, state);
                }))));
            break;
        case TouchPhase::Moved:
            if (highlight) highlight->setVisible(false);
            break;
        case TouchPhase::Ended: {
            sound->stopAllEffects();
            sound->playEffect(EFFECT);
            const bool wasFast = state->fast;
            reset();
            if (highlight) {
                highlight->stopAllActions();
                if (wasFast) {
                    highlight->runAction(platform::FadeTo::create(0.3f, 0));
                } else {
                    std::function<void()> tap = state->callbacks.tap;
                    highlight->runAction(
                        platform::Sequence::create(platform::FadeTo::create(0.3f, 0), platform::CallFunc::create([tap] {
                                                       if (tap) tap();
                                                   })));
                }
            } else if (!wasFast && state->callbacks.tap) {
                state->callbacks.tap();
            }
            if (wasFast && state->callbacks.repeatEnded) state->callbacks.repeatEnded();
            break;
        }
        case TouchPhase::Cancelled:
            sound->stopAllEffects();
            reset();
            if (highlight) highlight->setOpacity(0);
            if (state->callbacks.repeatEnded) state->callbacks.repeatEnded();
            break;
        }
    });
}
