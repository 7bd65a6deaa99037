// The desktop game's frame loop: opens the window, launches the game, steps the Director at 60 frames a
// second, turns mouse, touch and keys into the game's input, and ends on Director::end() or window close.
#pragma once

#include <string>

#include "platform/render/Application.h"

namespace platform {

// The process exit code: 0 after a normal end, 1 when the window or the launch failed.
int runDesktop(Application &app, const std::string &title, int width = 500, int height = 720);

} // namespace platform
