// The action kinds the game runs: delays, calls, composites (sequence, spawn, repeat), moves, scales, turns,
// fades, tints, removal and easing. Each kind has a create() that returns a shared pointer ready for runAction.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/Action.h"
#include "platform/scene/Geometry.h"

namespace platform {

// Each timed kind takes its length and goal at construction, picks up what it needs from the node
// in startWithTarget, and then works from the time value passed to update. The instant kinds
// override update alone, and RepeatForever is driven by step with raw frame time. Kinds that wrap
// other actions hold them by shared pointer and also override stop, since an inner action may be
// under way when the outer one is cut short. Start values and progress live in the action object
// beside its settings, so one object can serve only one run at a time.
class DelayTime : public ActionInterval {
  public:
    // Nothing is overridden here: the length handed to ActionInterval is the whole effect, which
    // makes a gap when placed between the children of a Sequence.
    explicit DelayTime(float d) : ActionInterval(d) {}
    static std::shared_ptr<DelayTime> create(float d) { return std::make_shared<DelayTime>(d); }
};

class CallFunc : public ActionInstant {
  public:
    // The function and its captures live as long as this action does, so a captured shared pointer
    // keeps its object alive until the action itself is released.
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    void update(float t) override;

  private:
    std::function<void()> fn_;
};

// Removes the node from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
  public:
    explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true) { return std::make_shared<RemoveSelf>(cleanup); }
    void update(float t) override;

  private:
    bool cleanup_;
};

// Show and Hide have no fields, so unlike the timed kinds they have nothing to record when they
// start.
class Show : public ActionInstant {
  public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    void update(float t) override;
};

class Hide : public ActionInstant {
  public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    void update(float t) override;
};

// Runs its actions one after the other.
class Sequence : public ActionInterval {
  public:
    explicit Sequence(std::vector<ActionPtr> actions);
    template <typename... A> static std::shared_ptr<Sequence> create(A &&...actions) {
        // The braces build the list in argument order, converting each pointer to ActionPtr. No
        // closing nullptr is needed; one would be passed on as an empty element of the list.
        return std::make_shared<Sequence>(std::vector<ActionPtr>{std::forward<A>(actions)...});
    }
    static std::shared_ptr<Sequence> createWithList(std::vector<ActionPtr> actions) {
        // For lists built at run time; the vector is moved along, so pass it with std::move to
        // avoid copying the pointers.
        return std::make_shared<Sequence>(std::move(actions));
    }
    void startWithTarget(Node *target) override;
    void update(float t) override;
    void stop() override;

  private:
    std::vector<ActionPtr> actions_;
    std::vector<double> starts_;
    // Progress is kept between updates, so the position in the list belongs to this object and not
    // to the node.
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions side by side; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    explicit Spawn(std::vector<ActionPtr> actions);
    template <typename... A> static std::shared_ptr<Spawn> create(A &&...actions) {
        return std::make_shared<Spawn>(std::vector<ActionPtr>{std::forward<A>(actions)...});
    }
    static std::shared_ptr<Spawn> createWithList(std::vector<ActionPtr> actions) {
        return std::make_shared<Spawn>(std::move(actions));
    }
    void startWithTarget(Node *target) override;
    void update(float t) override;
    void stop() override;

  private:
    std::vector<ActionPtr> actions_;
    // Children may be shorter than the whole, so the end of each has to be remembered separately
    // while the longest goes on.
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
  public:
    // The count is unsigned, so a negative argument would turn into a very large number of rounds;
    // check signed values before passing them.
    Repeat(ActionPtr inner, unsigned times);
    static std::shared_ptr<Repeat> create(ActionPtr inner, unsigned times) {
        return std::make_shared<Repeat>(std::move(inner), times);
    }
    void startWithTarget(Node *target) override;
    void update(float t) override;
    void stop() override;

  private:
    ActionPtr inner_;
    unsigned times_;
    unsigned done_ = 0;
};

// Runs an action over and over until stopped; never done.
class RepeatForever : public Action {
  public:
    // Built on Action rather than ActionInterval because it has no length to declare. The inner
    // pointer is stored as given, with no check here.
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    static std::shared_ptr<RepeatForever> create(ActionPtr inner) {
        return std::make_shared<RepeatForever>(std::move(inner));
    }
    void startWithTarget(Node *target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    ActionPtr inner_;
    double elapsed_ = 0;
    bool firstTick_ = true;
};

class MoveBy : public ActionInterval {
  public:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    static std::shared_ptr<MoveBy> create(float d, Vec2 delta) { return std::make_shared<MoveBy>(d, delta); }
    void startWithTarget(Node *target) override;
    void update(float t) override;

  protected:
    // Protected because MoveTo inherits update and steers it through these two fields alone.
    Vec2 start_;
    Vec2 delta_;
};

class MoveTo : public MoveBy {
  public:
    // The offset is left at zero because it depends on where the node stands when the action
    // starts. MoveTo's own startWithTarget has to supply it before the inherited update runs:
    // going to x 100 from x 30 needs an offset of 70.
    MoveTo(float d, Vec2 end) : MoveBy(d, {}), end_(end) {}
    static std::shared_ptr<MoveTo> create(float d, Vec2 end) { return std::make_shared<MoveTo>(d, end); }
    void startWithTarget(Node *target) override;

  private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
  public:
    ScaleTo(float d, float s) : ScaleTo(d, s, s) {}
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    static std::shared_ptr<ScaleTo> create(float d, float s) { return std::make_shared<ScaleTo>(d, s); }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
    void startWithTarget(Node *target) override;
    void update(float t) override;

  protected:
    // The start scale of 1 only holds until the action starts. The end scale has no default, so
    // any new constructor must set both parts.
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    ScaleBy(float d, float s) : ScaleBy(d, s, s) {}
    // The factors also go to ScaleTo, but only to give its end fields a value. The real end
    // depends on the scale at the start: a factor of 2 on a node at 1.5 ends at 3. Keeping the
    // factors in their own fields lets a later start work out a new end from them.
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    static std::shared_ptr<ScaleBy> create(float d, float s) { return std::make_shared<ScaleBy>(d, s); }
    static std::shared_ptr<ScaleBy> create(float d, float sx, float sy) { return std::make_shared<ScaleBy>(d, sx, sy); }
    void startWithTarget(Node *target) override;

  private:
    float byX_, byY_;
};

class RotateBy : public ActionInterval {
  public:
    RotateBy(float d, float degrees) : ActionInterval(d), delta_(degrees) {}
    static std::shared_ptr<RotateBy> create(float d, float degrees) { return std::make_shared<RotateBy>(d, degrees); }
    void startWithTarget(Node *target) override;
    void update(float t) override;

  protected:
    float start_ = 0;
    float delta_;
};

// Turns straight from the current angle to the given one (no wrapping to the short way round).
class RotateTo : public RotateBy {
  public:
    // The turn is 0 until the start angle is known, and update is RotateBy's. Going from 350 to 10
    // degrees is therefore a turn of -340, not +20; use RotateBy with 20 for the short way.
    RotateTo(float d, float degrees) : RotateBy(d, 0), end_(degrees) {}
    static std::shared_ptr<RotateTo> create(float d, float degrees) { return std::make_shared<RotateTo>(d, degrees); }
    void startWithTarget(Node *target) override;

  private:
    float end_;
};

class FadeTo : public ActionInterval {
  public:
    FadeTo(float d, std::uint8_t opacity) : ActionInterval(d), end_(opacity) {}
    static std::shared_ptr<FadeTo> create(float d, std::uint8_t opacity) {
        return std::make_shared<FadeTo>(d, opacity);
    }
    void startWithTarget(Node *target) override;
    void update(float t) override;

  private:
    // A float, unlike the end value, so mixing the two is done in floating point.
    float start_ = 255;
    std::uint8_t end_;
};

class FadeIn : public FadeTo {
  public:
    // Just FadeTo with the end fixed at 255. It adds no reset to 0 of its own, so set the node's
    // opacity first if the fade must begin from nothing.
    explicit FadeIn(float d) : FadeTo(d, 255) {}
    static std::shared_ptr<FadeIn> create(float d) { return std::make_shared<FadeIn>(d); }
};

class FadeOut : public FadeTo {
  public:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
    static std::shared_ptr<FadeOut> create(float d) { return std::make_shared<FadeOut>(d); }
};

class TintTo : public ActionInterval {
  public:
    // Only the end colour is asked for; the start colour is not a parameter.
    TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}
    static std::shared_ptr<TintTo> create(float d, Color3B c) { return std::make_shared<TintTo>(d, c); }
    void startWithTarget(Node *target) override;
    void update(float t) override;

  private:
    Color3B start_;
    Color3B end_;
};

// Starts fast and slows down: the wrapped action sees t^(1/rate).
class EaseOut : public ActionInterval {
  public:
    // With a rate of 2, a time of 0.25 reaches the inner action as 0.5. A rate of 1 changes
    // nothing, and one below 1 reverses the effect: 0.5 turns 0.25 into 0.0625, a slow start.
    EaseOut(ActionPtr inner, float rate);
    static std::shared_ptr<EaseOut> create(ActionPtr inner, float rate) {
        return std::make_shared<EaseOut>(std::move(inner), rate);
    }
    void startWithTarget(Node *target) override;
    void update(float t) override;
    void stop() override;

  private:
    ActionPtr inner_;
    float rate_;
};

} // namespace platform
