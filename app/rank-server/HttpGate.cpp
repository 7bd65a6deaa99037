// One epoll loop owns every socket. A connection is reading (its next request), working (a worker has the
// request) or writing (its reply). Each has a deadline in one ordered set; whoever misses it is closed.
// Workers never touch a socket: they hand the reply back through a queue and wake the loop.
#include "HttpGate.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

namespace rank {

namespace {

using Clock = std::chrono::steady_clock;

const char *statusText(int status) {
    switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Service Unavailable";
    }
}

// A refusal the gate gives by itself, after which the connection closes.
std::string refusal(int status) {
    return "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

bool equalsNoCase(const char *a, std::size_t n, const char *b) {
    if (std::strlen(b) != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// What the head of a request says about its length.
struct Head {
    std::size_t headBytes = 0; // through the blank line
    std::size_t bodyBytes = 0;
    int refuse = 0; // an HTTP status, or 0
};

// Looks at what has arrived: 0 headBytes while the head is incomplete (and still within the caps).
Head readHead(const std::string &in, const GateLimits &limits) {
    Head head;
    const std::size_t end = in.find("\r\n\r\n");
    const std::size_t seen = end == std::string::npos ? in.size() : end + 4;
    std::size_t lines = 0;
    for (std::size_t at = in.find('\n'); at != std::string::npos && at < seen; at = in.find('\n', at + 1))
        ++lines;
    // The request line and the final blank line are not headers.
    if (seen > limits.maxHeadBytes || (lines > 2 && lines - 2 > limits.maxHeaders)) {
        head.refuse = 431;
        return head;
    }
    if (end == std::string::npos) return head;
    head.headBytes = end + 4;
    std::size_t at = in.find("\r\n") + 2;
    while (at < end) {
        std::size_t eol = in.find("\r\n", at);
        const std::size_t colon = in.find(':', at);
        if (colon != std::string::npos && colon < eol) {
            std::size_t v = colon + 1;
            while (v < eol && (in[v] == ' ' || in[v] == '\t'))
                ++v;
            const std::string value = in.substr(v, eol - v);
            if (equalsNoCase(in.data() + at, colon - at, "transfer-encoding")) {
                head.refuse = 411;
                return head;
            }
            if (equalsNoCase(in.data() + at, colon - at, "content-length")) {
                const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
                if (!digits) {
                    head.refuse = 400;
                    return head;
                }
                // Over nine digits is too long whatever the cap.
                head.bodyBytes = value.size() > 9 ? 0 : std::stoul(value);
                if (value.size() > 9 || head.bodyBytes > limits.maxBodyBytes) {
                    head.refuse = 413;
                    return head;
                }
            }
        }
        at = eol + 2;
    }
    return head;
}

void setNoDelay(int fd) {
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

} // namespace

struct HttpGate::Loop {
    enum class Phase { Reading, Working, Writing, Draining };
    struct Conn {
        int fd = -1;
        std::uint64_t id = 0;
        std::string peer;
        int peerPort = 0;
        std::string in, out;
        Phase phase = Phase::Reading;
        bool closeAfterWrite = false;
        std::size_t served = 0;
        std::size_t drained = 0;
        Clock::time_point deadline;
    };
    struct Done {
        std::uint64_t id;
        std::string reply;
        bool close;
    };

    HttpGate &gate;
    int epoll = -1;
    std::unordered_map<std::uint64_t, Conn> conns;
    std::set<std::pair<Clock::time_point, std::uint64_t>> deadlines;
    std::uint64_t nextId = 2; // 0 and 1 mark the listening socket and the wake-up
    std::mutex doneMutex;
    std::deque<Done> done;
    std::unique_ptr<httplib::ThreadPool> workers;

    explicit Loop(HttpGate &gate) : gate(gate) {}

    void watch(Conn &c, std::uint32_t events, int op) {
        epoll_event ev{};
        ev.events = events;
        ev.data.u64 = c.id;
        epoll_ctl(epoll, op, c.fd, &ev);
    }
    void setDeadline(Conn &c, Clock::time_point when) {
        deadlines.erase({c.deadline, c.id});
        c.deadline = when;
        deadlines.insert({when, c.id});
    }
    void close(Conn &c) {
        deadlines.erase({c.deadline, c.id});
        ::close(c.fd);
        conns.erase(c.id);
    }

    void accept() {
        for (;;) {
            sockaddr_in addr{};
            socklen_t len = sizeof addr;
            const int fd = ::accept4(gate.listenFd, reinterpret_cast<sockaddr *>(&addr), &len,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            if (conns.size() >= gate.limits.maxConnections) {
                const std::string busy = refusal(503);
                [[maybe_unused]] ssize_t n = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
                ::close(fd);
                continue;
            }
            setNoDelay(fd);
            Conn &c = conns[nextId];
            c.fd = fd;
            c.id = nextId++;
            char ip[INET_ADDRSTRLEN] = "";
            inet_ntop(AF_INET, &addr.sin_addr, ip, sizeof ip);
            c.peer = ip;
            c.peerPort = ntohs(addr.sin_port);
            setDeadline(c, Clock::now() + gate.limits.idleTimeout);
            watch(c, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
        }
    }

    // Writes what it can; false when the connection is gone.
    bool flush(Conn &c) {
        while (!c.out.empty()) {
            const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Only writability: a peer that half-closed meanwhile would otherwise wake the loop without end.
                watch(c, EPOLLOUT, EPOLL_CTL_MOD);
                return true;
            }
            if (n <= 0) {
                close(c);
                return false;
            }
            c.out.erase(0, static_cast<std::size_t>(n));
        }
        if (c.closeAfterWrite) {
            // Closing with unread bytes would reset the connection and lose the reply on the way: say we are
            // done, then swallow what still comes for a moment.
            ::shutdown(c.fd, SHUT_WR);
            c.phase = Phase::Draining;
            setDeadline(c, Clock::now() + std::min(gate.limits.requestDeadline, std::chrono::milliseconds(1000)));
            watch(c, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
            return false;
        }
        c.phase = Phase::Reading;
        setDeadline(c, Clock::now() + (c.in.empty() ? gate.limits.idleTimeout : gate.limits.requestDeadline));
        watch(c, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
        // A request sent right behind the last one is already here.
        return examine(c);
    }

    void reply(Conn &c, std::string bytes, bool closeAfter) {
        c.phase = Phase::Writing;
        c.out = std::move(bytes);
        c.closeAfterWrite = closeAfter;
        setDeadline(c, Clock::now() + gate.limits.requestDeadline);
        flush(c);
    }

    // Hands a complete request to a worker, refuses a bad one; false when the connection is gone.
    bool examine(Conn &c) {
        if (c.in.empty()) return true;
        const Head head = readHead(c.in, gate.limits);
        if (head.refuse) {
            reply(c, refusal(head.refuse), true);
            return false;
        }
        if (head.headBytes == 0 || c.in.size() < head.headBytes + head.bodyBytes) return true;
        GateRequest request;
        request.bytes = c.in.substr(0, head.headBytes + head.bodyBytes);
        c.in.erase(0, request.bytes.size());
        request.peerAddress = c.peer;
        request.peerPort = c.peerPort;
        request.fd = c.fd;
        request.lastOnConnection = ++c.served >= gate.limits.maxRequestsPerConnection;
        c.phase = Phase::Working;
        // No deadline while a worker has it: the store answers or fails within its own timeout.
        deadlines.erase({c.deadline, c.id});
        c.deadline = Clock::time_point::max();
        watch(c, EPOLLRDHUP, EPOLL_CTL_MOD);
        const std::uint64_t id = c.id;
        workers->enqueue([this, id, request = std::move(request)] {
            bool closeAfter = request.lastOnConnection;
            std::string bytes = gate.handler(request, closeAfter);
            {
                std::lock_guard lock(doneMutex);
                done.push_back({id, std::move(bytes), closeAfter || request.lastOnConnection});
            }
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(gate.wakeFd, &one, sizeof one);
        });
        return true;
    }

    void drain(Conn &c) {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            c.drained += n > 0 ? static_cast<std::size_t>(n) : 0;
            if (n <= 0 || c.drained > 65536) {
                close(c);
                return;
            }
        }
    }

    void readable(Conn &c) {
        // Never more than one request's worth waits in memory.
        const std::size_t cap = gate.limits.maxHeadBytes + gate.limits.maxBodyBytes + 1;
        char buf[4096];
        for (;;) {
            if (c.in.size() >= cap) break;
            const ssize_t n = ::recv(c.fd, buf, std::min(sizeof buf, cap - c.in.size()), 0);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n == 0) {
                // Half-closed: a complete request still gets its answer, then the connection goes.
                if (!examine(c)) return;
                if (c.phase == Phase::Reading) {
                    close(c);
                } else {
                    c.closeAfterWrite = true;
                    watch(c, 0, EPOLL_CTL_MOD);
                }
                return;
            }
            if (n < 0) {
                close(c);
                return;
            }
            // The clock for a whole request starts with its first byte.
            if (c.in.empty()) setDeadline(c, Clock::now() + gate.limits.requestDeadline);
            c.in.append(buf, static_cast<std::size_t>(n));
        }
        examine(c);
    }

    void event(std::uint64_t id, std::uint32_t events) {
        auto it = conns.find(id);
        if (it == conns.end()) return;
        Conn &c = it->second;
        if (c.phase == Phase::Reading && (events & (EPOLLIN | EPOLLERR | EPOLLHUP | EPOLLRDHUP))) {
            readable(c);
        } else if (c.phase == Phase::Draining) {
            drain(c);
        } else if (c.phase == Phase::Writing && (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) {
            flush(c);
        } else if (events & (EPOLLERR | EPOLLHUP)) {
            // The peer went while a worker has its request: the reply has nowhere to go.
            close(c);
        } else if (c.phase == Phase::Working && (events & EPOLLRDHUP)) {
            // Half-closed after sending its request: answer it anyway, then close.
            c.closeAfterWrite = true;
            watch(c, 0, EPOLL_CTL_MOD);
        }
    }

    void finished() {
        std::deque<Done> ready;
        {
            std::lock_guard lock(doneMutex);
            ready.swap(done);
        }
        for (Done &d : ready) {
            auto it = conns.find(d.id);
            if (it == conns.end()) continue;
            reply(it->second, std::move(d.reply), d.close || it->second.closeAfterWrite);
        }
    }

    void expire() {
        const auto now = Clock::now();
        while (!deadlines.empty() && deadlines.begin()->first <= now) {
            auto it = conns.find(deadlines.begin()->second);
            if (it == conns.end()) {
                deadlines.erase(deadlines.begin());
                continue;
            }
            Conn &c = it->second;
            // A request begun and not finished in time hears why; an idle one just goes.
            if (c.phase == Phase::Reading && !c.in.empty()) {
                const std::string late = refusal(408);
                [[maybe_unused]] ssize_t n = ::send(c.fd, late.data(), late.size(), MSG_NOSIGNAL);
            }
            close(c);
        }
    }

    int waitMillis() const {
        if (deadlines.empty()) return 1000;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadlines.begin()->first - Clock::now()).count();
        return static_cast<int>(std::max<long long>(0, std::min<long long>(left + 1, 1000)));
    }

    bool run() {
        epoll = epoll_create1(EPOLL_CLOEXEC);
        if (epoll < 0) return false;
        workers = std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(std::max(1, gate.limits.workers)));
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = 0;
        epoll_ctl(epoll, EPOLL_CTL_ADD, gate.listenFd, &ev);
        ev.data.u64 = 1;
        epoll_ctl(epoll, EPOLL_CTL_ADD, gate.wakeFd, &ev);
        epoll_event events[256];
        while (!gate.stopping) {
            const int n = epoll_wait(epoll, events, 256, waitMillis());
            if (n < 0 && errno != EINTR) break;
            for (int i = 0; i < n; ++i) {
                if (events[i].data.u64 == 0) {
                    accept();
                } else if (events[i].data.u64 == 1) {
                    std::uint64_t count = 0;
                    [[maybe_unused]] ssize_t r = ::read(gate.wakeFd, &count, sizeof count);
                    finished();
                } else {
                    event(events[i].data.u64, events[i].events);
                }
            }
            expire();
        }
        // Let the workers finish what they hold before their connections go.
        workers->shutdown();
        for (auto &entry : conns)
            ::close(entry.second.fd);
        conns.clear();
        ::close(epoll);
        return true;
    }
};

HttpGate::HttpGate(GateLimits limits, GateHandler handler) : limits(limits), handler(std::move(handler)) {
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

HttpGate::~HttpGate() {
    stop();
    if (listenFd >= 0) ::close(listenFd);
    if (wakeFd >= 0) ::close(wakeFd);
}

int HttpGate::bind(const std::string &address, int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) return -1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // SO_REUSEADDR only (a restart finds its port at once); never SO_REUSEPORT, so no second program shares it.
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    listenFd = fd;
    return ntohs(addr.sin_port);
}

bool HttpGate::run() {
    if (listenFd < 0 || wakeFd < 0 || stopping) return false;
    running_ = true;
    Loop loop(*this);
    const bool ok = loop.run();
    running_ = false;
    return ok;
}

void HttpGate::stop() {
    stopping = true;
    const std::uint64_t one = 1;
    if (wakeFd >= 0) [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
}

} // namespace rank
