// How many times one key (a client address, a session) may do something per minute. The minute is a fixed
// window of the injected clock: cheap, and at worst twice the allowance across a window's edge.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rank {

class RateLimit {
  public:
    // `perMinute` 0 allows everything.
    RateLimit(int perMinute, std::function<std::int64_t()> nowSeconds);
    // Counts one more for `key`; false when it is over the allowance of this minute.
    bool allow(const std::string &key);

  private:
    int perMinute;
    std::function<std::int64_t()> nowSeconds;
    std::mutex mutex;
    std::int64_t window = -1;
    std::unordered_map<std::string, int> counts;
};

} // namespace rank
