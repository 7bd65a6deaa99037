// Pictures of the current frame: the Director's scene painted by SDL2's software renderer into a surface,
// saved as PNG. Works with no display and no window.
#pragma once

#include <string>

struct SDL_Surface;

namespace platform {

class Screenshot {
  public:
    // An RGBA32 surface of the visible design size × scale (the caller frees it); null on failure.
    static SDL_Surface *capture(float scale = 1.0f);
    // False, with one log line, when the picture cannot be made or written.
    static bool save(const std::string &path, float scale = 1.0f);
};

} // namespace platform
