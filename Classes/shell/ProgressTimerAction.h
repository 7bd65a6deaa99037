// Runs a progress ring over a duration from `from` by `span` percent; it shows a full ring on the frame that
// ends the run, so a ring never stops one frame short of full.
#pragma once

#include "platform/scene/Action.h"

#include <memory>

class ProgressTimerAction : public platform::ActionInterval {
  public:
    ProgressTimerAction(float duration, float from, float span);
    static std::shared_ptr<ProgressTimerAction> create(float duration, float from, float span);
    void update(float t) override;

  private:
    float from;
    float span;
};
