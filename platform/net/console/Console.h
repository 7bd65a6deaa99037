// The developer console: a line-based text service on a TCP port. Each line names a registered command;
// the command runs on the main thread and its answer goes back to the client that sent the line.
#pragma once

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

    // Runs one line at once on the calling thread and returns its answer (the main thread, or tests).
    std::string execute(const std::string &line);

  private:
    struct Command {
        std::string help;
        Handler handler;
    };
    struct Service;

    Poster post_;
    mutable std::mutex commandsMutex_;
    std::map<std::string, Command> commands_;
    std::shared_ptr<Service> service_;
    std::thread thread_;
};

} // namespace platform
