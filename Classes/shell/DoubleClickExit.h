// Leaving the game with the phone's back key: the first press shows a tip, a second one within 2 s quits.
#pragma once

#include "platform/scene/Node.h"
#include "platform/scene/TouchDispatcher.h"

#include <memory>

class DoubleClickExit : public platform::Node {
  public:
    static std::shared_ptr<DoubleClickExit> create();
    ~DoubleClickExit() override;
    void onEnter() override;
    bool isArmed() const { return armed; }

  private:
    void backReleased();
    void purgePrequit() { armed = false; }

    bool armed = false;
    std::shared_ptr<platform::KeyListener> listener;
};
