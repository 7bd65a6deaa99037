// Named-event listeners; dispatch works on a snapshot so listeners may add or remove listeners while called.
#include "platform/base/EventDispatcher.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// Keeps named listeners and calls them synchronously on the thread that dispatches. Each
// registration goes through add, which files a shared Entry under its name and records the id in
// names_, so that a handle alone is enough to find it again. dispatch copies the name's list,
// sorts the copy and calls it without holding the lock. The removers clear alive on the shared
// entry, which is how a dispatch already under way learns of the removal.
std::atomic<uint64_t> gNextId{1};

std::mutex gResolverMutex;
// Held in a function so that it is built on first use, whatever the order in which static objects
// are set up.
std::function<long(const void *)> &resolver() {
    static std::function<long(const void *)> r;
    return r;
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

EventDispatcher &EventDispatcher::global() {
    static EventDispatcher instance;
    return instance;
}

// An empty function is not registered and yields the empty handle.
ListenerHandle EventDispatcher::add(const std::string &name, CustomCallback fn, int priority, const void *node) {
    if (!fn) return {};
    auto entry = std::make_shared<Entry>();
    // The counter is shared by all dispatchers, so a handle from one is simply not found in
    // another.
    entry->id = gNextId.fetch_add(1);
    entry->priority = priority;
    entry->node = node;
    entry->fn = std::move(fn);
    std::lock_guard<std::mutex> guard(mutex_);
    // Taken under the lock, so the order number agrees with the position in the list.
    entry->order = nextOrder_++;
    listeners_[name].push_back(entry);
    names_[entry->id] = name;
    return ListenerHandle{entry->id};
}

ListenerHandle EventDispatcher::addCustom(const std::string &name, CustomCallback fn, int priority) {
    return add(name, std::move(fn), priority, nullptr);
}

ListenerHandle EventDispatcher::addCustomForNode(const std::string &name, CustomCallback fn, const void *node) {
    return add(name, std::move(fn), 0, node);
}

// Goes from the id to the name, then looks through that name's list only. An unknown or already
// removed handle does nothing, so removing twice is harmless.
void EventDispatcher::remove(ListenerHandle handle) {
    if (handle.empty()) return;
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = names_.find(handle.id);
    if (found == names_.end()) return;
    auto list = listeners_.find(found->second);
    if (list != listeners_.end()) {
        auto &entries = list->second;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->id == handle.id) {
                (*it)->alive = false;
                // This drops only the list's reference. A running dispatch still holds its own, so
                // a listener that removes itself does not destroy the function it is running in.
                entries.erase(it);
                break;
            }
        }
        if (entries.empty()) listeners_.erase(list);
    }
    // Must come last, since found->second was the key used to look up the list.
    names_.erase(found);
}

void EventDispatcher::removeCustom(const std::string &name) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto list = listeners_.find(name);
    if (list == listeners_.end()) return;
    for (auto &entry : list->second) {
        entry->alive = false;
        names_.erase(entry->id);
    }
    listeners_.erase(list);
}

void EventDispatcher::removeAll() {
    std::lock_guard<std::mutex> guard(mutex_);
    for (auto &[name, entries] : listeners_)
        for (auto &entry : entries)
            entry->alive = false;
    listeners_.clear();
    names_.clear();
}

bool EventDispatcher::has(ListenerHandle handle) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return names_.count(handle.id) != 0;
}

size_t EventDispatcher::listenerCount(const std::string &name) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto list = listeners_.find(name);
    return list == listeners_.end() ? 0 : list->second.size();
}

void EventDispatcher::dispatch(const std::string &name, void *data) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!enabled_) return;
        auto list = listeners_.find(name);
        if (list == listeners_.end()) return;
        // Copies the pointers, not the entries, so a later change of alive is visible through the
        // snapshot.
        snapshot = list->second;
    }
    std::function<long(const void *)> nodeOrder;
    {
        std::lock_guard<std::mutex> guard(gResolverMutex);
        // A copy is taken so that the resolver is called without its mutex held.
        nodeOrder = resolver();
    }
    auto rank = [&](const Entry &e) -> long { return e.node && nodeOrder ? nodeOrder(e.node) : 0; };
    std::vector<std::pair<long, std::shared_ptr<Entry>>> ordered;
    ordered.reserve(snapshot.size());
    for (auto &e : snapshot)
        ordered.emplace_back(rank(*e), e);
    // Lower priority first, then higher rank, then earlier registration. With priority and rank
    // pairs (0, 5), (-1, 0) and (0, 9), the calls go (-1, 0), (0, 9), (0, 5).
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        if (a.second->priority != b.second->priority) return a.second->priority < b.second->priority;
        if (a.first != b.first) return a.first > b.first;
        return a.second->order < b.second->order;
    });
    const NamedEventArg arg{name, data};
    for (auto &[r, entry] : ordered) {
        bool alive;
        {
            // Checked again before each call, because an earlier listener may have removed this
            // one or disabled the dispatcher. The lock ends before the call, as the mutex is not
            // recursive and the listener may call add or remove.
            std::lock_guard<std::mutex> guard(mutex_);
            alive = entry->alive && enabled_;
        }
        if (alive) entry->fn(arg);
    }
}

void EventDispatcher::setEnabled(bool enabled) {
    std::lock_guard<std::mutex> guard(mutex_);
    enabled_ = enabled;
}

bool EventDispatcher::enabled() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return enabled_;
}

void EventDispatcher::setNodeOrderResolver(std::function<long(const void *node)> r) {
    std::lock_guard<std::mutex> guard(gResolverMutex);
    resolver() = std::move(r);
}

} // namespace platform
