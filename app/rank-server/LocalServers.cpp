// redis-server is started with posix_spawn (no shell), waited for by connecting in a bounded loop, and ended
// by its own pid.
#include "LocalServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

extern char **environ;

namespace rank {

namespace {

bool canConnect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

} // namespace

int freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

LocalRedis::LocalRedis() {
    // Another program may take the port between our look and redis' bind: try a few.
    for (int attempt = 0; attempt < 5 && port_ <= 0; ++attempt) {
        const int port = freeLoopbackPort();
        if (port <= 0) continue;
        const std::string portText = std::to_string(port);
        std::vector<std::string> args = {"redis-server", "--port",     portText,       "--bind", "127.0.0.1",
                                         "--save",       "",           "--appendonly", "no",     "--daemonize",
                                         "no",           "--loglevel", "warning",      "--dir",  "/tmp"};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawnp(&pid, "redis-server", &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (rc != 0) {
            error_ = "cannot start redis-server (is it installed? scripts/setup installs it)";
            return;
        }
        // Up within a few seconds, or it failed (most likely the port was taken).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool up = false;
        while (std::chrono::steady_clock::now() < deadline) {
            if (canConnect(port)) {
                up = true;
                break;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            usleep(5000);
        }
        if (up) {
            pid_ = pid;
            port_ = port;
            return;
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        error_ = "redis-server did not start";
    }
}

LocalRedis::~LocalRedis() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

LocalService::LocalService(RankStore &store, ServiceOptions options)
    : service_(std::make_unique<RankService>(store, options)) {
    port_ = service_->bind("127.0.0.1", 0);
    // Connections made before the accept loop runs wait in the listen queue, so the port is usable at once.
    if (port_ > 0) thread_ = std::thread([this] { service_->run(); });
}

LocalService::~LocalService() {
    // A stop before the accept loop has begun would be lost; the loop begins at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (thread_.joinable() && !service_->running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    service_->stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace rank
