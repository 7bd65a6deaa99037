// Runs, once per frame, the per-frame updates, the timers and the actions of every target, in the order the
// targets were first scheduled. Targets are plain addresses (a node, or any object the game uses as a key).
// Scheduling or unscheduling from inside a callback is safe; new work starts on the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Action.h"

namespace platform {

class Node;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler &) = delete;
    Scheduler &operator=(const Scheduler &) = delete;

    // After `delay` seconds, then every `interval` seconds (0 = every frame), `repeat` + 1 calls in all.
    // The callback gets the time since its previous call. A key already scheduled for the target is replaced.
    void schedule(Callback fn, const void *target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string &key);
    void schedule(Callback fn, const void *target, float interval, bool paused, const std::string &key);
    void unschedule(const std::string &key, const void *target);
    bool isScheduled(const std::string &key, const void *target) const;
    // A per-frame call, run before the target's timers.
    void scheduleUpdate(Callback fn, const void *target, bool paused);
    void unscheduleUpdate(const void *target);
    // Timers, update and actions of the target.
    void unscheduleAllForTarget(const void *target);
    // Timers and update only; the target's actions go on.
    void unscheduleTimersAndUpdate(const void *target);
    void unscheduleAll();

    // Actions run on the node given as their target.
    void addAction(const ActionPtr &action, Node *target, bool paused);
    void removeAction(const Action *action);
    void removeActionByTag(int tag, const Node *target);
    void removeAllActionsFromTarget(const Node *target);
    ActionPtr getActionByTag(int tag, const Node *target) const;
    std::size_t numberOfRunningActions(const Node *target) const;

    // Pausing a target freezes its updates, timers and actions.
    void pauseTarget(const void *target);
    void resumeTarget(const void *target);
    bool isTargetPaused(const void *target) const;

    // One frame: updates, then timers, then actions.
    void update(float dt);
    // Drops everything (used when the Director is reset).
    void clear();

  private:
    struct Timer;
    struct Entry;
    Entry *find(const void *target) const;
    Entry &entryFor(const void *target, bool paused);
    void purge();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const void *, Entry *> byTarget_;
    int ticking_ = 0;
    std::uint64_t tick_ = 0;
    bool needsPurge_ = false;
};

} // namespace platform
