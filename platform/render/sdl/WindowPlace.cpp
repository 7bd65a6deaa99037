// The place file is one line: "x y width height fullscreen".
#include "platform/render/sdl/WindowPlace.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace platform {

std::optional<WindowPlace> readWindowPlace(const std::string &path) {
    std::ifstream in(path);
    WindowPlace place;
    int fullscreen = 0;
    // A file that did not open makes the first read fail as well, so a missing file, a short one
    // and one with non-numbers all end here.
    if (!(in >> place.x >> place.y >> place.width >> place.height >> fullscreen)) return std::nullopt;
    // Sizes outside 1 to 16384 are refused, so a damaged file does not lead to an unusable window.
    if (place.width < 1 || place.height < 1 || place.width > 16384 || place.height > 16384) return std::nullopt;
    place.fullscreen = fullscreen != 0;
    return place;
}

bool writeWindowPlace(const std::string &path, const WindowPlace &place) {
    std::ofstream out(path, std::ios::trunc);
    out << place.x << ' ' << place.y << ' ' << place.width << ' ' << place.height << ' ' << (place.fullscreen ? 1 : 0)
        << '\n';
    // The stream keeps its failure state, so a file that could not be opened also gives false
    // here.
    return static_cast<bool>(out);
}

WindowPlace fitWindow(int width, int height, const DisplayArea &usable) {
    WindowPlace place{0, 0, width, height, false};
    if (usable.width > 0 && usable.height > 0 && width > 0 && height > 0) {
        // The tightest of the two ratios wins, and 1.0 stops any enlarging. A 500 × 720 window in
        // a usable area of 1280 × 540 gets min(1, 2.56, 0.75) = 0.75, so it becomes 375 × 540 and
        // is placed 452 from the area's left edge.
        const double scale =
            std::min({1.0, static_cast<double>(usable.width) / width, static_cast<double>(usable.height) / height});
        place.width = std::max(1, static_cast<int>(std::floor(width * scale)));
        place.height = std::max(1, static_cast<int>(std::floor(height * scale)));
    }
    place.x = usable.x + (usable.width - place.width) / 2;
    place.y = usable.y + (usable.height - place.height) / 2;
    return place;
}

bool placeShows(const WindowPlace &place, const DisplayArea &display) {
    constexpr int kGrip = 48;
    const int left = std::max(place.x, display.x);
    const int right = std::min(place.x + place.width, display.x + display.width);
    // At least 48 units of the width must overlap the display, and the top edge, where the title
    // bar is, must lie on it. On a display 1920 wide starting at 0, a 500-wide window at x = 1872
    // still passes; at 1880 only 40 show and it fails.
    return right - left >= kGrip && place.y >= display.y && place.y < display.y + display.height - kGrip;
}

} // namespace platform
