// The emitter's private dispatcher: listeners here hear only this object.
#include "Classes/core/Event.h"

namespace custom {

// Owns one dispatcher, enabled from construction, and forwards registration, removal and dispatch
// to it. Without a dispatcher, adding returns a default handle and the other calls do nothing.
Event::Event() : dispatcher(std::make_unique<platform::EventDispatcher>()) { dispatcher->setEnabled(true); }

Event::~Event() = default;

Event::Listener Event::makeListener(const std::string &name, EventCallback callback) {
    return Listener{name, std::move(callback)};
}

ListenerHandle Event::addListener(const std::string &name, EventCallback callback) {
    if (!dispatcher) return {};
    return dispatcher->addCustom(name, std::move(callback));
}

ListenerHandle Event::addListener(const Listener &listener, int priority) {
    if (!dispatcher) return {};
    // The listener is constant, so its callback is copied and the same Listener can be registered
    // again.
    return dispatcher->addCustom(listener.name, listener.callback, priority);
}

ListenerHandle Event::addListener(const Listener &listener, const void *node) {
    if (!dispatcher) return {};
    return dispatcher->addCustomForNode(listener.name, listener.callback, node);
}

ListenerHandle Event::addListener(const std::string &name, EventCallback callback, const void *node) {
    return addListener(makeListener(name, std::move(callback)), node);
}

// Works by event name; to drop a single registration, keep its handle and use the other form.
void Event::removeListener(const std::string &name) {
    if (dispatcher) dispatcher->removeCustom(name);
}

void Event::removeListener(const ListenerHandle &listener) {
    // An empty handle is ignored, so callers need not check before removing.
    if (listener.empty() || !dispatcher) return;
    dispatcher->remove(listener);
}

void Event::dispatch(const std::string &name, void *userData) {
    if (dispatcher) dispatcher->dispatch(name, userData);
}

} // namespace custom
