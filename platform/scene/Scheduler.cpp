// The frame's bookkeeping of updates, timers and actions. Nothing is freed while a frame is being run: removals
// only mark, and the marked things are swept once the frame is done, so callbacks may change anything.
#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace platform {

// Runs the per-frame update, timers and actions of each target from a list of entries, with a map
// beside it that finds the live entry for an address. The public calls look up or create an entry
// and change it in place; update() then walks the list three times, once for each kind of work. A
// removal sets a dead flag or empties a slot, and purge() erases what was marked when the
// outermost update() ends, or in clear() between frames. Work added during a frame carries that
// frame's tick, which is how the loops know to pass over it.
struct Scheduler::Timer {
    std::string key;
    Callback fn;
    double interval = 0;
    unsigned repeat = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned fired = 0;
    bool waitingDelay = false;
    bool dead = false;
    std::uint64_t addedTick = 0;
};

// An entry with no work left stays until unscheduleAllForTarget() marks it dead, so the target
// keeps its pause state and its place in the running order.
struct Scheduler::Entry {
    const void *target = nullptr;
    Node *node = nullptr; // set when the entry runs actions
    bool paused = false;
    bool dead = false;
    // Shared, so that update() can keep the running callback alive while it unschedules or
    // replaces itself.
    std::shared_ptr<Callback> update;
    std::uint64_t updateAddedTick = 0;
    std::vector<std::unique_ptr<Timer>> timers;
    struct Running {
        ActionPtr action;
        std::uint64_t addedTick = 0;
    };
    std::vector<Running> actions;
    // Equals the number of slots in actions that are not null; code that empties a slot must lower
    // it too.
    std::size_t liveActions = 0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry *Scheduler::find(const void *target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// The paused argument counts only when the entry is created here. A known target keeps its current
// state, so scheduling on a paused target does not wake it.
Scheduler::Entry &Scheduler::entryFor(const void *target, bool paused) {
    if (Entry *e = find(target)) return *e;
    entries_.push_back(std::make_unique<Entry>());
    Entry *e = entries_.back().get();
    e->target = target;
    e->paused = paused;
    byTarget_[target] = e;
    return *e;
}

// --- timers ---

void Scheduler::schedule(Callback fn, const void *target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string &key) {
    if (!fn) return;
    Entry &e = entryFor(target, paused);
    for (auto &t : e.timers) {
        // The old timer is marked and a new one appended, since the timer being replaced may be
        // the one whose callback is running now.
        if (!t->dead && t->key == key) {
            t->dead = true;
            needsPurge_ = true;
        }
    }
    auto t = std::make_unique<Timer>();
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    // With a delay of 2 and an interval of 0.5, the first call is due after 2 seconds and the next
    // 0.5 later. Without a delay the first call waits one interval.
    t->waitingDelay = delay > 0;
    // Outside a frame the stamp is 0, which matches no frame, because update() raises tick_ to 1
    // before its first use.
    t->addedTick = ticking_ ? tick_ : 0;
    e.timers.push_back(std::move(t));
}

void Scheduler::schedule(Callback fn, const void *target, float interval, bool paused, const std::string &key) {
    schedule(std::move(fn), target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::unschedule(const std::string &key, const void *target) {
    Entry *e = find(target);
    if (!e) return;
    for (auto &t : e->timers) {
        if (!t->dead && t->key == key) {
            t->dead = true;
            needsPurge_ = true;
        }
    }
}

bool Scheduler::isScheduled(const std::string &key, const void *target) const {
    Entry *e = find(target);
    if (!e) return false;
    return std::any_of(e->timers.begin(), e->timers.end(), [&](auto &t) { return !t->dead && t->key == key; });
}

void Scheduler::scheduleUpdate(Callback fn, const void *target, bool paused) {
    if (!fn) return;
    Entry &e = entryFor(target, paused);
    e.update = std::make_shared<Callback>(std::move(fn));
    e.updateAddedTick = ticking_ ? tick_ : 0;
}

void Scheduler::unscheduleUpdate(const void *target) {
    if (Entry *e = find(target)) e->update.reset();
}

void Scheduler::unscheduleTimersAndUpdate(const void *target) {
    Entry *e = find(target);
    if (!e) return;
    e->update.reset();
    for (auto &t : e->timers)
        t->dead = true;
    needsPurge_ = true;
}

void Scheduler::unscheduleAllForTarget(const void *target) {
    Entry *e = find(target);
    if (!e) return;
    e->update.reset();
    for (auto &t : e->timers)
        t->dead = true;
    // The actions are moved out and the entry is detached before any stop() runs, so a stop() that
    // schedules for this target again gets a new entry.
    std::vector<ActionPtr> stopped;
    for (auto &r : e->actions) {
        if (r.action) stopped.push_back(std::move(r.action));
    }
    e->liveActions = 0;
    e->dead = true;
    // Another object may later live at the same address: it must get a fresh entry.
    byTarget_.erase(target);
    needsPurge_ = true;
    for (auto &a : stopped)
        a->stop();
}

void Scheduler::unscheduleAll() {
    // Stopping an action may add or remove entries, so the addresses are copied first; a target
    // already gone by its turn is ignored by the lookup.
    std::vector<const void *> targets;
    for (auto &e : entries_)
        if (!e->dead) targets.push_back(e->target);
    for (const void *t : targets)
        unscheduleAllForTarget(t);
}

void Scheduler::clear() {
    unscheduleAll();
    // Inside a frame the loops of update() still hold entry pointers, so the sweep is left to its
    // end.
    if (!ticking_) purge();
}

// --- actions ---

void Scheduler::addAction(const ActionPtr &action, Node *target, bool paused) {
    if (!action || !target) return;
    Entry &e = entryFor(target, paused);
    e.node = target;
    action->startWithTarget(target);
    e.actions.push_back({action, ticking_ ? tick_ : 0});
    ++e.liveActions;
}

void Scheduler::removeAction(const Action *action) {
    if (!action) return;
    Entry *e = find(action->getTarget());
    if (!e) return;
    for (auto &r : e->actions) {
        if (r.action.get() == action) {
            // Moving the pointer out empties the slot, while the local one keeps the action alive
            // through stop(). The loop must then be left at once, as stop() may have grown the
            // vector.
            ActionPtr a = std::move(r.action);
            --e->liveActions;
            needsPurge_ = true;
            a->stop();
            return;
        }
    }
}

void Scheduler::removeActionByTag(int tag, const Node *target) {
    Entry *e = find(target);
    if (!e) return;
    for (auto &r : e->actions) {
        if (r.action && r.action->getTag() == tag) {
            ActionPtr a = std::move(r.action);
            --e->liveActions;
            needsPurge_ = true;
            a->stop();
            return;
        }
    }
}

void Scheduler::removeAllActionsFromTarget(const Node *target) {
    Entry *e = find(target);
    if (!e) return;
    std::vector<ActionPtr> stopped;
    for (auto &r : e->actions) {
        if (r.action) stopped.push_back(std::move(r.action));
    }
    e->liveActions = 0;
    needsPurge_ = true;
    for (auto &a : stopped)
        a->stop();
}

ActionPtr Scheduler::getActionByTag(int tag, const Node *target) const {
    Entry *e = find(target);
    if (!e) return nullptr;
    for (auto &r : e->actions)
        if (r.action && r.action->getTag() == tag) return r.action;
    return nullptr;
}

std::size_t Scheduler::numberOfRunningActions(const Node *target) const {
    Entry *e = find(target);
    return e ? e->liveActions : 0;
}

// --- pausing ---

void Scheduler::pauseTarget(const void *target) {
    if (Entry *e = find(target)) e->paused = true;
}

void Scheduler::resumeTarget(const void *target) {
    if (Entry *e = find(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(const void *target) const {
    Entry *e = find(target);
    return e && e->paused;
}

// --- the frame ---

void Scheduler::update(float dt) {
    ++tick_;
    ++ticking_;
    const std::uint64_t tick = tick_;
    // Entries are not erased during a frame, so indexes below this count stay valid while
    // callbacks append new targets.
    const std::size_t count = entries_.size();

    for (std::size_t i = 0; i < count; ++i) {
        Entry *e = entries_[i].get();
        if (e->dead || e->paused || !e->update || e->updateAddedTick == tick) continue;
        std::shared_ptr<Callback> fn = e->update;
        (*fn)(dt);
    }

    for (std::size_t i = 0; i < count; ++i) {
        Entry *e = entries_[i].get();
        const std::size_t timers = e->timers.size();
        for (std::size_t j = 0; j < timers; ++j) {
            if (e->dead || e->paused) break;
            Timer *t = e->timers[j].get();
            if (t->dead || t->addedTick == tick) continue;
            t->elapsed += dt;
            double due = t->waitingDelay ? t->delay : t->interval;
            // The tolerance lets a sum of frame times that lands just short of the due time count
            // as reached.
            if (t->elapsed + kTimeEpsilon < due) continue;
            double since = t->elapsed;
            // The surplus is carried over: with an interval of 1 and frames of 0.6, the second
            // frame reaches 1.2, fires and leaves 0.2. A timer fires at most once a frame, however
            // long the frame was.
            t->elapsed = due > 0 ? std::max(0.0, t->elapsed - due) : 0;
            t->waitingDelay = false;
            ++t->fired;
            // With a repeat of 2, fired reaches 3 on the third call and the timer is marked. This
            // comes before the callback, which may then schedule the same key afresh.
            if (t->repeat != REPEAT_FOREVER && t->fired > t->repeat) {
                t->dead = true;
                needsPurge_ = true;
            }
            t->fn(static_cast<float>(since));
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        Entry *e = entries_[i].get();
        if (e->dead || e->paused || e->liveActions == 0) continue;
        // The node may lose its last owner inside one of its own actions (removal); keep it until they are done.
        NodePtr keep = e->node ? e->node->self() : nullptr;
        const std::size_t actions = e->actions.size();
        for (std::size_t j = 0; j < actions; ++j) {
            if (e->dead || e->paused) break;
            // A copy of the pointer, as step() may remove this action or grow the vector and move
            // its slots.
            ActionPtr a = e->actions[j].action;
            if (!a || e->actions[j].addedTick == tick) continue;
            a->step(dt);
            // step() may already have removed the action and emptied its slot; finishing it again
            // would lower liveActions twice and repeat stop().
            if (a->isDone() && j < e->actions.size() && e->actions[j].action == a) {
                e->actions[j].action.reset();
                --e->liveActions;
                needsPurge_ = true;
                a->stop();
            }
        }
    }

    --ticking_;
    if (!ticking_ && needsPurge_) purge();
}

void Scheduler::purge() {
    needsPurge_ = false;
    for (auto &e : entries_) {
        auto &timers = e->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](auto &t) { return t->dead; }), timers.end());
        auto &actions = e->actions;
        actions.erase(std::remove_if(actions.begin(), actions.end(), [](auto &r) { return !r.action; }), actions.end());
    }
    // Dead entries have already left byTarget_, so erasing them leaves no stale pointer in the
    // map.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto &e) { return e->dead; }), entries_.end());
}

} // namespace platform
