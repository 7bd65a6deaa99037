// The go-home question of the map's go-home button: with a go-home item in the manor it offers to use one,
// without one it says so; confirming brings the party and its pack home either way.
#pragma once

#include "platform/ui/Layout.h"

#include <memory>

class GobackAsk : public platform::ui::Layout {
  public:
    static constexpr int GO_HOME_ITEM = 110206;
    static std::shared_ptr<GobackAsk> create();

  private:
    void init();
    void confirm();
};
