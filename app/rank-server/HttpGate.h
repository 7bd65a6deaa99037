// The front door of the ranking service: one thread that accepts every connection and reads each request
// whole (head and body) under a deadline and size caps before a worker sees it. A slow or endless client
// then costs one socket and a few KiB, never a worker, and past the connection cap a newcomer is refused at
// once. The HTTP library's own server gives each connection a thread for as long as it trickles and keeps
// headers without bound, so it only parses and answers the complete requests this gate hands it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace rank {

struct GateLimits {
    // Open connections; one more is answered 503 and closed.
    std::size_t maxConnections = 512;
    // From a request's first byte to its last, and for writing its reply.
    std::chrono::milliseconds requestDeadline{5000};
    // A kept-alive connection may wait this long for its next request.
    std::chrono::milliseconds idleTimeout{5000};
    // The request line and headers together, and the header lines among them (over: 431).
    std::size_t maxHeadBytes = 8192;
    std::size_t maxHeaders = 32;
    // A declared body over this is refused (413) before it is read.
    std::size_t maxBodyBytes = 4096;
    // Requests on one connection before it is closed.
    std::size_t maxRequestsPerConnection = 1000;
    int workers = 32;
};

// One complete request as received, and the peer it came from.
struct GateRequest {
    std::string bytes;
    std::string peerAddress;
    int peerPort = 0;
    int fd = -1;
    bool lastOnConnection = false;
};

// Answers one complete request: the reply's bytes, and whether the connection closes after it.
using GateHandler = std::function<std::string(const GateRequest &, bool &close)>;

class HttpGate {
  public:
    HttpGate(GateLimits limits, GateHandler handler);
    ~HttpGate();
    HttpGate(const HttpGate &) = delete;
    HttpGate &operator=(const HttpGate &) = delete;

    // Listens on `address`:`port` (0: a free port); returns the port, or -1.
    int bind(const std::string &address, int port);
    // Serves until stop(); false when it was never bound or failed.
    bool run();
    void stop();
    bool running() const { return running_; }

  private:
    struct Loop;
    GateLimits limits;
    GateHandler handler;
    int listenFd = -1;
    int wakeFd = -1;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping{false};
};

} // namespace rank
