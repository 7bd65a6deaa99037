// Decoding pictures into RGBA surfaces.
#include "platform/tasks/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/Log.h"

namespace platform {

namespace {

// The largest picture side the loader accepts.
constexpr png_uint_32 MAX_SIDE = 8192;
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

// Every start decodes the boot's full-screen pictures, so PNG files are read straight into RGBA rows. The
// stream's own checksum is left unchecked: the chunk checksums, still checked, cover the same bytes, and the
// second pass over each picture was a third of its decoding time. Null when the file is no PNG (the caller then
// hands it to the general loader) or is damaged (`damage` says why; a damaged PNG goes nowhere else, since the
// general loader's own PNG reader can spin forever on some damaged chunk sequences).
void pngFailed(png_structp png, png_const_charp message) {
    if (auto *damage = static_cast<std::string *>(png_get_error_ptr(png))) *damage = message ? message : "damaged";
    png_longjmp(png, 1);
}
void pngWarned(png_structp, png_const_charp) {}

SDL_Surface *decodePng(const char *path, std::string &damage) {
    std::FILE *file = std::fopen(path, "rb");
    if (!file) return nullptr;
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        std::fclose(file);
        return nullptr;
    }
    damage = "damaged";
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &damage, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Set after the jump point and read after a jump back to it, hence volatile.
    SDL_Surface *volatile surface = nullptr;
    png_bytep *volatile rows = nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        std::free(rows);
        SDL_FreeSurface(surface);
        png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
        std::fclose(file);
        return nullptr;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, sizeof signature);
    // No picture of the game comes near this; a damaged header must not ask for gigabytes.
    png_set_user_limits(png, MAX_SIDE, MAX_SIDE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // Palette, grey and 16-bit pictures all come out as 8-bit RGBA, transparency chunks included.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected row size");
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                             SDL_PIXELFORMAT_RGBA32);
    rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * height));
    if (!surface || !rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    damage.clear();
    return surface;
}
} // namespace

Texture::Texture(SDL_Surface *surface, std::string name)
    : surface_(surface), width_(surface->w), height_(surface->h), name_(std::move(name)) {}

namespace {

// Pictures that are not plain PNG go to the image library, but only in the raster formats it reads well; its
// vector, layered-image and bitmap readers are not needed by the game (a bitmap header may ask for any size, a
// vector file leaks when damaged).
SDL_Surface *loadOtherFormat(const char *path) {
    SDL_RWops *file = SDL_RWFromFile(path, "rb");
    if (!file) return nullptr;
    if (!IMG_isJPG(file) && !IMG_isWEBP(file)) {
        SDL_RWclose(file);
        IMG_SetError("not a PNG, JPEG or WebP picture");
        return nullptr;
    }
    return IMG_Load_RW(file, 1);
}

} // namespace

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
    std::string damage;
    SDL_Surface *surface = path.empty() ? nullptr : decodePng(path.c_str(), damage);
    if (!surface && !damage.empty()) {
        log(LogLevel::Warn, "texture: cannot load \"%s\": damaged PNG (%s)", name.c_str(), damage.c_str());
        return nullptr;
    }
    if (!surface && !path.empty()) surface = loadOtherFormat(path.c_str());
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
