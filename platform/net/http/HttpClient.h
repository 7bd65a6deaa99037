// The game's HTTP transport: form POSTs to the ranking service, performed one at a time on a worker thread
// with libcurl, replies handed to the main thread through the main-thread queue. Cookies set by the service
// are kept across requests and in a file in the writable folder.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/value/Variant.h"

namespace platform {

struct HttpRequest {
    std::string url;
    std::string method = "POST"; // "POST" or "GET"
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    // A reply body longer than this fails the request ("reply too large") instead of growing without bound;
    // 0 accepts any size.
    std::size_t maxBodyBytes = 0;
};

struct HttpResponse {
    // Transport fine and status 2xx.
    bool succeeded = false;
    // 0 when no reply came (refused, time-out).
    int status = 0;
    std::string body;
    // What went wrong when not succeeded; never holds the body or cookies.
    std::string error;
};

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse &)>;

    static HttpClient &shared();
    // Stops the shared client's worker and forgets its settings (tests, reset of the game).
    static void resetShared();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Keeps cookies across requests and in `file` (default: "cookies.txt" in the writable folder), mode 0600.
    void enableCookies(const std::string &file = "");
    bool cookiesEnabled() const;
    void setTimeouts(long connectMs, long totalMs);

    // Queues the request; `callback` runs on the main thread with the reply. The request counts as a
    // background job from now until its reply is on the main queue.
    void send(HttpRequest request, Callback callback);
    // Replies of requests sent before this call are dropped instead of delivered (reset of the save).
    void cancelPending();
    // Finishes the request in progress, drops the queued ones and joins the worker.
    void shutdown();

    // "key=value&" for every pair in the map's order, keys and values encoded as an HTML form does.
    static std::string formBody(const VariantMap &params);
    // application/x-www-form-urlencoded: letters, digits and "*-._" stay, space becomes "+", the rest "%XX".
    static std::string formEncode(const std::string &text);

  private:
    struct Job;
    struct Worker;
    std::shared_ptr<Worker> worker_;
};

} // namespace platform
