// The developer console: a line-based text service on a TCP port. Each line names a registered command;
// the command runs on the main thread and its answer goes back to the client that sent the line.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class Console {
  public:
    // Runs a job on the main thread later (the main-thread queue in the game; tests may run it their way).
    using Poster = std::function<void(std::function<void()>)>;
    // Gets the rest of the line after the command name; returns the answer ("" = none).
    using Handler = std::function<std::string(const std::string &args)>;

    static constexpr int kDefaultPort = 5678;
    static constexpr size_t kMaxLine = 4096;
    static constexpr size_t kMaxClients = 8;
    // Answers waiting for a client that does not read: past this the client is dropped.
    static constexpr size_t kMaxPendingOutput = 64 * 1024;
    // A client that neither sends nor takes anything for this long is closed, so idle terminals cannot hold
    // every place.
    static constexpr std::chrono::seconds kIdleTimeout{300};

    using TimePoint = std::chrono::steady_clock::time_point;
    using Now = std::function<TimePoint()>;

    // Commands of the shared console run through the main-thread queue.
    static Console &shared();

    explicit Console(Poster post);
    ~Console();
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;

    // Registers (or replaces) a command; "help" is built in and lists them.
    void addCommand(const std::string &name, const std::string &help, Handler handler);
    void removeCommand(const std::string &name);

    // Listens on host:port (127.0.0.1 unless told otherwise; port 0 picks a free port).
    // False, with one log line, when the port cannot be taken or the console already runs.
    bool start(int port = kDefaultPort, const std::string &host = "127.0.0.1");
    // Closes every connection and joins the console thread; answers still on their way are dropped.
    void stop();
    bool running() const;
    // The port actually bound (useful after start(0)); 0 when not running.
    int port() const;

    // Another clock and idle time-out (tests); takes effect at the next start().
    void setIdleClock(Now now, std::chrono::milliseconds timeout);
    // Clients connected now.
    size_t clientCount() const;
    // Makes the console thread look at its clients' idle times now (after a test has moved its clock).
    void checkIdle();

    // Runs one line at once on the calling thread and returns its answer (the main thread, or tests).
    std::string execute(const std::string &line);

  private:
    struct Command {
        std::string help;
        Handler handler;
    };
    struct Service;

    Poster post_;
    Now now_ = [] { return std::chrono::steady_clock::now(); };
    std::chrono::milliseconds idleTimeout_ = kIdleTimeout;
    mutable std::mutex commandsMutex_;
    std::map<std::string, Command> commands_;
    std::shared_ptr<Service> service_;
    std::thread thread_;
};

} // namespace platform
