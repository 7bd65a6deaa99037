// Decoded picture pixels (RGBA, 8 bits a channel) kept in an SDL surface, plus a slot where a renderer keeps its
// own copy (uploaded lazily by the renderer that draws it).
#pragma once

#include <memory>
#include <string>

struct SDL_Surface;

namespace platform {

class Texture {
  public:
    // Takes ownership of the surface, converting it to RGBA32 if needed; null surface → null texture.
    static std::shared_ptr<Texture> fromSurface(SDL_Surface *surface, const std::string &name);
    // Decodes an image file (full path); null, with one log line naming the file, when it cannot.
    static std::shared_ptr<Texture> load(const std::string &path, const std::string &name);
    // A width × height picture of one colour (0xRRGGBBAA), for generated art and tests.
    static std::shared_ptr<Texture> solid(int width, int height, unsigned rgba, const std::string &name);

    ~Texture();
    Texture(const Texture &) = delete;
    Texture &operator=(const Texture &) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string &name() const { return name_; }
    SDL_Surface *surface() const { return surface_; }

    // The renderer's copy, or null when `rendererId` has none (another renderer's copy is not returned).
    std::shared_ptr<void> backendHandle(int rendererId) const;
    void setBackendHandle(int rendererId, std::shared_ptr<void> handle);
    // Call after changing the pixels so renderers upload them again.
    void invalidateBackendHandle() { backend_.reset(); }

  private:
    Texture(SDL_Surface *surface, std::string name);

    SDL_Surface *surface_;
    int width_;
    int height_;
    std::string name_;
    int backendId_ = -1;
    std::shared_ptr<void> backend_;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace platform
