// Opening the window and its renderer.
#include "platform/render/sdl/SdlWindow.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace platform {

SdlWindow::SdlWindow(const std::string &title, int width, int height) {
    open(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, false);
}

SdlWindow::SdlWindow(const std::string &title, const WindowPlace &place) {
    open(title, place.x, place.y, place.width, place.height, place.fullscreen);
}

// Shared by both constructors. Each failure returns with canvas_ still empty, which is what ok()
// tests; callers must check it before using canvas() or toDesign(), as both dereference canvas_.
void SdlWindow::open(const std::string &title, int x, int y, int width, int height, bool fullscreen) {
    window_ = SDL_CreateWindow(title.c_str(), x, y, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        log(LogLevel::Error, "window: cannot open the game window: %s", SDL_GetError());
        return;
    }
    SDL_Renderer *renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // The second try lets the game run where no accelerated driver can be started.
    if (!renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log(LogLevel::Error, "window: no renderer for the game window: %s", SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    log(LogLevel::Info, "window: drawing with the %s renderer", info.name ? info.name : "?");
    canvas_ = std::make_unique<SdlCanvas>(renderer);
}

SdlWindow::~SdlWindow() {
    // The canvas works on a renderer made for this window, so it goes first, while the window
    // still exists.
    canvas_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::present() {
    if (canvas_) SDL_RenderPresent(canvas_->renderer());
}

// Mouse positions are in window units, but the canvas maps from output pixels, and the two differ
// on high-density displays. With a window 500 wide and an output of 1000 pixels, sx is 2, so x =
// 100 becomes pixel 200 before the canvas maps it.
Vec2 SdlWindow::toDesign(float windowX, float windowY) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(canvas_->renderer(), &pw, &ph);
    float sx = ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(ph) / wh : 1.0f;
    return canvas_->toDesign({windowX * sx, windowY * sy});
}

} // namespace platform
