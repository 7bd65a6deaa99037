// The desktop's own keys and wheel: F11 and Alt+Enter switch fullscreen, F12 saves a screenshot into the
// player's screenshots folder, and the mouse wheel scrolls the list under the pointer. What is not theirs
// goes on to the game's input.
#pragma once

#include <functional>
#include <string>

#include "platform/render/sdl/WindowPlace.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

class SdlWindow;

class DesktopKeys {
  public:
    struct Options {
        // Where F12 saves its pictures ("" = no screenshots).
        std::string screenshotDir;
        // Hears where a screenshot went, to tell the player.
        std::function<void(const std::string &path)> onScreenshot;
        // Whether a window manager will do fullscreen when asked (tests stand in for a bare X server).
        std::function<bool(SDL_Window *)> windowIsManaged = nullptr;
    };

    DesktopKeys(SdlWindow &window, Options options);

    // True when the event was the desktop's and the game must not see it.
    bool handle(const SDL_Event &e);
    bool toggleFullscreen();
    bool isFullscreen() const;
    // The picture's path; "" (with one log line) when it could not be saved.
    std::string saveScreenshot();
    // What to remember: the last size and place the window had out of fullscreen, and whether it is now.
    WindowPlace place() const;

  private:
    void noteWindowed();
    // With no window manager to ask, the window itself covers its display, and gets its old place back.
    bool coverDisplayByHand(bool cover);

    SdlWindow &window_;
    Options options_;
    WindowPlace windowed_;
    bool coveredByHand_ = false;
};

} // namespace platform
