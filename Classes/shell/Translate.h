// The wait overlay with a turning ring: shown while the manor leaves for an expedition, and on its own scene
// it leads into the expedition map.
#pragma once

#include "platform/scene/Scene.h"
#include "platform/ui/Layout.h"

#include <functional>
#include <memory>

class Translate : public platform::ui::Layout {
  public:
    static std::shared_ptr<Translate> create();
    static platform::ScenePtr getTransLateScene();
    // What opens the expedition map; the expedition screens install it.
    static void setCrusadeOpener(std::function<void()> opener);
    void onEnter() override;

  private:
    void init();
    platform::NodePtr mask;
    platform::NodePtr inner;
    platform::NodePtr outer;
    bool goCrusade = false;
};
