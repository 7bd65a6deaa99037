// The frame loop and scene switching. A switch asked for in a callback is only noted; the frame applies it after
// the scheduler has run, so the asking scene is never torn down under its own feet.
#include "platform/scene/Director.h"

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TextureCache.h"

namespace platform {

// Owns the scenes and drives each frame through step, which runs queued work and the scheduler
// before it touches the scenes, then moves the clock and draws. A scene waits in pending_, becomes
// running_ when the frame applies it, and during a fade the one it replaces stays in outgoing_
// until finishTransition lets it exit. Input goes to the observer first and only then, if no fade
// forbids it, to the dispatcher.
Director *Director::getInstance() {
    // Never destroyed: nodes that outlive main() still unregister themselves from it.
    static Director *instance = new Director();
    return instance;
}

Director::Director() = default;
Director::~Director() = default;

// The scenes are taken out of the fields before their onExit runs, so exit code finds no running
// scene. The scheduler and the listeners are cleared afterwards, which also drops whatever that
// exit code registered. A pending scene was never entered, so it is released without onExit.
void Director::reset() {
    Director *d = getInstance();
    ScenePtr running = std::move(d->running_);
    ScenePtr outgoing = std::move(d->outgoing_);
    d->pending_.reset();
    d->hasPending_ = false;
    d->input_.setRoot(nullptr);
    if (outgoing && outgoing->isRunning()) outgoing->onExit();
    if (running && running->isRunning()) running->onExit();
    outgoing.reset();
    running.reset();
    d->scheduler_.clear();
    d->input_.removeAll();
    d->pendingFade_ = 0;
    d->fadeDuration_ = 0;
    d->fadeElapsed_ = 0;
    d->design_ = {960, 1280};
    d->frame_ = {960, 1280};
    d->animationInterval_ = 1.0 / 60;
    d->animating_ = true;
    d->zeroNextDelta_ = false;
    d->endRequested_ = false;
    d->statsVisible_ = false;
    d->simulated_ = true;
    d->deltaTime_ = 0;
    d->frames_ = 0;
    d->canvas_ = nullptr;
}

// --- scenes ---

void Director::setRunning(ScenePtr scene) {
    running_ = std::move(scene);
    input_.setRoot(running_.get());
}

void Director::runWithScene(const ScenePtr &scene) {
    if (!scene) return;
    // Only the very first scene is entered inside this call; any other waits for the frame.
    if (running_ || hasPending_) {
        replaceScene(scene);
        return;
    }
    setRunning(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(const ScenePtr &scene) { replaceScene(scene, 0); }

void Director::replaceScene(const ScenePtr &scene, float seconds) {
    if (!scene) {
        log(LogLevel::Warn, "director: replaceScene with no scene ignored");
        return;
    }
    // The last request before the frame wins, replacing both the scene and the fade length.
    pending_ = scene;
    pendingFade_ = seconds > 0 ? seconds : 0;
    hasPending_ = true;
}

float Director::transitionProgress() const {
    if (!outgoing_ || fadeDuration_ <= 0) return 1;
    return static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_));
}

void Director::applyPendingScene() {
    if (!hasPending_) return;
    // Cleared before any scene callback runs, so a switch requested from onEnter or onExit is kept
    // for the next frame.
    hasPending_ = false;
    ScenePtr next = std::move(pending_);
    float fade = pendingFade_;
    // A new switch during a fade ends that fade at once.
    if (outgoing_) finishTransition();
    if (next == running_) return;
    ScenePtr old = running_;
    if (fade > 0 && old) {
        outgoing_ = old;
        fadeDuration_ = fade;
        fadeElapsed_ = 0;
        // Both scenes are now on stage. The old one's onExit and the new one's
        // onEnterTransitionDidFinish wait for finishTransition.
        setRunning(next);
        next->onEnter();
        return;
    }
    // Without a fade the old scene exits, and this function's hold on it is dropped, before the
    // new one enters. The new scene is already the running one during that onExit.
    setRunning(next);
    if (old) old->onExit();
    old.reset();
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::finishTransition() {
    // Emptying outgoing_ first means isInTransition is already false inside the callbacks below.
    ScenePtr old = std::move(outgoing_);
    fadeDuration_ = 0;
    fadeElapsed_ = 0;
    if (old) old->onExit();
    old.reset();
    if (running_) running_->onEnterTransitionDidFinish();
}

// --- window ---

void Director::setDesignResolutionSize(float width, float height) {
    if (width > 0 && height > 0) design_ = {width, height};
}

void Director::setFrameSize(float width, float height) {
    if (width > 0 && height > 0) frame_ = {width, height};
}

// A design width of 960 on a 1080 by 2160 frame gives 960 by 1920. The design height plays no
// part, and setFrameSize keeps the divisor above zero.
Size Director::getVisibleSize() const { return {design_.width, design_.width * frame_.height / frame_.width}; }

// --- frame loop ---

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    if (animating_) return;
    animating_ = true;
    zeroNextDelta_ = true;
}

void Director::purgeCachedData() { TextureCache::getInstance()->removeUnusedTextures(); }

void Director::step(float dt, bool draw) {
    if (!animating_) return;
    // Must come before the queue is drained, so that simulated runs do not depend on how fast the
    // jobs' threads are.
    if (simulated_) BackgroundJob::waitIdle();
    if (zeroNextDelta_) {
        dt = 0;
        zeroNextDelta_ = false;
    }
    if (dt < 0) dt = 0;
    deltaTime_ = dt;
    MainQueue::drain();
    scheduler_.update(dt);
    if (outgoing_) {
        fadeElapsed_ += dt;
        // The margin keeps rounding in the summed frame times from costing an extra frame. This
        // runs before applyPendingScene, so a fade begun in this frame first counts time in the
        // next.
        if (fadeElapsed_ + kTimeEpsilon >= fadeDuration_) finishTransition();
    }
    applyPendingScene();
    // Moved after the callbacks, so code run by the scheduler still reads the time from before
    // this frame.
    if (simulated_) Clock::advance(dt);
    if (canvas_ && draw) drawScene(*canvas_);
    ++frames_;
}

void Director::advance(float seconds, float dt) {
    if (dt <= 0) return;
    // A time of 0.1 in steps of 0.03 is 3.33, so 3 frames run.
    long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames; ++i)
        step(dt);
}

void Director::drawScene(Canvas &canvas) {
    canvas.beginFrame({0, 0, 0, 255});
    if (outgoing_) {
        // Out to black over the first half, in from black over the second.
        float p = transitionProgress();
        Scene *shown = p < 0.5f ? outgoing_.get() : running_.get();
        if (shown) shown->visit(canvas);
        // The veil is full at p 0.5, exactly where the shown scene changes, which hides the swap.
        // At p 0.25 and 0.75 it is 0.5, an alpha of 128.
        float veil = p < 0.5f ? p * 2 : (1 - p) * 2;
        Size s = getVisibleSize();
        canvas.fillRect(Rect{0, 0, s.width, s.height}, Transform{},
                        Color4B(0, 0, 0, static_cast<std::uint8_t>(std::lround(veil * 255))));
    } else if (running_) {
        running_->visit(canvas);
    }
    canvas.endFrame();
}

// --- input ---

void Director::dispatchTouchBegan(int id, Vec2 p) {
    // New touches wait until the fade is over; a finger already down goes on to its end.
    noteInput(Input::Began, id, p);
    if (isInTransition()) return;
    input_.touchBegan(id, p);
}

void Director::dispatchTouchMoved(int id, Vec2 p) {
    noteInput(Input::Moved, id, p);
    input_.touchMoved(id, p);
}
void Director::dispatchTouchEnded(int id, Vec2 p) {
    noteInput(Input::Ended, id, p);
    input_.touchEnded(id, p);
}
void Director::dispatchTouchCancelled(int id, Vec2 p) {
    noteInput(Input::Cancelled, id, p);
    input_.touchCancelled(id, p);
}

void Director::dispatchBackKey() {
    // Noted before the fade check, so the observer also hears presses that are then ignored.
    noteInput(Input::Back);
    if (isInTransition()) return;
    input_.backKey();
}

} // namespace platform
