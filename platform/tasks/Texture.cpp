// Decoding pictures into RGBA surfaces.
#include "platform/tasks/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>

#include "platform/base/Log.h"

namespace platform {

namespace {
// Opaque pictures (the full-screen backdrops) decode as packed RGB; widening them by hand is several times
// quicker than the general converter, which the boot would otherwise pay on every start.
SDL_Surface *widenRgb(SDL_Surface *rgb) {
    SDL_Surface *out = SDL_CreateRGBSurfaceWithFormat(0, rgb->w, rgb->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    for (int y = 0; y < rgb->h; ++y) {
        const Uint8 *from = static_cast<const Uint8 *>(rgb->pixels) + static_cast<std::ptrdiff_t>(y) * rgb->pitch;
        Uint8 *to = static_cast<Uint8 *>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < rgb->w; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
    return out;
}
} // namespace

Texture::Texture(SDL_Surface *surface, std::string name)
    : surface_(surface), width_(surface->w), height_(surface->h), name_(std::move(name)) {}

Texture::~Texture() {
    backend_.reset();
    SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface *surface, const std::string &name) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface *converted = surface->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(surface)
                                     ? widenRgb(surface)
                                     : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            log(LogLevel::Warn, "texture: cannot convert \"%s\" to RGBA: %s", name.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    return std::shared_ptr<Texture>(new Texture(surface, name));
}

std::shared_ptr<Texture> Texture::load(const std::string &path, const std::string &name) {
    SDL_Surface *surface = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!surface) {
        log(LogLevel::Warn, "texture: cannot load \"%s\"%s%s", name.c_str(), path.empty() ? " (file not found)" : ": ",
            path.empty() ? "" : IMG_GetError());
        return nullptr;
    }
    return fromSurface(surface, name);
}

std::shared_ptr<Texture> Texture::solid(int width, int height, unsigned rgba, const std::string &name) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    Uint32 pixel =
        SDL_MapRGBA(surface->format, (rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
    SDL_FillRect(surface, nullptr, pixel);
    return fromSurface(surface, name);
}

std::shared_ptr<void> Texture::backendHandle(int rendererId) const {
    return rendererId == backendId_ ? backend_ : nullptr;
}

void Texture::setBackendHandle(int rendererId, std::shared_ptr<void> handle) {
    backendId_ = rendererId;
    backend_ = std::move(handle);
}

} // namespace platform
