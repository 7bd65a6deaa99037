// The popup after a field's last round was won: the field's name and its farewell; the battle sets what its
// button does (going back to the map).
#pragma once

#include "platform/ui/Layout.h"

#include <functional>
#include <memory>

class BuildClearPop : public platform::ui::Layout {
  public:
    static std::shared_ptr<BuildClearPop> create();
    void setCloseAction(std::function<void()> action) { closeAction = std::move(action); }

  private:
    void init();
    std::function<void()> closeAction;
};
