// Named (custom) events: listeners by name, called synchronously in priority order. One global dispatcher
// carries engine-wide notices such as "databaseError"; emitters own private ones.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// What a listener receives: the event's name and the untouched pointer the sender passed (valid during the call).
struct NamedEventArg {
    const std::string &name;
    void *data = nullptr;
    void *getUserData() const { return data; }
    const std::string &getEventName() const { return name; }
};

using CustomCallback = std::function<void(const NamedEventArg &)>;

// Identifies one registration; the empty handle (id 0) is a no-op everywhere.
struct ListenerHandle {
    uint64_t id = 0;
    bool empty() const { return id == 0; }
    explicit operator bool() const { return id != 0; }
    bool operator==(const ListenerHandle &) const = default;
};

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher &) = delete;
    EventDispatcher &operator=(const EventDispatcher &) = delete;

    static EventDispatcher &global();

    // Lower priority values run first; equal priorities run in the order added.
    ListenerHandle addCustom(const std::string &name, CustomCallback fn, int priority = 0);
    // Ordered by a node's place in the scene (front-most first, through the resolver the scene layer installs);
    // it never mutes a listener.
    ListenerHandle addCustomForNode(const std::string &name, CustomCallback fn, const void *node);
    void remove(ListenerHandle handle);
    void removeCustom(const std::string &name);
    void removeAll();
    bool has(ListenerHandle handle) const;
    size_t listenerCount(const std::string &name) const;

    // Calls the listeners registered when it starts; one removed meanwhile (even the running one) is skipped,
    // one added meanwhile waits for the next dispatch.
    void dispatch(const std::string &name, void *data);

    void setEnabled(bool enabled);
    bool enabled() const;

    // Front-most nodes give larger values; installed by the scene layer. Without it node listeners rank as 0.
    static void setNodeOrderResolver(std::function<long(const void *node)> resolver);

  private:
    struct Entry {
        uint64_t id;
        int priority;
        const void *node;
        uint64_t order;
        CustomCallback fn;
        bool alive = true;
    };
    ListenerHandle add(const std::string &name, CustomCallback fn, int priority, const void *node);

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
    std::map<uint64_t, std::string> names_;
    uint64_t nextOrder_ = 1;
    bool enabled_ = true;
};

} // namespace platform
