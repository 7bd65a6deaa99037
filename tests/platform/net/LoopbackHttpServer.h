// A tiny HTTP/1.1 server on 127.0.0.1 for the client tests: it records each request and answers with the
// reply the test set (or, when told to stall, never answers).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net_testing {

struct SeenRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

struct CannedReply {
    int status = 200;
    std::string body = "ok";
    std::vector<std::string> headers; // extra header lines, e.g. "Set-Cookie: sid=abc; Path=/"
};

class LoopbackHttpServer {
  public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    int port() const { return port_; }
    std::string url(const std::string &path) const;
    // Replies are used in order; the last one repeats.
    void reply(std::vector<CannedReply> replies);
    // Accept connections but never answer (for time-outs).
    void stall() { stall_ = true; }
    std::vector<SeenRequest> requests() const;

  private:
    void serve();
    void answer(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stall_{false};
    mutable std::mutex mutex_;
    std::vector<CannedReply> replies_;
    size_t used_ = 0;
    std::vector<SeenRequest> seen_;
    std::vector<int> held_;
    std::thread thread_;
};

} // namespace net_testing
