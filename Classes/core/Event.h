// Typed events. Each event is named once with the type of what it carries (`EventName<int>`,
// `EventName<platform::VariantMap>`, `EventName<>` for none), so a listener that reads the wrong type does not
// compile. `Event` is the emitter that data modules, the overlay and several screens inherit: a private set of
// listeners, reached only by events this object dispatches.
#pragma once

#include "platform/base/EventDispatcher.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace custom {

using ListenerHandle = platform::ListenerHandle;

// An event's name and, in its type, its payload. The name is the one stored and logged ("userItemChange").
template <class Payload = void> class EventName {
  public:
    explicit EventName(std::string name) : text(std::move(name)) {}
    const std::string &name() const { return text; }
    operator const std::string &() const { return text; }

  private:
    std::string text;
};

namespace detail {
// The event being dispatched, per payload type and thread: a listener reads its payload from here rather than
// from the dispatcher's untyped pointer. A nested dispatch of the same type puts the outer one back when it ends.
template <class Payload> struct Current {
    static inline thread_local const std::string *name = nullptr;
    static inline thread_local const Payload *payload = nullptr;

    Current(const std::string &event, const Payload &value)
        : outerName(std::exchange(name, &event)), outerPayload(std::exchange(payload, &value)) {}
    ~Current() {
        name = outerName;
        payload = outerPayload;
    }
    Current(const Current &) = delete;
    Current &operator=(const Current &) = delete;

    // Null when `event` was dispatched by its bare name, without a payload of this type.
    static const Payload *of(const std::string &event) { return name && *name == event ? payload : nullptr; }

  private:
    const std::string *outerName;
    const Payload *outerPayload;
};

template <class Payload, class Listener> constexpr bool takesPayload() {
    if constexpr (std::is_void_v<Payload>)
        return false;
    else
        return std::is_invocable_v<Listener &, const Payload &>;
}
} // namespace detail

// A listener of an `EventName<Payload>` takes `const Payload &`, or nothing when it only needs to know; any
// other listener does not compile.
template <class Listener, class Payload>
concept ListenerOf = detail::takesPayload<Payload, Listener>() || std::is_invocable_v<Listener &>;

template <class Payload, ListenerOf<Payload> Listener> platform::CustomCallback untyped(Listener listener) {
    if constexpr (detail::takesPayload<Payload, Listener>())
        return [listener = std::move(listener)](const platform::NamedEventArg &e) mutable {
            if (const Payload *payload = detail::Current<Payload>::of(e.name)) listener(*payload);
        };
    else
        return [listener = std::move(listener)](const platform::NamedEventArg &) mutable { listener(); };
}

template <class Payload>
void dispatchOn(platform::EventDispatcher &dispatcher, const EventName<Payload> &event,
                const std::type_identity_t<Payload> &payload) {
    detail::Current<Payload> current(event.name(), payload);
    dispatcher.dispatch(event.name(), nullptr);
}
inline void dispatchOn(platform::EventDispatcher &dispatcher, const EventName<> &event) {
    dispatcher.dispatch(event.name(), nullptr);
}

template <class Payload, ListenerOf<Payload> Listener>
ListenerHandle listenOn(platform::EventDispatcher &dispatcher, const EventName<Payload> &event, Listener listener,
                        int priority = 0) {
    return dispatcher.addCustom(event.name(), untyped<Payload>(std::move(listener)), priority);
}

class Event {
  public:
    virtual ~Event();

    // Lower priorities run first; equal ones in the order added.
    template <class Payload, ListenerOf<Payload> Listener>
    ListenerHandle addListener(const EventName<Payload> &event, Listener listener, int priority = 0) {
        if (!dispatcher) return {};
        return listenOn(*dispatcher, event, std::move(listener), priority);
    }
    // `node` is a screen node (platform::Node*); it only orders the listener among others.
    template <class Payload, ListenerOf<Payload> Listener>
    ListenerHandle addListener(const EventName<Payload> &event, Listener listener, const void *node) {
        if (!dispatcher) return {};
        return dispatcher->addCustomForNode(event.name(), untyped<Payload>(std::move(listener)), node);
    }

    void removeListener(const std::string &name);
    void removeListener(const ListenerHandle &listener);

    // The payload is valid only during the dispatch.
    template <class Payload>
    void dispatch(const EventName<Payload> &event, const std::type_identity_t<Payload> &payload) {
        if (dispatcher) dispatchOn(*dispatcher, event, payload);
    }
    void dispatch(const EventName<> &event);

  protected:
    Event();

  private:
    std::unique_ptr<platform::EventDispatcher> dispatcher;
};

} // namespace custom
