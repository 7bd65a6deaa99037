// The action kinds. Every interval kind does its work in update(t) so the composites can drive it by time.
#include "platform/scene/Actions.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"

namespace platform {

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

// --- instant kinds ---

void CallFunc::update(float) {
    // An action made with an empty function does nothing instead of throwing.
    if (fn_) fn_();
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(cleanup_);
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

// --- composites ---

namespace {
// Runs on the list before withoutNulls() has cleaned it, so it skips null entries itself;
// longestDuration() does the same.
float totalDuration(const std::vector<ActionPtr> &actions) {
    float d = 0;
    for (auto &a : actions)
        if (a) d += a->getDuration();
    return d;
}
float longestDuration(const std::vector<ActionPtr> &actions) {
    float d = 0;
    for (auto &a : actions)
        if (a) d = std::max(d, a->getDuration());
    return d;
}
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> actions) {
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return actions;
}
} // namespace

Sequence::Sequence(std::vector<ActionPtr> actions)
    : ActionInterval(totalDuration(actions)), actions_(withoutNulls(std::move(actions))) {
    // Records when each part begins: durations 1, 0 and 2 give starts 0, 1 and 1. update() relies
    // on starts_ and actions_ having the same length and order.
    double start = 0;
    for (auto &a : actions_) {
        starts_.push_back(start);
        start += a->getDuration();
    }
}

void Sequence::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    // No part is started here. Each one starts in update() when its turn comes, so that a MoveTo,
    // for example, measures from where the part before it left the node.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    double time = static_cast<double>(t) * duration_;
    // One call can finish several parts, so none is skipped by a long frame. With durations 1 and
    // 2, a jump to t = 0.5 is time 1.5: the first part gets update(1) and stop(), then the second
    // starts and gets update(0.25).
    while (current_ < actions_.size()) {
        Action *a = actions_[current_].get();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double d = a->getDuration();
        double end = starts_[current_] + d;
        // Testing t as well as the time makes sure that the last update finishes every part,
        // whatever rounding the sums of durations carry. Parts of no length also end here, so the
        // division below does not meet a zero.
        if (t >= 1 || time + kTimeEpsilon >= end) {
            a->update(1);
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // The slack can end the part before slightly early, leaving the time just short of this
        // part's start; the lower bound turns that into 0.
        a->update(static_cast<float>(std::max(0.0, (time - starts_[current_]) / d)));
        break;
    }
}

void Sequence::stop() {
    // Only a part that has started and not finished is stopped, since finished ones were stopped
    // in update(). Moving current_ to the end makes a further stop() or update() do nothing.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    current_ = actions_.size();
}

Spawn::Spawn(std::vector<ActionPtr> actions)
    : ActionInterval(longestDuration(actions)), actions_(withoutNulls(std::move(actions))) {}

// Unlike in a sequence, all parts start together, so each reads its starting values from the node
// before any of them has changed it.
void Spawn::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto &a : actions_)
        a->startWithTarget(target);
}

void Spawn::update(float t) {
    double time = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        Action *a = actions_[i].get();
        double d = a->getDuration();
        // Each part runs at its own pace within the longest one. With durations 1 and 4, t = 0.5
        // is time 2: the first part is finished, the second gets update(0.5). A part of no length
        // finishes on the first update, before any division.
        if (t >= 1 || time + kTimeEpsilon >= d) {
            finished_[i] = true;
            a->update(1);
            a->stop();
        } else {
            a->update(static_cast<float>(time / d));
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // An empty finished_ means that the parts were not started, so there is nothing to stop.
        // Parts that finished were already stopped in update().
        if (!finished_.empty() && !finished_[i]) actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
}

Repeat::Repeat(ActionPtr inner, unsigned times)
    : ActionInterval(inner ? inner->getDuration() * static_cast<float>(times) : 0), inner_(std::move(inner)),
      times_(times) {}

void Repeat::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    // With no rounds to run the inner action is not started, which matches stop(): it leaves the
    // inner action alone when done_ has reached times_.
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (!inner_ || done_ >= times_) return;
    double d = inner_->getDuration();
    double time = static_cast<double>(t) * duration_;
    // Finish every round that the time has passed, starting the next one each time.
    while (done_ < times_ && (t >= 1 || d <= 0 || time + kTimeEpsilon >= (done_ + 1) * d)) {
        inner_->update(1);
        inner_->stop();
        ++done_;
        // Starting over lets the inner action read the node afresh, so a repeated MoveBy carries
        // on from where the last round ended. It is skipped after the last round.
        if (done_ < times_) inner_->startWithTarget(target_);
        if (d <= 0 && t < 1 && done_ >= times_) break;
    }
    // What is left after the whole rounds is the progress of the current one. For a 2 s action
    // repeated 3 times, t = 0.75 is time 4.5: two rounds are done and the third gets 2.25 - 2 =
    // 0.25.
    if (done_ < times_ && d > 0) inner_->update(static_cast<float>(std::max(0.0, time / d - done_)));
}

void Repeat::stop() {
    if (inner_ && done_ < times_) inner_->stop();
    done_ = times_;
}

void RepeatForever::startWithTarget(Node *target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    if (inner_) inner_->startWithTarget(target);
}

// An endless action has no overall 0 to 1 progress, so the time is counted here and turned into
// the progress of a single round. As with interval actions, the first frame's dt is not counted.
void RepeatForever::step(float dt) {
    if (!inner_) return;
    if (firstTick_) {
        firstTick_ = false;
    } else {
        elapsed_ += dt;
    }
    double d = inner_->getDuration();
    if (d <= 0) {
        // An instant round runs once a frame.
        inner_->update(1);
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    while (elapsed_ + kTimeEpsilon >= d) {
        inner_->update(1);
        inner_->stop();
        inner_->startWithTarget(target_);
        // Keeps the time that ran past the round, so rounds do not drift: with a 0.5 s round and
        // 0.6 s elapsed, one round ends and the next gets 0.1 / 0.5 = 0.2. The bound guards
        // against a round ended early by the slack.
        elapsed_ = std::max(0.0, elapsed_ - d);
    }
    inner_->update(static_cast<float>(elapsed_ / d));
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
}

// --- placement kinds ---

void MoveBy::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // The position is computed from the start each time, not added to, so rounding does not pile
    // up. It also overwrites whatever else moved the node meanwhile: of two moves run side by
    // side, the later one sets the position.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

void MoveTo::startWithTarget(Node *target) {
    MoveBy::startWithTarget(target);
    // Worked out at each start, after the base has read start_, because the distance depends on
    // where the node is by then.
    delta_ = end_ - start_;
}

void ScaleTo::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

void ScaleBy::startWithTarget(Node *target) {
    ScaleTo::startWithTarget(target);
    // The factors become an end scale measured from the current one: from 2 with a factor of 1.5
    // the end is 3, and a repeated round goes on from there to 4.5.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

void RotateBy::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

void RotateTo::startWithTarget(Node *target) {
    RotateBy::startWithTarget(target);
    // The plain difference, with no search for the shorter way round: going from 350 to 10 turns
    // back through 340.
    delta_ = end_ - start_;
}

// --- colour kinds ---

void FadeTo::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounds to the nearest step instead of cutting off: halfway from 255 to 0 is 127.5, which
    // gives 128. For t within 0 to 1 the result stays between the two ends and fits the byte.
    if (target_) target_->setOpacity(static_cast<std::uint8_t>(std::lround(lerp(start_, end_, t))));
}

void TintTo::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Each channel is blended by itself, in floating point, so that a falling channel does not
    // wrap around in byte arithmetic.
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(lerp(static_cast<float>(a), static_cast<float>(b), t)));
    };
    target_->setColor({mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)});
}

// --- easing ---

EaseOut::EaseOut(ActionPtr inner, float rate)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)), rate_(rate > 0 ? rate : 1) {}

void EaseOut::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseOut::update(float t) {
    // Bends the progress so that it runs ahead early and slows towards the end: with a rate of 2,
    // t = 0.25 becomes 0.5. 0 and 1 stay as they are, so the inner action still gets its exact
    // first and last states.
    if (inner_) inner_->update(static_cast<float>(std::pow(t, 1.0f / rate_)));
}

void EaseOut::stop() {
    // The inner action is driven only through update(), so its stop() has to be passed on from
    // here.
    if (inner_) inner_->stop();
}

} // namespace platform
