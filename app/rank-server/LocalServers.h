// For the tests and benchmarks of the ranking: a private redis-server on a free port of 127.0.0.1 that goes
// away with its owner, and the service itself running in this process on a free port.
#pragma once

#include "RankService.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <thread>

namespace rank {

class LocalRedis {
  public:
    // Starts redis-server (from PATH) with no persistence; check ok() afterwards.
    LocalRedis();
    ~LocalRedis();
    LocalRedis(const LocalRedis &) = delete;
    LocalRedis &operator=(const LocalRedis &) = delete;
    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::string &error() const { return error_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string error_;
};

class LocalService {
  public:
    explicit LocalService(RankStore &store, ServiceOptions options = {});
    ~LocalService();
    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    std::string url(const std::string &path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

  private:
    std::unique_ptr<RankService> service_;
    std::thread thread_;
    int port_ = -1;
};

// A port of 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();

} // namespace rank
