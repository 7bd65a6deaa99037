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
#include <fstream>
#include <sstream>
#include <vector>

// Runs helper programs as direct children and the ranking service on a thread of this process,
// each tied to the lifetime of an owning object. LocalRedis asks for a free loopback port, starts
// redis-server through a temporary ChildProcess, polls until the port accepts a connection, then
// takes over the pid. A pid field above zero means a child still to be ended and reaped, so code
// that reaps or hands over a child clears it. LocalService binds before its thread starts, and
// stops the service before joining.
extern char **environ;

namespace rank {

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

int freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The port stays zero here, which asks the kernel to choose a free one; getsockname then reads
    // back the choice.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    // Closing gives the port up again, so the number is only a hint until the real server binds
    // it.
    close(fd);
    return port;
}

ChildProcess::ChildProcess(const std::vector<std::string> &args, const std::string &logFile) : log_(logFile) {
    // argv needs writable char pointers, so they point into this copy, which must not change until
    // the spawn call has returned.
    std::vector<std::string> copy = args;
    std::vector<char *> argv;
    for (std::string &a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Descriptor 1 is opened on the log and then duplicated to 2, in that order, so both streams
    // share one file. O_APPEND keeps what an existing log already holds.
    posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    if (posix_spawnp(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
}

ChildProcess &ChildProcess::operator=(ChildProcess &&o) noexcept {
    if (this != &o) {
        // The child held so far is ended and reaped before its pid is overwritten, or nobody could
        // reap it. The self-assignment check keeps an object from ending its own child.
        stop(SIGTERM);
        pid_ = o.pid_;
        log_ = std::move(o.log_);
        o.pid_ = -1;
    }
    return *this;
}

void ChildProcess::stop(int signal) {
    // The guard matters beyond the empty case: kill with 0 or -1 would signal a whole process
    // group or every process we may signal.
    if (pid_ <= 0) return;
    kill(pid_, signal);
    // Blocks until the child has really ended, so a signal that it ignores would hang the caller
    // here.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int ChildProcess::finish() {
    if (pid_ <= 0) return -1;
    int status = 0;
    const bool reaped = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    // A child ended by a signal has no exit status and gives -1, as does a failed wait.
    return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ChildProcess::log() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ChildProcess::waitForLine(const std::string &text) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        const std::string all = log();
        const std::size_t at = all.find(text);
        // A match counts only once its line is complete, so a half-written line is read again next
        // round. For "port=" and the log line "port=6379", the result is "6379".
        const std::size_t end = at == std::string::npos ? at : all.find('\n', at);
        if (end != std::string::npos) return all.substr(at + text.size(), end - at - text.size());
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        usleep(5000);
    }
    return "";
}

LocalRedis::LocalRedis() : extra_{"--save", "", "--appendonly", "no", "--dir", "/tmp"} {
    // Another program may take the port between our look and redis' bind: try a few.
    for (int attempt = 0; attempt < 5 && port_ <= 0; ++attempt)
        start(freeLoopbackPort());
}

LocalRedis::LocalRedis(const std::string &configFile, const std::string &dataDir)
    : extra_{"--dir", dataDir, "--supervised", "no"} {
    extra_.insert(extra_.begin(), configFile);
    for (int attempt = 0; attempt < 5 && port_ <= 0; ++attempt)
        start(freeLoopbackPort());
}

bool LocalRedis::killAndRestart() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    // Waiting for the killed process makes sure its listening socket is gone before the same port
    // is bound again.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    const int port = port_;
    // Cleared so that ok() is false if the single restart attempt fails.
    port_ = 0;
    return start(port);
}

bool LocalRedis::start(int port) {
    if (port <= 0) return false;
    // A configuration file comes first; the flags after it win over what it says.
    std::vector<std::string> args = {"redis-server"};
    // The first extra argument is a configuration file unless it begins with "--"; it must then
    // stand directly after the program name.
    const bool withConfig = !extra_.empty() && extra_[0].rfind("--", 0) != 0;
    if (withConfig) args.push_back(extra_[0]);
    // Not daemonizing keeps the server our direct child, so the pid we signal and wait for is the
    // server's own.
    for (const char *flag : {"--port", "", "--bind", "127.0.0.1", "--daemonize", "no", "--loglevel", "warning"})
        args.push_back(*flag ? flag : std::to_string(port));
    args.insert(args.end(), extra_.begin() + (withConfig ? 1 : 0), extra_.end());
    ChildProcess redis(args, "/dev/null");
    if (!redis.started()) {
        error_ = "cannot start redis-server (is it installed? scripts/setup installs it)";
        return false;
    }
    // Up within a few seconds (a restart reads its files first), or it failed (most likely the port was taken).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (canConnect(port)) {
            // Ownership moves to this object; otherwise the local ChildProcess would end the
            // server on return.
            pid_ = redis.release();
            port_ = port;
            return true;
        }
        if (waitpid(redis.pid(), nullptr, WNOHANG) == redis.pid()) {
            // The child is already reaped, so its pid is dropped before the destructor could
            // signal a number the system may have reused.
            redis.release();
            break;
        }
        usleep(5000);
    }
    // After a timeout the local ChildProcess still owns the server, and its destructor ends it on
    // return.
    error_ = "redis-server did not start";
    return false;
}

LocalRedis::~LocalRedis() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

LocalService::LocalService(RankStore &store, ServiceOptions options)
    : service_(std::make_unique<RankService>(store, options)) {
    // A failed bind leaves -1 here, so no thread starts and ok() is false.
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
    // The thread uses service_, so it must finish before the members are destroyed; destroying a
    // joinable std::thread would also terminate the program.
    if (thread_.joinable()) thread_.join();
}

} // namespace rank
