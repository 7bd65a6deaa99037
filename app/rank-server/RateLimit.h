// How many times one key (a client address, a session) may do something per minute. The minute is a fixed
// window of the injected clock: cheap, and at worst twice the allowance across a window's edge. The counts are
// the shared ones when a counter is given (every service on one Redis), else this process's own.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rank {

class RateLimit {
  public:
    // Counts one more use of a key in a minute and returns the count; -1 when it cannot.
    using SharedCounter = std::function<std::int64_t(const std::string &key, std::int64_t minute)>;
    // `perMinute` 0 allows everything.
    RateLimit(int perMinute, std::function<std::int64_t()> nowSeconds, SharedCounter shared = {});
    // Counts one more for `key`; false when it is over the allowance of this minute.
    bool allow(const std::string &key);

  private:
    int perMinute;
    std::function<std::int64_t()> nowSeconds;
    SharedCounter shared;
    std::mutex mutex;
    std::int64_t window = -1;
    std::unordered_map<std::string, int> counts;
};

} // namespace rank
