// Listener bookkeeping of the screen layers.
#include "Classes/shell/LayerBase.h"

// Files each listener under its id beside its emitter, which must outlive the layer because
// clearing calls into it.
LayerBase::~LayerBase() { clearEventPool(); }

void LayerBase::addEventPool(const custom::ListenerHandle &listener, custom::Event *emitter) {
    if (listener.empty() || !emitter) return;
    eventPool[listener.id] = {listener, emitter};
}

void LayerBase::clearEventPool() {
    // The pool is emptied before the loop, so clearing again finds nothing left to remove.
    auto pool = std::move(eventPool);
    eventPool.clear();
    for (auto &[id, entry] : pool)
        entry.second->removeListener(entry.first);
}
