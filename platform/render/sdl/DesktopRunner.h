// The desktop game's frame loop: opens the window, launches the game, steps the Director at 60 frames a
// second, turns mouse, touch and keys into the game's input, and ends on Director::end() or window close.
#pragma once

#include <functional>
#include <string>

#include "platform/render/Application.h"

namespace platform {

struct DesktopOptions {
    // Where the window's size and place are remembered between runs ("" = not remembered).
    std::string placeFile;
    // Where F12 saves screenshots ("" = no screenshots), and who hears where one went.
    std::string screenshotDir;
    std::function<void(const std::string &path)> onScreenshot;
};

// The process exit code: 0 after a normal end, 1 when the window or the launch failed. The first window is
// `width` × `height` shrunk to fit the display; later ones open where the player left the last.
int runDesktop(Application &app, const std::string &title, int width = 500, int height = 720,
               const DesktopOptions &options = {});

} // namespace platform
