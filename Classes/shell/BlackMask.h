// A window-sized black panel that swallows every touch, so what lies under a popup cannot be pressed.
#pragma once

#include "platform/ui/Layout.h"

#include <memory>

class BlackMask : public platform::ui::Layout {
  public:
    static std::shared_ptr<BlackMask> create();
};
