// The texture store and its loader threads. Every request, cached or not, takes a number in the order asked;
// the loaders decode side by side and hand the answers to the main thread by that number, so the callbacks
// arrive in the order they were asked for.
#include "platform/tasks/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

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
        std::uint64_t order = 0;
        // The cancel count when it was asked for: a later cancelPending() drops its answer.
        unsigned asked = 0;
    };
    // A decoded picture waiting for the ones asked before it, so the answers keep the order of the asks.
    struct Done {
        Request request;
        TexturePtr texture;
    };

    // Shared with the callbacks already posted, which may run after a reset.
    struct Store {
        std::mutex mutex;
        std::unordered_map<std::string, TexturePtr> textures;
    };
    std::shared_ptr<Store> store = std::make_shared<Store>();
    std::shared_ptr<std::atomic<unsigned>> cancels = std::make_shared<std::atomic<unsigned>>(0);

    std::mutex loaderMutex;
    std::condition_variable wake;
    std::deque<Request> requests;
    std::map<std::uint64_t, Done> finished;
    std::uint64_t nextOrder = 0;
    std::uint64_t nextToPost = 0;
    std::size_t busy = 0;
    bool stopping = false;
    std::vector<std::thread> loaders;

    ~Impl() {
        std::deque<Request> dropped;
        {
            std::lock_guard<std::mutex> lock(loaderMutex);
            stopping = true;
            dropped.swap(requests);
        }
        wake.notify_all();
        for (std::thread &loader : loaders)
            loader.join();
    }

    // Pictures decode side by side on a few threads; one thread would keep the boot waiting on each big
    // backdrop in turn.
    static unsigned loaderCount() { return std::clamp(std::thread::hardware_concurrency(), 2u, 4u); }

    void push(Request r) {
        {
            std::lock_guard<std::mutex> lock(loaderMutex);
            r.order = nextOrder++;
            requests.push_back(std::move(r));
            if (loaders.size() < std::min<std::size_t>(loaderCount(), requests.size() + busy))
                loaders.emplace_back([this] { run(); });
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
                ++busy;
            }
            TexturePtr tex = request->ready ? request->ready : Texture::load(request->path, request->name);
            std::lock_guard<std::mutex> lock(loaderMutex);
            --busy;
            const std::uint64_t order = request->order;
            finished.emplace(order, Done{std::move(*request), std::move(tex)});
            request.reset();
            // Posting under the lock keeps two loaders from handing their answers over out of turn.
            for (auto it = finished.find(nextToPost); it != finished.end(); it = finished.find(nextToPost)) {
                post(it->second);
                finished.erase(it);
                ++nextToPost;
            }
        }
        // The decoder keeps its error text per thread; these threads are not SDL's own, so free it here.
        SDL_TLSCleanup();
    }

    void post(Done &done) {
        MainQueue::post([store = store, cancels = cancels, asked = done.request.asked, name = done.request.name,
                         tex = std::move(done.texture), cb = std::move(done.request.callback)] {
            TexturePtr shown = tex;
            if (tex) {
                std::lock_guard<std::mutex> lock(store->mutex);
                auto it = store->textures.emplace(name, tex).first;
                shown = it->second; // a texture cached meanwhile wins, so every holder shares one
            }
            if (cb && asked == cancels->load()) cb(shown);
        });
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
    impl_->push(Impl::Request{name, std::move(path), std::move(ready), std::move(callback), BackgroundJob{}, 0,
                              impl_->cancels->load()});
}

void TextureCache::cancelPending() { ++*impl_->cancels; }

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
