// The ranking service's HTTP side: the four form-post paths the game speaks, their checks, the session
// cookie and the JSON replies, over a store (SQLite or Redis) that does the rest.
#pragma once

#include "HttpGate.h"
#include "RankStore.h"
#include "RateLimit.h"

#include <functional>
#include <memory>
#include <string>


namespace httplib {
struct Request;
}

namespace rank {

// A registered name: 1 to 12 characters after no trimming (the game trims), each a Chinese character
// (U+3400-U+4DBF, U+4E00-U+9FFF), an ASCII letter or digit, or "_"; valid UTF-8.
bool validName(const std::string &name);
// A device id: 8 to 64 of [0-9A-Za-z_-].
bool validDevice(const std::string &device);
// A reported exploration value: decimal digits only, 0 to 2147483647.
bool parseValue(const std::string &text, std::int64_t &value);

// The most areas the game can report: every cell of its stages (Resources/sql/stage.csv, width by height)
// cleared once, as clearing turns a field into a kind that cannot be cleared again. A test recounts it.
constexpr std::int64_t MAX_EXPLORE_VALUE = 19760;

struct ServiceOptions {
    // Rows in the ranking list.
    int listLimit = 100;
    // A reported value above this is refused (VALUE_TOO_HIGH).
    std::int64_t maxValue = MAX_EXPLORE_VALUE;
    // Registrations per client address and reports per session, each per minute (0: no limit).
    int registrationsPerMinute = 10;
    int reportsPerMinute = 30;
    // Behind our own proxy every peer is the proxy: the client's address is then its X-Real-IP header.
    bool behindProxy = false;
    // Seconds of the clock the limits count in (tests inject one).
    std::function<std::int64_t()> nowSeconds;
    // What one connection and one request may cost.
    GateLimits limits;
};

class RankService {
  public:
    RankService(RankStore &store, ServiceOptions options = {});
    ~RankService();
    RankService(const RankService &) = delete;
    RankService &operator=(const RankService &) = delete;

    // Binds `address`:`port` (0 picks a free port); returns the port, or -1.
    int bind(const std::string &address, int port);
    // Serves until stop(); false when it could not.
    bool run();
    void stop();
    bool running() const;
    // Receives one line per request: method, path and result code; never a body, a device id or a cookie.
    void setAccessLog(std::function<void(const std::string &)> log) { accessLog = std::move(log); }

  private:
    class Router;
    void routes();
    std::string clientAddress(const httplib::Request &req) const;
    std::unique_ptr<Router> router;
    std::unique_ptr<HttpGate> gate;
    RankStore &store;
    ServiceOptions options;
    std::function<void(const std::string &)> accessLog;
    RateLimit registrations, reports;
};

} // namespace rank
