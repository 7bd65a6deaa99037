#include "RateLimit.h"

namespace rank {

RateLimit::RateLimit(int perMinute, std::function<std::int64_t()> nowSeconds, SharedCounter shared)
    : perMinute(perMinute), nowSeconds(std::move(nowSeconds)), shared(std::move(shared)) {}

bool RateLimit::allow(const std::string &key) {
    if (perMinute <= 0) return true;
    const std::int64_t now = nowSeconds() / 60;
    if (shared) {
        const std::int64_t count = shared(key, now);
        // -1: the store keeps no counts, or cannot reach them now; then this process's own count holds.
        if (count >= 0) return count <= perMinute;
    }
    std::lock_guard lock(mutex);
    // A new minute forgets the last one, so the table holds only the keys seen this minute.
    if (now != window) {
        window = now;
        counts.clear();
    }
    return ++counts[key] <= perMinute;
}

} // namespace rank
