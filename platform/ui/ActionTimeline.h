// Plays a layout's timeline on the node tree it was loaded into: frame ranges (named animations or given
// frames), once or looping, at the timeline's frame rate, with a callback when a play reaches its last frame.
// Run it on the layout's root with runAction; it stays on the node and plays again when asked.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Action.h"
#include "platform/ui/TimelineData.h"

namespace platform::ui {

class ActionTimeline : public Action {
  public:
    explicit ActionTimeline(TimelineData data);
    static std::shared_ptr<ActionTimeline> create(TimelineData data) {
        return std::make_shared<ActionTimeline>(std::move(data));
    }

    // From `start` to the timeline's last frame, or to `end`.
    void gotoFrameAndPlay(int start, bool loop = false);
    void gotoFrameAndPlay(int start, int end, bool loop);
    void gotoFrameAndPause(int frame);
    // A named animation; false (nothing plays) when there is no animation of that name.
    bool play(const std::string &name, bool loop);
    bool isAnimationInfoExists(const std::string &name) const;
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    bool isPlaying() const { return playing_; }

    int getCurrentFrame() const { return currentFrame_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    // The last frame of the whole timeline.
    int getDurationFrames() const { return data_.duration; }
    void setTimeSpeed(float speed) { speed_ = speed; }
    float getTimeSpeed() const { return speed_; }
    // Runs each time a play reaches its end frame (every round when looping).
    void setLastFrameCallFunc(std::function<void()> fn) { lastFrame_ = std::move(fn); }
    void clearLastFrameCallFunc() { lastFrame_ = nullptr; }

    void startWithTarget(Node *target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }

  private:
    struct Bound {
        std::weak_ptr<Node> node;
        const TimelineTrack *track;
    };
    void bind();
    void apply(float frame);

    TimelineData data_;
    std::vector<Bound> bound_;
    bool playing_ = false;
    bool loop_ = false;
    int start_ = 0, end_ = 0;
    double time_ = 0; // seconds since the start frame
    int currentFrame_ = 0;
    float speed_ = 1;
    std::function<void()> lastFrame_;
};

// Follows a "/"-separated path of names from `root`, each name searched depth-first below the last; "" is root.
Node *resolveNodePath(Node *root, const std::string &path);

} // namespace platform::ui
