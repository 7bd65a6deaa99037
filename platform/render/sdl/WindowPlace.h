// Where the game window goes: the size and place the player left it at (kept in a small text file), or, the
// first time, the game's own size shrunk to fit the display it opens on.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Nothing when the file is missing or does not hold a place.
std::optional<WindowPlace> readWindowPlace(const std::string &path);
bool writeWindowPlace(const std::string &path, const WindowPlace &place);
// `width` × `height` scaled down (never up) to fit inside `usable` with its shape kept, centred in it.
WindowPlace fitWindow(int width, int height, const DisplayArea &usable);
// Whether a remembered place still shows at least its title bar's worth on that display.
bool placeShows(const WindowPlace &place, const DisplayArea &display);

} // namespace platform
