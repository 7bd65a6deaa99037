// Frame stepping shared by the instant and interval actions.
#include "platform/scene/Action.h"

#include <algorithm>

namespace platform {

void ActionInstant::startWithTarget(Node *target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

ActionInterval::ActionInterval(float duration) : duration_(std::max(0.0f, duration)) {}

void ActionInterval::startWithTarget(Node *target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        // The frame the action starts on shows its first state; its time is not counted.
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    float t = duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f;
    if (isDone()) t = 1;
    update(t);
}

bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ + kTimeEpsilon >= duration_; }

} // namespace platform
