// The registration popup of the ranking: the player types a name and sends it to the ranking service; the
// reply goes to the ranking screen.
#pragma once

#include "platform/ui/Layout.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class TextField;
class Widget;
} // namespace platform::ui

class RankRegister : public platform::ui::Layout {
  public:
    static std::shared_ptr<RankRegister> create();

    void setRegisterCallback(std::function<void(std::string)> callback) { registerCallback = std::move(callback); }
    // Told when the registration could not reach the service (no connection, time-out, a reply too large).
    void setRegisterFailCallback(std::function<void()> callback) { failCallback = std::move(callback); }
    void sendRegisterMessage();
    // Confirmed or cancelled: it goes at the next frame.
    bool isLeaving() const { return leaving; }

  private:
    void init();
    void confirm();
    void cancel();
    void leave();

    std::string name;
    bool leaving = false;
    std::function<void(std::string)> registerCallback;
    std::function<void()> failCallback;
    platform::ui::TextField *field = nullptr;
    platform::ui::Widget *sure = nullptr;
    platform::ui::Widget *quit = nullptr;
};
