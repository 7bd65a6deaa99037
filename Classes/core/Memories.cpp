// The row memo cache with its one-hour expiry.
#include "Classes/core/Memories.h"

#include "platform/base/Clock.h"

#include <unordered_set>

namespace custom {

using platform::Variant;
using platform::VariantMap;

namespace {

// Holds stamped copies of rows in memory and judges their age at the moment they are read. Each
// cache enters its address in one process-wide set when constructed and leaves it when destroyed,
// which lets a single call empty them all. One lock guards that set and another guards each
// object's own map; where both are needed, the set's lock is taken first.
std::mutex everyCacheMutex;
std::unordered_set<Memories *> &everyCache() {
    // Built inside the first Memories constructor, so it is destroyed after any static Memories
    // object and their destructors can still erase from it.
    static std::unordered_set<Memories *> caches;
    return caches;
}

} // namespace

Memories::Memories() {
    std::lock_guard<std::mutex> guard(everyCacheMutex);
    everyCache().insert(this);
}

Memories::~Memories() {
    std::lock_guard<std::mutex> guard(everyCacheMutex);
    everyCache().erase(this);
}

void Memories::forgetAll() {
    std::lock_guard<std::mutex> guard(everyCacheMutex);
    for (Memories *memories : everyCache()) {
        std::lock_guard<std::mutex> own(memories->memMutex);
        memories->cache.clear();
    }
}

Memories *Memories::getInstance() {
    static Memories instance;
    return &instance;
}

void Memories::setExpire(int seconds) {
    std::lock_guard<std::mutex> guard(memMutex);
    expire = seconds;
}

void Memories::setMem(const std::string &key, const Variant &value) {
    Variant copy = value;
    copy.map()[markUpKey] = Variant(markUp());
    std::lock_guard<std::mutex> guard(memMutex);
    cache[key] = std::move(copy);
}

void Memories::setMem(int key, const Variant &value) { setMem(std::to_string(key), value); }

Variant Memories::getMem(const std::string &key) {
    std::lock_guard<std::mutex> guard(memMutex);
    Variant &entry = cache[key];
    if (entry.isNull()) return Variant();
    const long long now = markUp()["time"].asInt64();
    const long long stored = entry.get(markUpKey).get("time").asInt64();
    // With the default 3600, a row stamped at 1000 is still returned at 4600 and is emptied at
    // 4601.
    if (now - stored > expire) entry = Variant();
    return entry;
}

Variant Memories::getMem(int key) { return getMem(std::to_string(key)); }

void Memories::delMem(const std::string &key) {
    std::lock_guard<std::mutex> guard(memMutex);
    cache.erase(key);
}

void Memories::delMem(int key) { delMem(std::to_string(key)); }

VariantMap Memories::markUp() const {
    VariantMap stamp;
    stamp["time"] = Variant(static_cast<long long>(platform::Clock::now()));
    stamp["from"] = Variant("mem");
    return stamp;
}

} // namespace custom
