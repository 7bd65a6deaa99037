// Whether something manages the game's window. Fullscreen is a request to the window manager: on a bare X
// server no one answers it, and the window must be made to cover the display by hand.
#pragma once

struct SDL_Window;

namespace platform {

// False only on an X server without a window manager (none names itself on the root window); any other video
// system has a compositor that does fullscreen.
bool windowIsManaged(SDL_Window *window);

} // namespace platform
