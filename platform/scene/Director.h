// Runs the game's frames: the running scene and its replacement (with or without a fade), the window's design
// size, the scheduler, input routing and the frame clock. One per process; tests reset it between cases.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Canvas.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/TouchDispatcher.h"

namespace platform {

class Director {
  public:
    static Director *getInstance();
    // Back to a fresh state: no scene, no listeners, no timers, default sizes, simulated time.
    static void reset();

    // --- scenes ---
    // The first scene; shown at once when none is running (otherwise like replaceScene).
    void runWithScene(const ScenePtr &scene);
    // Takes effect at the start of the next frame's scene switch, never inside the calling callback.
    void replaceScene(const ScenePtr &scene);
    // Fades the old scene out and the new one in over `seconds`; both scenes are on stage during the fade,
    // touches are ignored, and the old scene exits when it ends.
    void replaceScene(const ScenePtr &scene, float seconds);
    // The scene being shown (during a fade: the incoming one).
    Scene *getRunningScene() const { return running_.get(); }
    ScenePtr getRunningScenePtr() const { return running_; }
    // The scene fading out, if a fade is under way.
    Scene *getOutgoingScene() const { return outgoing_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }
    // Fade progress 0..1 (1 when none).
    float transitionProgress() const;

    // --- window ---
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return design_; }
    // Fixed width: the visible area is always the design width, and as high as the frame's shape asks.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {0, 0}; }

    // --- frame loop ---
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation();
    // The first frame after it has dt 0.
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // The game asked to quit; the desktop loop stops, headless runs just record it.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    // The last frame's time in seconds.
    float getDeltaTime() const { return deltaTime_; }
    unsigned long long getTotalFrames() const { return frames_; }
    void setStatsVisible(bool v) { statsVisible_ = v; }
    bool isStatsVisible() const { return statsVisible_; }
    // Drops the cached textures.
    void purgeCachedData();

    // Simulated (default): each frame first waits until no background job is in flight, and moves the game's
    // clocks by dt. Real time (the desktop window, --realtime): neither.
    void setSimulated(bool simulated) { simulated_ = simulated; }
    bool isSimulated() const { return simulated_; }

    // One frame: main-thread queue, scheduler (updates, timers, actions), pending scene switch, fade,
    // simulated clock, then drawing into the canvas (none = headless, nothing drawn; `draw` false skips it for
    // a frame that a later one of the same turn paints over).
    void step(float dt, bool draw = true);
    // Steps whole frames of `dt` until `seconds` have passed (rounded to the nearest frame count).
    void advance(float seconds, float dt);
    void setCanvas(Canvas *canvas) { canvas_ = canvas; }
    Canvas *getCanvas() const { return canvas_; }
    // Draws the current scene(s) into a canvas, with the fade's veil when one is under way.
    void drawScene(Canvas &canvas);

    Scheduler &getScheduler() { return scheduler_; }
    TouchDispatcher &getEventDispatcher() { return input_; }

    // --- input (design coordinates); new touches and the back key are ignored while a fade is under way ---
    void dispatchTouchBegan(int id, Vec2 p);
    void dispatchTouchMoved(int id, Vec2 p);
    void dispatchTouchEnded(int id, Vec2 p);
    void dispatchTouchCancelled(int id, Vec2 p);
    void dispatchBackKey();

    // Every input as it arrives, fade or not (a session recording listens here); the window and the headless
    // runner also report going to the background and back, with the clock, through noteInput.
    // FrameLength: the runner changed the length of its frames to p.x seconds (the bot's coarser frames).
    // TimeCut: the window's loop left out p.x seconds of a stall that no frame ran; the clock went on.
    enum class Input { Began, Moved, Ended, Cancelled, Back, Background, Foreground, FrameLength, TimeCut };
    using InputObserver = std::function<void(Input kind, int id, Vec2 p)>;
    void setInputObserver(InputObserver observer) { observer_ = std::move(observer); }
    void noteInput(Input kind, int id = 0, Vec2 p = {}) {
        if (observer_) observer_(kind, id, p);
    }

  private:
    Director();
    ~Director();
    void applyPendingScene();
    void finishTransition();
    void setRunning(ScenePtr scene);

    Scheduler scheduler_;
    TouchDispatcher input_;
    ScenePtr running_;
    ScenePtr outgoing_;
    ScenePtr pending_;
    float pendingFade_ = 0;
    bool hasPending_ = false;
    float fadeDuration_ = 0;
    double fadeElapsed_ = 0;

    Size design_{960, 1280};
    Size frame_{960, 1280};
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool zeroNextDelta_ = false;
    bool endRequested_ = false;
    bool statsVisible_ = false;
    bool simulated_ = true;
    float deltaTime_ = 0;
    unsigned long long frames_ = 0;
    Canvas *canvas_ = nullptr;
    InputObserver observer_;
};

} // namespace platform
