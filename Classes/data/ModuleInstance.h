// The one instance of a data module: made (and its tables brought up to date by its init()) on the first
// getInstance(), from whichever thread asks first, and deleted again by the module's destroy operation.
#pragma once

#include <atomic>
#include <mutex>

namespace data {

// `T` declares this class a friend and has a private default constructor and an init().
template <typename T> class ModuleInstance {
  public:
    T *get() {
        // Once made, the module is handed out without the lock, so a thread inside a save transaction never
        // waits here for a thread that is itself waiting for the save.
        if (T *made = ready.load(std::memory_order_acquire)) return made;
        std::lock_guard<std::recursive_mutex> guard(mutex);
        if (!instance) {
            // Published before init(), so a module that asks for itself while it starts finds itself.
            instance = new T();
            instance->init();
            ready.store(instance, std::memory_order_release);
        }
        return instance;
    }
    void destroy() {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        ready.store(nullptr, std::memory_order_release);
        delete instance;
        instance = nullptr;
    }

  private:
    std::recursive_mutex mutex;
    T *instance = nullptr;
    std::atomic<T *> ready{nullptr};
};

} // namespace data
