// The texture store and its loader thread. Requests go through one thread in order, cached or not, so the
// callbacks arrive on the main thread in the order they were asked for.
#include "platform/tasks/TextureCache.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include <SDL_thread.h>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"

namespace platform {

namespace {
std::mutex &instanceMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<TextureCache> &instance() {
    static std::unique_ptr<TextureCache> c;
    return c;
}
} // namespace

struct TextureCache::Impl {
    struct Request {
        std::string name;
        std::string path;
        TexturePtr ready;
        Callback callback;
        BackgroundJob token;
    };

    // Shared with the callbacks already posted, which may run after a reset.
    struct Store {
        std::mutex mutex;
        std::unordered_map<std::string, TexturePtr> textures;
    };
    std::shared_ptr<Store> store = std::make_shared<Store>();

    std::mutex loaderMutex;
    std::condition_variable wake;
    std::deque<Request> requests;
    bool stopping = false;
    std::thread loader;

    ~Impl() {
        std::deque<Request> dropped;
        {
            std::lock_guard<std::mutex> lock(loaderMutex);
            stopping = true;
            dropped.swap(requests);
        }
        wake.notify_all();
        if (loader.joinable()) loader.join();
    }

    void push(Request r) {
        {
            std::lock_guard<std::mutex> lock(loaderMutex);
            requests.push_back(std::move(r));
            if (!loader.joinable()) loader = std::thread([this] { run(); });
        }
        wake.notify_one();
    }

    void run() {
        for (;;) {
            std::optional<Request> request;
            {
                std::unique_lock<std::mutex> lock(loaderMutex);
                wake.wait(lock, [this] { return stopping || !requests.empty(); });
                if (stopping) break;
                request.emplace(std::move(requests.front()));
                requests.pop_front();
            }
            Request &r = *request;
            TexturePtr tex = r.ready ? r.ready : Texture::load(r.path, r.name);
            MainQueue::post([store = store, name = r.name, tex, cb = std::move(r.callback)] {
                TexturePtr shown = tex;
                if (tex) {
                    std::lock_guard<std::mutex> lock(store->mutex);
                    auto it = store->textures.emplace(name, tex).first;
                    shown = it->second; // a texture cached meanwhile wins, so every holder shares one
                }
                if (cb) cb(shown);
            });
            request.reset();
        }
        // The decoder keeps its error text per thread; this thread is not one of SDL's own, so free it here.
        SDL_TLSCleanup();
    }

    void add(const std::string &name, TexturePtr tex) {
        std::lock_guard<std::mutex> lock(store->mutex);
        store->textures[name] = std::move(tex);
    }
};

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {}
TextureCache::~TextureCache() = default;

TextureCache *TextureCache::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto &c = instance();
    if (!c) c.reset(new TextureCache());
    return c.get();
}

void TextureCache::reset() {
    std::unique_ptr<TextureCache> old;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        old = std::move(instance());
    }
    old.reset();
}

TexturePtr TextureCache::addImage(const std::string &name) {
    if (TexturePtr t = getTexture(name)) return t;
    TexturePtr t = Texture::load(Files::fullPath(name), name);
    if (t) impl_->add(name, t);
    return t;
}

void TextureCache::addImageAsync(const std::string &name, Callback callback) {
    TexturePtr ready = getTexture(name);
    std::string path = ready ? std::string() : Files::fullPath(name);
    impl_->push(Impl::Request{name, std::move(path), std::move(ready), std::move(callback), BackgroundJob{}});
}

void TextureCache::addTexture(const std::string &name, TexturePtr texture) {
    if (texture) impl_->add(name, std::move(texture));
}

TexturePtr TextureCache::getTexture(const std::string &name) const {
    std::lock_guard<std::mutex> lock(impl_->store->mutex);
    auto it = impl_->store->textures.find(name);
    return it == impl_->store->textures.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    std::lock_guard<std::mutex> lock(impl_->store->mutex);
    for (auto it = impl_->store->textures.begin(); it != impl_->store->textures.end();) {
        if (it->second.use_count() == 1)
            it = impl_->store->textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTexture(const std::string &name) {
    std::lock_guard<std::mutex> lock(impl_->store->mutex);
    impl_->store->textures.erase(name);
}

void TextureCache::removeAll() {
    std::lock_guard<std::mutex> lock(impl_->store->mutex);
    impl_->store->textures.clear();
}

std::size_t TextureCache::count() const {
    std::lock_guard<std::mutex> lock(impl_->store->mutex);
    return impl_->store->textures.size();
}

} // namespace platform
