#include "RateLimit.h"

namespace rank {

RateLimit::RateLimit(int perMinute, std::function<std::int64_t()> nowSeconds)
    : perMinute(perMinute), nowSeconds(std::move(nowSeconds)) {}

bool RateLimit::allow(const std::string &key) {
    if (perMinute <= 0) return true;
    const std::int64_t now = nowSeconds() / 60;
    std::lock_guard lock(mutex);
    // A new minute forgets the last one, so the table holds only the keys seen this minute.
    if (now != window) {
        window = now;
        counts.clear();
    }
    return ++counts[key] <= perMinute;
}

} // namespace rank
