// For the tests and benchmarks of the ranking: a private redis-server on a free port of 127.0.0.1 that goes
// away with its owner, and the service itself running in this process on a free port.
#pragma once

#include "RankService.h"

#include <sys/types.h>

#include <csignal>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace rank {

// A program started without a shell, its standard output and error in a file, ended by its own pid.
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const std::vector<std::string> &args, const std::string &logFile);
    ~ChildProcess() { stop(SIGTERM); }
    ChildProcess(ChildProcess &&o) noexcept : pid_(o.pid_), log_(std::move(o.log_)) { o.pid_ = -1; }
    ChildProcess &operator=(ChildProcess &&o) noexcept;
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Gives up ownership: the caller ends it.
    pid_t release() {
        const pid_t p = pid_;
        pid_ = -1;
        return p;
    }
    // Ends it with `signal` and reaps it.
    void stop(int signal);
    // Waits for it to end on its own; its exit status, or -1.
    int finish();
    std::string log() const;
    // Waits (at most 10 s, and not past the program's end) for its log to hold `text` and a line end after
    // it; returns what follows `text` on that line, or "" in vain.
    std::string waitForLine(const std::string &text) const;

  private:
    pid_t pid_ = -1;
    std::string log_;
};

class LocalRedis {
  public:
    // Starts redis-server (from PATH) with no persistence; check ok() afterwards.
    LocalRedis();
    // Starts it with a configuration file, keeping its files in `dataDir` (port and address are ours).
    LocalRedis(const std::string &configFile, const std::string &dataDir);
    // Kills it with SIGKILL and starts it again on the same port and files; false when it did not come back.
    bool killAndRestart();
    ~LocalRedis();
    LocalRedis(const LocalRedis &) = delete;
    LocalRedis &operator=(const LocalRedis &) = delete;
    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::string &error() const { return error_; }

  private:
    bool start(int port);
    std::vector<std::string> extra_;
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
// Whether something listens on this port of 127.0.0.1 now.
bool canConnect(int port);

} // namespace rank
