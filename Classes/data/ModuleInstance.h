// The one instance of a data module: made (and its tables brought up to date by its init()) on the first
// getInstance(), from whichever thread asks first, and deleted again by the module's destroy operation.
#pragma once

#include <mutex>

namespace data {

// `T` declares this class a friend and has a private default constructor and an init().
template <typename T> class ModuleInstance {
  public:
    T *get() {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        if (!instance) {
            // Published before init(), so a module that asks for itself while it starts finds itself.
            instance = new T();
            instance->init();
        }
        return instance;
    }
    void destroy() {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        delete instance;
        instance = nullptr;
    }

  private:
    std::recursive_mutex mutex;
    T *instance = nullptr;
};

} // namespace data
