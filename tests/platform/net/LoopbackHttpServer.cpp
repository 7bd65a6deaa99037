// The test server's accept loop: one connection at a time, one request per connection.
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace net_testing {

// Serves canned HTTP replies from one worker thread, which the constructor starts and the
// destructor joins. The listening socket and port_ are set before the thread starts, so serve()
// and url() find them ready. serve() accepts a connection and passes it to answer(), which reads
// one request, stores it in seen_ and sends the entry of replies_ that used_ points to. The test's
// thread meets the worker at seen_, replies_ and used_, which mutex_ guards; held_ has no lock,
// because the destructor touches it only after the join.
LoopbackHttpServer::LoopbackHttpServer() : replies_{CannedReply{}} {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    listen(listenFd_, 8);
    socklen_t len = sizeof addr;
    // sin_port stayed zero, so bind picked a free port; getsockname reads it back in network byte
    // order.
    getsockname(listenFd_, reinterpret_cast<sockaddr *>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    shutdown(listenFd_, SHUT_RDWR); // wakes the blocked accept
    thread_.join();
    close(listenFd_);
    for (int fd : held_)
        close(fd);
}

std::string LoopbackHttpServer::url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::reply(std::vector<CannedReply> replies) {
    std::lock_guard lock(mutex_);
    replies_ = std::move(replies);
    used_ = 0;
}

std::vector<SeenRequest> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void LoopbackHttpServer::serve() {
    for (;;) {
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) return;
        if (stall_) {
            // The socket stays open and unread, so the client connects and then waits until the
            // destructor closes it.
            held_.push_back(fd);
            continue;
        }
        answer(fd);
        close(fd);
    }
}

void LoopbackHttpServer::answer(int fd) {
    std::string data;
    char chunk[4096];
    size_t headerEnd;
    // A request can arrive in pieces, so reading goes on until the blank line after the headers;
    // bytes beyond it start the body.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        data.append(chunk, static_cast<size_t>(n));
    }
    SeenRequest request;
    std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    request.method = first.substr(0, first.find(' '));
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the two characters from index
    // 4.
    request.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
    for (size_t at = lineEnd + 2; lineEnd != std::string::npos && at < head.size();) {
        size_t next = head.find("\r\n", at);
        std::string line = head.substr(at, next == std::string::npos ? std::string::npos : next - at);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        if (next == std::string::npos) break;
        at = next + 2;
    }
    size_t length = request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < length) {
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        request.body.append(chunk, static_cast<size_t>(n));
    }
    CannedReply canned;
    {
        std::lock_guard lock(mutex_);
        seen_.push_back(request);
        // With two replies, used_ of 0, 1, 2, 3 picks index 0, 1, 1, 1. The list needs at least
        // one entry; the constructor puts in a default one.
        canned = replies_[std::min(used_, replies_.size() - 1)];
        ++used_;
    }
    std::string out = "HTTP/1.1 " + std::to_string(canned.status) +
                      " X\r\nContent-Length: " + std::to_string(canned.body.size()) + "\r\nConnection: close\r\n";
    for (const std::string &h : canned.headers)
        out += h + "\r\n";
    out += "\r\n" + canned.body;
    send(fd, out.data(), out.size(), MSG_NOSIGNAL);
}

} // namespace net_testing
