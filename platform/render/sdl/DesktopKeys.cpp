// Fullscreen is the desktop's resolution (no mode switch), so switching is quick and the design area is
// letterboxed into it as into any window size. It is asked of the window manager; without one the window is
// moved and sized over the display by hand.
#include "platform/render/sdl/DesktopKeys.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/render/sdl/SdlWindow.h"
#include "platform/render/sdl/WindowManager.h"
#include "platform/scene/Director.h"
#include "platform/ui/ScrollView.h"

namespace platform {

// An empty `windowIsManaged` option falls back to the platform's own check, so toggleFullscreen()
// can call it without testing. The first noteWindowed() gives windowed_ a place to return to
// before any event arrives.
DesktopKeys::DesktopKeys(SdlWindow &window, Options options) : window_(window), options_(std::move(options)) {
    if (!options_.windowIsManaged) options_.windowIsManaged = platform::windowIsManaged;
    noteWindowed();
}

bool DesktopKeys::handle(const SDL_Event &e) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
            // A held key keeps sending key-down events; only the first one toggles, but the
            // repeats still count as handled.
            if (!e.key.repeat) toggleFullscreen();
            return true;
        }
        if (key == SDLK_F12) {
            if (!e.key.repeat) saveScreenshot();
            return true;
        }
        return false;
    }
    case SDL_MOUSEWHEEL: {
        // preciseY carries fractions of a notch; when it is zero the whole-notch count is used.
        float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        // A flipped wheel reports the opposite sign, so a y of 1 becomes -1 here.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        const Vec2 at = window_.toDesign(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
        if (ui::ScrollView *view = ui::ScrollView::under(Director::getInstance()->getRunningScene(), at))
            view->scrollByWheel(notches);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) noteWindowed();
        return false;
    default:
        return false;
    }
}

bool DesktopKeys::isFullscreen() const {
    // The desktop flag is made of more than one bit, the plain fullscreen bit among them, so the
    // whole mask is compared; a non-zero test would also accept exclusive fullscreen.
    return coveredByHand_ ||
           (SDL_GetWindowFlags(window_.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool DesktopKeys::toggleFullscreen() {
    const bool to = !isFullscreen();
    // Must come before the switch: once fullscreen, noteWindowed() records nothing.
    if (to) noteWindowed();
    // A window covered by hand is also uncovered by hand, whatever the check would answer by then.
    if (coveredByHand_ || !options_.windowIsManaged(window_.window())) return coverDisplayByHand(to);
    if (SDL_SetWindowFullscreen(window_.window(), to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log(LogLevel::Warn, "window: cannot switch fullscreen %s: %s", to ? "on" : "off", SDL_GetError());
        return false;
    }
    return true;
}

bool DesktopKeys::coverDisplayByHand(bool cover) {
    SDL_Window *window = window_.window();
    // Set before the window is moved, so that the resulting move and size events don't overwrite
    // windowed_ with the display's bounds.
    coveredByHand_ = cover;
    if (!cover) {
        SDL_SetWindowSize(window, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        return true;
    }
    SDL_Rect display{};
    // The index is negative on failure, which max() turns into display 0.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) {
        log(LogLevel::Warn, "window: no display to cover: %s", SDL_GetError());
        // The window has not been touched yet, so clearing the flag is enough to be windowed
        // again.
        coveredByHand_ = false;
        return false;
    }
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    SDL_RaiseWindow(window);
    return true;
}

void DesktopKeys::noteWindowed() {
    if (isFullscreen()) return;
    SDL_GetWindowPosition(window_.window(), &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_.window(), &windowed_.width, &windowed_.height);
}

WindowPlace DesktopKeys::place() const {
    // While fullscreen this still holds the last windowed position and size, with only the flag
    // telling the difference.
    WindowPlace place = windowed_;
    place.fullscreen = isFullscreen();
    return place;
}

std::string DesktopKeys::saveScreenshot() {
    namespace fs = std::filesystem;
    // An empty directory turns screenshots off; the empty result also stands for a failed save.
    if (options_.screenshotDir.empty()) return "";
    std::error_code ec;
    fs::create_directories(options_.screenshotDir, ec);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // Fifteen characters and the terminator, well within the 32; year first, so names sort by
    // time.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path path = fs::path(options_.screenshotDir) / ("screenshot-" + std::string(stamp) + ".png");
    // Two in one second get a number each.
    for (int n = 2; fs::exists(path, ec); ++n)
        path =
            fs::path(options_.screenshotDir) / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    if (!Screenshot::save(path.string())) return "";
    log(LogLevel::Info, "screenshot: %s", path.c_str());
    if (options_.onScreenshot) options_.onScreenshot(path.string());
    return path.string();
}

} // namespace platform
