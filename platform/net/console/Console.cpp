// The console's network side runs on its own thread with poll(): it accepts clients, cuts their bytes into
// lines, posts each line to the main thread and writes the answers back. Nothing a client sends can block
// the game: lines are capped, a client with many unanswered lines is not read until the answers are out,
// answers a client does not take are capped (the client is dropped past the cap), a client silent for too
// long is closed, and the number of clients is capped. A client that half-closes still gets every answer. A
// client that speaks HTTP (a web page posting to the port) is dropped before any line of it runs.
#include "platform/net/console/Console.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/base/Log.h"
#include "platform/net/console/HttpGuard.h"
#include "platform/tasks/MainQueue.h"

namespace platform {

namespace {
// Serves text commands over TCP from a thread of its own, while the commands run wherever the
// Poster runs its jobs. A line goes from readFrom through handleLine to a posted job, which calls
// execute and hands the answer to deliver. deliver queues it and wakes the network thread through
// a pipe; takeAnswers then moves it to the client's output and writeTo sends it. stop ends the
// loop and joins the thread, and the destructor calls it.
constexpr int kMaxPendingPerClient = 16;
constexpr const char *kSpaces = " \t\r\n\v\f";

std::string trim(const std::string &text) {
    size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
}

// A name echoed back to a terminal: control and non-ASCII bytes shown as "?".
std::string printable(const std::string &text) {
    std::string out;
    for (unsigned char ch : text.substr(0, 64))
        out += (ch >= 0x20 && ch < 0x7f) ? static_cast<char>(ch) : '?';
    return out;
}

// Adds the flag to those already set instead of replacing them.
void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }
} // namespace

struct Console::Service {
    struct Client {
        int fd = -1;
        std::string in;
        std::string out;
        bool discarding = false; // inside a refused over-long line, until its newline
        bool closing = false;    // close once the answers are written
        bool dropped = false;    // took too long to read its answers
        bool heard = false;      // has sent a line with words
        // Lines posted whose answers have not come back yet.
        int pending = 0;
        TimePoint lastActive;
    };
    struct Answer {
        int client;
        std::string text;
    };

    Console *owner = nullptr;
    int listenFd = -1;
    // Pipe with the read end first; a byte written to it ends the poll.
    int wake[2] = {-1, -1};
    int boundPort = 0;
    std::atomic<bool> stopping{false};
    std::mutex answersMutex;
    std::deque<Answer> answers;
    std::map<int, Client> clients;
    std::atomic<size_t> clientCount{0};
    // Clients are known by a running number, not by descriptor, because the system reuses
    // descriptors and a late answer could otherwise reach a stranger.
    int nextClient = 1;
    Now now;
    std::chrono::milliseconds idleTimeout{0};

    ~Service() {
        for (int fd : {listenFd, wake[0], wake[1]})
            if (fd >= 0) close(fd);
    }

    void notify() {
        char byte = 1;
        // A full pipe makes this write fail, which does no harm: the pipe is then readable already
        // and the thread will wake.
        [[maybe_unused]] ssize_t n = write(wake[1], &byte, 1);
    }

    void deliver(int client, std::string text) {
        {
            std::lock_guard lock(answersMutex);
            answers.push_back({client, std::move(text)});
        }
        notify();
    }

    void run(const std::weak_ptr<Service> &self, const Poster &post) {
        while (!stopping) {
            std::vector<pollfd> fds;
            fds.push_back({wake[0], POLLIN, 0});
            fds.push_back({listenFd, POLLIN, 0});
            std::vector<int> ids;
            for (auto &[id, c] : clients) {
                short events = 0;
                // At the cap the client's bytes wait in the kernel until answers bring the number
                // down.
                if (!c.closing && c.pending < kMaxPendingPerClient) events |= POLLIN;
                if (!c.out.empty()) events |= POLLOUT;
                fds.push_back({c.fd, events, 0});
                ids.push_back(id);
            }
            if (poll(fds.data(), fds.size(), pollTimeout()) < 0) {
                if (errno == EINTR) continue;
                log(LogLevel::Error, "console: poll failed: %s", std::strerror(errno));
                break;
            }
            if (stopping) break;
            if (fds[0].revents & POLLIN) takeAnswers();
            if (fds[1].revents & POLLIN) acceptClient();
            // Goes over the ids collected before the poll, so a client accepted just now waits for
            // the next round and erasing from the map is harmless.
            for (size_t i = 0; i < ids.size(); ++i) {
                auto it = clients.find(ids[i]);
                if (it == clients.end()) continue;
                // The first two slots are the wake pipe and the listening socket.
                short revents = fds[i + 2].revents;
                bool alive = true;
                // A client that has stopped sending and then vanished entirely can take no answer.
                if (it->second.closing && (revents & (POLLHUP | POLLERR))) alive = false;
                if (alive && (revents & (POLLIN | POLLHUP | POLLERR)))
                    alive = readFrom(it->first, it->second, self, post);
                if (alive && (revents & POLLOUT)) alive = writeTo(it->second);
                // A closing client leaves only when nothing is queued and no posted line is still
                // unanswered.
                if (alive && it->second.closing && it->second.out.empty() && it->second.pending == 0) alive = false;
                if (it->second.dropped) alive = false;
                if (alive && now() - it->second.lastActive >= idleTimeout) {
                    // Sent directly, because the client is closed right after and its output queue
                    // would not be written again.
                    sayBye(it->second, "console: closed after " + std::to_string(idleTimeout.count() / 1000) +
                                           " s without a word\n");
                    alive = false;
                }
                if (!alive) {
                    close(it->second.fd);
                    clients.erase(it);
                }
            }
            clientCount = clients.size();
        }
        for (auto &[id, c] : clients)
            close(c.fd);
        clients.clear();
    }

    // Until the next client falls idle; -1 (no limit) without clients.
    int pollTimeout() const {
        if (clients.empty()) return -1;
        TimePoint first = TimePoint::max();
        for (const auto &[id, c] : clients)
            first = std::min(first, c.lastActive);
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(first + idleTimeout - now()).count();
        // The cast cuts off fractions, so one millisecond is added to avoid waking just before the
        // limit: 2.4 ms left gives 2, then 3. The lower bound of 0 matters because a negative
        // timeout would wait forever. Waking after at most a minute merely starts another round.
        return static_cast<int>(std::clamp<long long>(left + 1, 0, 60 * 1000));
    }

    static void sayBye(Client &c, const std::string &line) {
        [[maybe_unused]] ssize_t n = send(c.fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    // The limit applies to the total waiting, new text included. The client is only marked here;
    // the loop in run closes it.
    void queueOutput(Client &c, const std::string &text) {
        c.out += text;
        if (c.out.size() > kMaxPendingOutput) {
            log(LogLevel::Warn, "console: a client left %zu bytes of answers unread; dropped", c.out.size());
            c.dropped = true;
            c.out.clear();
        }
    }

    void takeAnswers() {
        char sink[256];
        // The pipe is emptied before the queue is taken. The other way round, an answer added in
        // between could lose its wake-up byte and lie there until something else woke the thread.
        while (read(wake[0], sink, sizeof sink) > 0) {
        }
        std::deque<Answer> ready;
        {
            std::lock_guard lock(answersMutex);
            ready.swap(answers);
        }
        for (Answer &a : ready) {
            auto it = clients.find(a.client);
            if (it == clients.end()) continue; // the client left before its answer was ready
            // Counted down even for an empty answer, or the client would stay at the cap or never
            // finish closing.
            it->second.pending--;
            if (a.text.empty()) continue;
            queueOutput(it->second, a.text.back() == '\n' ? a.text : a.text + "\n");
        }
    }

    void acceptClient() {
        // Takes one connection per round; poll reports any others again at once.
        int fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0) return;
        if (clients.size() >= kMaxClients) {
            const char busy[] = "console busy: too many clients\n";
            // The socket is still blocking at this point, so the flag keeps the refusal from
            // holding up the thread.
            [[maybe_unused]] ssize_t n = send(fd, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            close(fd);
            return;
        }
        setNonBlocking(fd);
        // The kernel's share of a slow reader's answers stays small too.
        int sendBuffer = 32 * 1024;
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        Client c;
        c.fd = fd;
        c.lastActive = now();
        clients[nextClient++] = std::move(c);
    }

    // False when the client is gone.
    bool readFrom(int id, Client &c, const std::weak_ptr<Service> &self, const Poster &post) {
        char buffer[4096];
        ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0) {
            // The client has said all it will (printf 'help\n' | nc -N): the connection stays until every answer
            // is out. Words after the last newline are dropped: a cut-off "item plus 110101 50" must not run.
            c.in.clear();
            c.closing = true;
            return true;
        }
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.lastActive = now();
        c.in.append(buffer, static_cast<size_t>(n));
        // Every line that has come is looked at before any of them runs: a request's body never does.
        if (http_guard::speaksHttp(c.in, c.heard)) {
            log(LogLevel::Warn, "console: a client sent an HTTP request (a web page?); dropped, nothing it sent ran");
            sayBye(c, "console: HTTP requests are refused\n");
            return false;
        }
        size_t start = 0;
        for (size_t nl; (nl = c.in.find('\n', start)) != std::string::npos; start = nl + 1) {
            if (c.discarding) {
                c.discarding = false;
                continue;
            }
            if (nl - start > kMaxLine) {
                refuse(c);
                continue;
            }
            handleLine(id, c, c.in.substr(start, nl - start), self, post);
        }
        c.in.erase(0, start);
        if (c.in.size() > kMaxLine) {
            if (!c.discarding) refuse(c);
            c.discarding = true;
            c.in.clear();
        }
        return true;
    }

    void refuse(Client &c) { queueOutput(c, "line refused: longer than " + std::to_string(kMaxLine) + " bytes\n"); }

    void handleLine(int id, Client &c, std::string line, const std::weak_ptr<Service> &self, const Poster &post) {
        // Also removes the "\r" that clients ending lines with "\r\n" leave behind.
        line = trim(line);
        if (line.empty()) return;
        if (line == "exit" || line == "quit") {
            c.closing = true;
            return;
        }
        // Changed only on the network thread, here and in takeAnswers, so it needs no lock.
        c.pending++;
        // The job holds a weak reference, so one still queued after stop finds no service and does
        // not touch the owner.
        post([self, id, line] {
            auto service = self.lock();
            if (!service || service->stopping) return;
            // The local shared pointer keeps the service and its pipe alive even if the command
            // itself calls stop.
            service->deliver(id, service->owner->execute(line));
        });
    }

    bool writeTo(Client &c) {
        // The time before the bytes leave: the client may act on them at once.
        const TimePoint sentAt = now();
        // Without MSG_NOSIGNAL, writing to a client that has left would raise SIGPIPE and could
        // end the program.
        ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        if (n > 0) c.lastActive = sentAt;
        // Whatever the socket did not take stays queued for the next round.
        c.out.erase(0, static_cast<size_t>(n));
        return true;
    }
};

Console &Console::shared() {
    // The shared console runs its commands as MainQueue jobs; another console can be given a
    // different poster.
    static Console console([](std::function<void()> job) { MainQueue::post(std::move(job)); });
    return console;
}

Console::Console(Poster post) : post_(std::move(post)) {}

Console::~Console() { stop(); }

void Console::addCommand(const std::string &name, const std::string &help, Handler handler) {
    std::lock_guard lock(commandsMutex_);
    // A second command of the same name replaces the first.
    commands_[name] = Command{help, std::move(handler)};
}

void Console::removeCommand(const std::string &name) {
    std::lock_guard lock(commandsMutex_);
    commands_.erase(name);
}

bool Console::start(int port, const std::string &host) {
    if (service_) {
        log(LogLevel::Warn, "console: already listening on port %d", service_->boundPort);
        return false;
    }
    if (!post_) {
        log(LogLevel::Error, "console: no way to reach the main thread, not listening");
        return false;
    }
    auto service = std::make_shared<Service>();
    service->owner = this;
    // Clock and timeout are copied here, so setIdleClock takes effect at the next start, not on a
    // running service.
    service->now = now_;
    service->idleTimeout = idleTimeout_;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // Only a dotted IPv4 address is accepted, not a host name.
    if (port < 0 || port > 65535 || inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        log(LogLevel::Error, "console: cannot listen on %s:%d: not an IPv4 address and port", host.c_str(), port);
        return false;
    }
    service->listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    // Lets a restarted program take the port again while old connections are still winding down.
    setsockopt(service->listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The steps run in this order and stop at the first failure; the Service destructor then
    // closes what was opened.
    if (service->listenFd < 0 || bind(service->listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        listen(service->listenFd, 8) != 0 || pipe2(service->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        log(LogLevel::Error, "console: cannot listen on %s:%d: %s", host.c_str(), port, std::strerror(errno));
        return false;
    }
    setNonBlocking(service->listenFd);
    socklen_t len = sizeof addr;
    // Port 0 lets the system choose, so the real port is read back for port() and the log.
    getsockname(service->listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    service->boundPort = ntohs(addr.sin_port);
    service_ = service;
    std::weak_ptr<Service> weak = service;
    thread_ = std::thread([service, weak, post = post_] { service->run(weak, post); });
    log(LogLevel::Info, "console: listening on %s:%d", host.c_str(), service->boundPort);
    return true;
}

void Console::stop() {
    if (!service_) return;
    service_->stopping = true;
    // The thread may be waiting in poll without a limit, so setting the flag alone would not end
    // it.
    service_->notify();
    if (thread_.joinable()) thread_.join();
    service_.reset();
}

void Console::setIdleClock(Now now, std::chrono::milliseconds timeout) {
    now_ = std::move(now);
    idleTimeout_ = timeout;
}

void Console::checkIdle() {
    // Wakes the thread to look at the clock again, since poll waits in real time and knows nothing
    // of a clock set by setIdleClock.
    if (service_) service_->notify();
}

size_t Console::clientCount() const { return service_ ? service_->clientCount.load() : 0; }

bool Console::running() const { return service_ != nullptr; }

int Console::port() const { return service_ ? service_->boundPort : 0; }

// Splits at the first white space: " item plus 110101 50" gives the name "item" and the arguments
// "plus 110101 50". A blank line gives "".
std::string Console::execute(const std::string &line) {
    std::string text = trim(line);
    size_t split = text.find_first_of(kSpaces);
    std::string name = text.substr(0, split);
    std::string args = split == std::string::npos ? "" : trim(text.substr(split));
    if (name.empty()) return "";
    Handler handler;
    {
        std::lock_guard lock(commandsMutex_);
        // Answered before the lookup, so a registered command called "help" is listed but not run.
        if (name == "help") {
            std::string list = "help: lists the commands\n";
            for (const auto &[n, c] : commands_)
                list += n + ": " + c.help + "\n";
            return list;
        }
        auto it = commands_.find(name);
        if (it == commands_.end()) return "unknown command: " + printable(name) + " (type help)";
        // Copied so that it runs without the lock and may itself add or remove commands.
        handler = it->second.handler;
    }
    return handler ? handler(args) : "";
}

} // namespace platform
