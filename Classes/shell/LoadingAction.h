// Runs a loading bar from one percentage to another over a duration; the boot screen and several panels
// animate their bars with it.
#pragma once

#include "platform/scene/Action.h"

#include <memory>

class LoadingAction : public platform::ActionInterval {
  public:
    LoadingAction(float duration, float from, float to);
    static std::shared_ptr<LoadingAction> create(float duration, float from, float to);
    void update(float t) override;
    // The last percentage this action gave the bar.
    float getValue() const { return value; }

  private:
    float from;
    float to;
    float value;
};
