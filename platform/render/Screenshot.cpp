// Screenshots through a throw-away software renderer, so they look the same with or without a window.
#include "platform/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/SdlCanvas.h"
#include "platform/scene/Director.h"

namespace platform {

// Renders the Director's current scene into an in-memory surface and can write that surface out as
// a PNG. Saving goes through capturing, which builds a surface, a renderer and a canvas for one
// picture and hands back only the surface.
SDL_Surface *Screenshot::capture(float scale) {
    Director *director = Director::getInstance();
    Size visible = director->getVisibleSize();
    // Rounded to the nearest pixel: 960 at scale 0.5 gives 480, while a side under half a pixel
    // becomes 0 and is refused below.
    int w = static_cast<int>(std::lround(visible.width * scale));
    int h = static_cast<int>(std::lround(visible.height * scale));
    if (w <= 0 || h <= 0) {
        log(LogLevel::Error, "screenshot: the visible area is empty");
        return nullptr;
    }
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log(LogLevel::Error, "screenshot: cannot make a %dx%d picture: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer *renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log(LogLevel::Error, "screenshot: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        // The canvas owns the renderer and destroys it when this block closes, so the renderer is
        // gone before the caller can free the surface it paints into.
        SdlCanvas canvas(renderer);
        canvas.setView(visible);
        canvas.setStats(director->isStatsVisible(), 0);
        director->drawScene(canvas);
    }
    return surface;
}

bool Screenshot::save(const std::string &path, float scale) {
    SDL_Surface *surface = capture(scale);
    if (!surface) return false;
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) log(LogLevel::Error, "screenshot: cannot write %s: %s", path.c_str(), IMG_GetError());
    // Reached whether or not the write succeeded, since capture() leaves the surface to its
    // caller.
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace platform
