// The sparkle trail that follows the player's finger. It hears every touch first and lets it go on to the
// screen below; the particle systems it made are kept and reused.
#pragma once

#include "platform/scene/Layer.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/ParticleSystem.h"

#include <memory>
#include <vector>

class TouchEffect : public platform::Layer {
  public:
    static std::shared_ptr<TouchEffect> create();
    ~TouchEffect() override;
    void onEnter() override;
    std::size_t poolSize() const { return pool.size(); }

  private:
    bool began(const platform::Touch &touch);
    void moved(const platform::Touch &touch);
    void ended();

    std::vector<std::shared_ptr<platform::ui::ParticleSystem>> pool;
    std::shared_ptr<platform::TouchListener> listener;
};
