// The base of every screen layer that listens to data modules: it remembers each listener with the emitter
// it was registered on and removes them all when the layer goes, so no module calls into a screen that is gone.
#pragma once

#include "Classes/core/Event.h"

#include <cstdint>
#include <map>
#include <utility>

class LayerBase {
  public:
    virtual ~LayerBase();

    // Take the layer off the screen.
    virtual void removeSelf() = 0;
    // Refresh what the layer shows from the data modules.
    virtual void updateProperty() = 0;

    void addEventPool(const custom::ListenerHandle &listener, custom::Event *emitter);
    void addEventPool(const custom::ListenerHandle &listener) { (void)listener; }
    void clearEventPool();
    std::size_t eventPoolSize() const { return eventPool.size(); }

  private:
    std::map<std::uint64_t, std::pair<custom::ListenerHandle, custom::Event *>> eventPool;
};
