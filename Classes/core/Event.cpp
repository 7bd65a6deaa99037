// The emitter's private dispatcher: listeners here hear only this object.
#include "Classes/core/Event.h"

namespace custom {

// Owns one dispatcher, enabled from construction, and forwards registration, removal and dispatch
// to it. Without a dispatcher, adding returns a default handle and the other calls do nothing.
Event::Event() : dispatcher(std::make_unique<platform::EventDispatcher>()) { dispatcher->setEnabled(true); }

Event::~Event() = default;

// Works by event name; to drop a single registration, keep its handle and use the other form.
void Event::removeListener(const std::string &name) {
    if (dispatcher) dispatcher->removeCustom(name);
}

void Event::removeListener(const ListenerHandle &listener) {
    // An empty handle is ignored, so callers need not check before removing.
    if (listener.empty() || !dispatcher) return;
    dispatcher->remove(listener);
}

void Event::dispatch(const EventName<> &event) {
    if (dispatcher) dispatchOn(*dispatcher, event);
}

} // namespace custom
