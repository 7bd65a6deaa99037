// The shared store of decoded pictures by name, so each file is read once. Async loads decode on a few worker
// threads and report on the main thread, in the order they were asked for.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/tasks/Texture.h"

namespace platform {

class TextureCache {
  public:
    using Callback = std::function<void(TexturePtr)>;

    static TextureCache *getInstance();
    // Drops every texture and waits for the loaders to go idle (tests).
    static void reset();

    // Resolves `name` through the search paths and decodes it now; null (and one log line) when it fails.
    TexturePtr addImage(const std::string &name);
    // Decodes on a loader thread; `callback` runs on the main thread with the texture, or with null when the
    // file is missing or undecodable, so a caller waiting for a batch always hears back.
    void addImageAsync(const std::string &name, Callback callback);
    // The callbacks of async loads asked for before this call are not called (the pictures still go into the
    // cache): a reset of the save drops what the old screens were waiting for.
    void cancelPending();
    // Puts a texture made in code (text, generated art) under a name.
    void addTexture(const std::string &name, TexturePtr texture);
    // Null when not cached.
    TexturePtr getTexture(const std::string &name) const;
    bool hasTexture(const std::string &name) const { return getTexture(name) != nullptr; }
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    void removeTexture(const std::string &name);
    void removeAll();
    std::size_t count() const;

    ~TextureCache();

  private:
    TextureCache();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
