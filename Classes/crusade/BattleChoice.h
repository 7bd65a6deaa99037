// The fight question of a field guarded by monsters: which round comes next and what waits there; "fight"
// starts that round, "leave" gives the field up (its rounds start again from the first). The battle shows it
// between rounds too and sets its close action.
#pragma once

#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>

class BattleChoice : public platform::ui::Layout {
  public:
    static std::shared_ptr<BattleChoice> create();
    // What "leave" does after giving the field up (without one the question just closes).
    void setCloseAction(std::function<void()> action) { closeAction = std::move(action); }
    const platform::VariantMap &getCell() const { return cell; }

  private:
    void init();
    void fight();
    void leave();

    platform::VariantMap cell;
    std::function<void()> closeAction;
    platform::Node *root = nullptr;
};
