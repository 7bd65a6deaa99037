// Timed changes run on a node: the base kinds every action builds on.
// An action is stepped once per frame by the scheduler while its node is on stage and not paused.
#pragma once

#include <memory>

namespace platform {

class Node;

class Action {
  public:
    static constexpr int INVALID_TAG = -1;

    virtual ~Action() = default;

    // Called when the action starts on a node (and again each time a repeat starts it over).
    virtual void startWithTarget(Node *target) { target_ = target; }
    // Called once when the action finishes or is stopped.
    virtual void stop() {}
    // One frame of `dt` seconds.
    virtual void step(float dt) = 0;
    // Progress 0..1, driven by time; composites call it on their parts.
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const = 0;
    // Seconds; 0 for instant actions.
    virtual float getDuration() const { return 0; }

    Node *getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Node *target_ = nullptr;

  private:
    int tag_ = INVALID_TAG;
};

using ActionPtr = std::shared_ptr<Action>;

// Happens at once, on the first frame it is stepped.
class ActionInstant : public Action {
  public:
    void startWithTarget(Node *target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

  private:
    bool done_ = false;
};

// Runs over a duration. Subclass it and override update(t): the first frame calls update(0) exactly (that frame's
// time is not counted), later frames add their dt, and the last call is update(1).
class ActionInterval : public Action {
  public:
    explicit ActionInterval(float duration);

    void startWithTarget(Node *target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getDuration() const override { return duration_; }
    float getElapsed() const { return static_cast<float>(elapsed_); }

  protected:
    float duration_;

  private:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Time comparisons allow this slack so that sixty frames of 1/60 s make exactly one second.
inline constexpr double kTimeEpsilon = 1e-5;

} // namespace platform
