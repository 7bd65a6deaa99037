// The go-home question of the map's go-home button: with a beacon in the manor it offers to use one, without
// one it shows the price of buying one (and, for a purse that cannot pay it, that the way home is free this
// time); confirming pays that and brings the party and its pack home.
#pragma once

#include "platform/ui/Layout.h"

#include <memory>
#include <string>

class GobackAsk : public platform::ui::Layout {
  public:
    static std::shared_ptr<GobackAsk> create();

  private:
    void init();
    void confirm();
    static std::string fareText();
};
