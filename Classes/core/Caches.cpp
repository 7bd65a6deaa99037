// The list-item widget cache: a map of borrowed pointers.
#include "Classes/core/Caches.h"

namespace custom {

// Keeps raw pointers under text keys behind one lock; number keys are turned into text, so 7 and
// "7" share an entry.
Caches::Caches() = default;
Caches::~Caches() = default;

Caches *Caches::getInstance() {
    static Caches instance;
    return &instance;
}

void Caches::setMem(const std::string &key, void *p) {
    std::lock_guard<std::mutex> guard(cacheMutex);
    items[key] = p;
}

void Caches::setMem(int key, void *p) { setMem(std::to_string(key), p); }

void *Caches::getMem(const std::string &key) {
    std::lock_guard<std::mutex> guard(cacheMutex);
    // The lookup can insert a key, so even reading needs the lock.
    return items[key];
}

void *Caches::getMem(int key) { return getMem(std::to_string(key)); }

void Caches::setExpire(int seconds) {
    std::lock_guard<std::mutex> guard(cacheMutex);
    expire = seconds;
}

} // namespace custom
