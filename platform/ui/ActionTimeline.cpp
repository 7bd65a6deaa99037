// Timeline playback: frame clock, key interpolation, end-of-play callback.
#include "platform/ui/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

namespace {

// The value of a key list at a (fractional) frame: held before the first and after the last key.
void sample(const std::vector<TimelineKey> &keys, float frame, bool step, float &x, float &y) {
    // The list must hold at least one key, because front() is read without a check; apply() tests
    // each list for emptiness before calling.
    if (frame <= static_cast<float>(keys.front().frame)) {
        x = keys.front().x, y = keys.front().y;
        return;
    }
    // Finds the first key later than the frame and blends from the one before it. With x 0 at
    // frame 10 and 50 at frame 20, frame 14 gives t = 0.4 and x = 20. A frame exactly on a key
    // moves on to the next pair, so a stepped value changes on its key's own frame.
    for (size_t i = 1; i < keys.size(); ++i) {
        const TimelineKey &b = keys[i];
        if (frame < static_cast<float>(b.frame)) {
            const TimelineKey &a = keys[i - 1];
            if (step || b.frame == a.frame) {
                x = a.x, y = a.y;
                return;
            }
            float t = (frame - static_cast<float>(a.frame)) / static_cast<float>(b.frame - a.frame);
            x = a.x + (b.x - a.x) * t;
            y = a.y + (b.y - a.y) * t;
            return;
        }
    }
    x = keys.back().x, y = keys.back().y;
}

} // namespace

// Each name commits to its first match: if the next name is not below that node the result is
// null, even when a later namesake would have led there. Empty parts are skipped, so "a//b" works
// like "a/b".
Node *resolveNodePath(Node *root, const std::string &path) {
    Node *at = root;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!name.empty()) {
            Node *found = nullptr;
            for (const NodePtr &child : at->getChildren())
                if ((found = seekByName(child.get(), name))) break;
            at = found;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// Setting end_ here lets resume() run the whole timeline even if no frame range was ever chosen.
ActionTimeline::ActionTimeline(TimelineData data) : data_(std::move(data)) { end_ = data_.duration; }

void ActionTimeline::startWithTarget(Node *target) {
    Action::startWithTarget(target);
    bind();
}

// Paths are resolved only here, when the action starts, so nodes added later stay unanimated until
// the next start. Tracks whose path finds nothing are dropped. Each entry points into
// data_.tracks, which must therefore not change while bound.
void ActionTimeline::bind() {
    bound_.clear();
    if (!target_) return;
    for (const TimelineTrack &t : data_.tracks)
        if (Node *n = resolveNodePath(target_, t.path)) bound_.push_back({n->weak_from_this(), &t});
}

void ActionTimeline::gotoFrameAndPlay(int start, bool loop) { gotoFrameAndPlay(start, data_.duration, loop); }

void ActionTimeline::gotoFrameAndPlay(int start, int end, bool loop) {
    start_ = std::max(0, start);
    end_ = std::max(start_, end);
    loop_ = loop;
    time_ = 0;
    playing_ = true;
    currentFrame_ = start_;
    // Shows the first pose at once instead of waiting for the next step.
    apply(static_cast<float>(start_));
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    start_ = std::max(0, frame);
    // Keeps the earlier end and loop setting, so resume() continues from this frame to that end.
    end_ = std::max(start_, end_);
    time_ = 0;
    playing_ = false;
    currentFrame_ = start_;
    apply(static_cast<float>(start_));
}

bool ActionTimeline::isAnimationInfoExists(const std::string &name) const { return data_.animations.count(name) > 0; }

bool ActionTimeline::play(const std::string &name, bool loop) {
    auto it = data_.animations.find(name);
    if (it == data_.animations.end()) return false;
    gotoFrameAndPlay(it->second.first, it->second.second, loop);
    return true;
}

void ActionTimeline::step(float dt) {
    if (!playing_) return;
    time_ += static_cast<double>(dt) * speed_;
    const double length = static_cast<double>(end_ - start_);
    double frames = time_ * data_.fps;
    // The small tolerance absorbs rounding: over a length of 30, 29.99995 frames already counts as
    // the end.
    if (frames + 1e-4 < length) {
        currentFrame_ = start_ + static_cast<int>(std::floor(frames + 1e-4));
        apply(static_cast<float>(start_ + frames));
        return;
    }
    // The play reached its end frame this frame.
    currentFrame_ = end_;
    apply(static_cast<float>(end_));
    if (loop_) {
        // A zero length would make fmod return NaN, so the time goes back to 0 instead.
        time_ = length > 0 ? std::fmod(frames, length) / data_.fps : 0;
    } else {
        playing_ = false;
    }
    // Runs after the play state is settled, so a new play started from the callback is not
    // overwritten.
    if (lastFrame_) {
        std::function<void()> fn = lastFrame_; // the callback may clear or replace itself
        fn();
    }
}

void ActionTimeline::apply(float frame) {
    for (const Bound &b : bound_) {
        NodePtr n = b.node.lock();
        // The node may have been destroyed since bind().
        if (!n) continue;
        const TimelineTrack &t = *b.track;
        float x = 0, y = 0;
        if (!t.pos.empty()) {
            sample(t.pos, frame, false, x, y);
            n->setPosition(x, y);
        }
        if (!t.scale.empty()) {
            sample(t.scale, frame, false, x, y);
            n->setScale(x, y);
        }
        if (!t.rotation.empty()) {
            sample(t.rotation, frame, false, x, y);
            n->setRotation(x);
        }
        if (!t.opacity.empty()) {
            sample(t.opacity, frame, false, x, y);
            // Clamped first, because converting an out-of-range float to an 8-bit integer is
            // undefined.
            n->setOpacity(static_cast<std::uint8_t>(std::clamp(x, 0.f, 255.f)));
        }
        if (!t.visible.empty()) {
            // Stepped, since blending from 0 to 1 would show the node just after the hidden key.
            sample(t.visible, frame, true, x, y);
            n->setVisible(x != 0);
        }
    }
}

} // namespace platform::ui
