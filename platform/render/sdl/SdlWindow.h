// The game's window: resizable, with an SDL2 renderer (accelerated where there is one, software otherwise)
// that paints the design area letterboxed into whatever size the window has.
#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"
#include "platform/render/SdlCanvas.h"
#include "platform/render/sdl/WindowPlace.h"

struct SDL_Window;

namespace platform {

class SdlWindow : public RenderBackend {
  public:
    // Needs SDL's video part started. Check ok(): false (and one log line) when no window could be opened.
    SdlWindow(const std::string &title, int width, int height);
    // At a given place (screen coordinates), fullscreen on the desktop's resolution when the place says so.
    SdlWindow(const std::string &title, const WindowPlace &place);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow &) = delete;
    SdlWindow &operator=(const SdlWindow &) = delete;

    bool ok() const { return canvas_ != nullptr; }
    Canvas &canvas() override { return *canvas_; }
    SdlCanvas &sdlCanvas() { return *canvas_; }
    void present() override;
    SDL_Window *window() const { return window_; }
    // A point in window coordinates (mouse events; touch events scaled to the window) in design coordinates.
    Vec2 toDesign(float windowX, float windowY) const;

  private:
    void open(const std::string &title, int x, int y, int width, int height, bool fullscreen);
    SDL_Window *window_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

} // namespace platform
