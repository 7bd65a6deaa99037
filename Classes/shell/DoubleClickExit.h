// Leaving the game with the phone's back key: the first press shows a tip, a second one within 2 s quits. While
// a popup or a screen is open on top, the key closes that instead (Classes/shell/BackKey.h).
#pragma once

#include "platform/scene/Node.h"
#include "platform/scene/TouchDispatcher.h"

#include <memory>
#include <string>

class DoubleClickExit : public platform::Node {
  public:
    static std::shared_ptr<DoubleClickExit> create();
    // The manor asks with its own words.
    static std::shared_ptr<DoubleClickExit> create(const std::string &tip);
    ~DoubleClickExit() override;
    void onEnter() override;
    bool isArmed() const { return armed; }

  private:
    void backReleased();
    void purgePrequit() { armed = false; }

    bool armed = false;
    std::string tip;
    std::shared_ptr<platform::KeyListener> listener;
};
