// The event emitter that data modules, the overlay and several screens inherit: a private set of listeners,
// reached only by events this object dispatches.
#pragma once

#include "platform/base/EventDispatcher.h"

#include <memory>
#include <string>

namespace custom {

// What a listener receives: `name` and `data` (the sender's pointer, valid only during the dispatch).
using NamedEvent = platform::NamedEventArg;
using ListenerHandle = platform::ListenerHandle;
using EventCallback = std::function<void(const NamedEvent &)>;

class Event {
  public:
    // A listener made before it is registered (the forms taking a priority or a node).
    struct Listener {
        std::string name;
        EventCallback callback;
    };
    static Listener makeListener(const std::string &name, EventCallback callback);

    virtual ~Event();

    ListenerHandle addListener(const std::string &name, EventCallback callback);
    ListenerHandle addListener(const Listener &listener, int priority);
    // `node` is a screen node (platform::Node*); it only orders the listener among others.
    ListenerHandle addListener(const Listener &listener, const void *node);
    ListenerHandle addListener(const std::string &name, EventCallback callback, const void *node);

    void removeListener(const std::string &name);
    void removeListener(const ListenerHandle &listener);

    void dispatch(const std::string &name, void *userData);

  protected:
    Event();

  private:
    std::unique_ptr<platform::EventDispatcher> dispatcher;
};

} // namespace custom

using custom::NamedEvent;
