// One worker thread per client runs the queued requests in order with one libcurl handle, so connections and
// cookies carry over from request to request. Replies go to the main thread; nothing here logs a body or
// a cookie.
#include "platform/net/http/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"

namespace platform {

// One queued request with what is needed to deliver its reply. The job owns the request body and
// the token, so both last until the job is destroyed, whether it was performed, cleared from the
// queue or turned away.
struct HttpClient::Job {
    HttpRequest request;
    Callback callback;
    // The worker's generation when the request was sent; the reply is delivered only while the two
    // still match.
    unsigned generation = 0;
    BackgroundJob token;
};

struct HttpClient::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::unique_ptr<Job>> queue;
    std::thread thread;
    // Atomic because the transfer callback and the check after a request read it without the
    // mutex. It is never set back, so a stopped worker stays stopped.
    std::atomic<bool> stopping{false};
    // Shared, because reply closures waiting on the main queue hold it too and may run after the
    // worker is gone.
    std::shared_ptr<std::atomic<unsigned>> generation = std::make_shared<std::atomic<unsigned>>(0);
    // Settings, read by the worker under the mutex at the start of each request.
    std::string cookieFile;
    bool cookies = false;
    long connectMs = 5000;
    long totalMs = 15000;

    ~Worker() { stop(); }

    // The flag is set under the mutex so that the worker cannot test its wait condition and then
    // miss the wake-up. The join comes after the lock is released, since the worker needs the
    // mutex to wake and leave. A second call finds nothing to join and does no harm.
    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void run() {
        CURL *curl = curl_easy_init();
        bool cookiesLoaded = false;
        for (;;) {
            std::unique_ptr<Job> job;
            std::string jar;
            bool useCookies;
            long connect, total;
            {
                std::unique_lock lock(mutex);
                // The condition also covers a job queued before the thread got here: the first job
                // is pushed before the thread starts.
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) break;
                job = std::move(queue.front());
                queue.pop_front();
                jar = cookieFile;
                useCookies = cookies;
                connect = connectMs;
                total = totalMs;
            }
            // The mutex is not held during the transfer, so senders and setters do not wait for
            // the network; settings changed meanwhile apply from the next request.
            HttpResponse response = perform(curl, job->request, useCookies, !cookiesLoaded, jar, connect, total);
            if (useCookies) {
                cookiesLoaded = true;
                saveCookies(curl, jar);
            }
            // A reply that ends while stopping is dropped without its callback, but its cookies
            // have been saved by then.
            if (stopping) break;
            auto current = generation;
            MainQueue::post(
                [callback = std::move(job->callback), response = std::move(response), sent = job->generation, current] {
                    if (callback && sent == current->load()) callback(response);
                });
            // The token ends here, after the reply is on the main queue.
        }
        curl_easy_cleanup(curl);
    }

    struct Sink {
        std::string *body;
        std::size_t cap;
        bool overflow = false;
    };

    // Returning less than was offered makes libcurl stop the transfer with a write error.
    static size_t collect(char *data, size_t size, size_t count, void *target) {
        Sink *sink = static_cast<Sink *>(target);
        const size_t n = size * count;
        if (sink->cap && sink->body->size() + n > sink->cap) {
            sink->overflow = true;
            return 0;
        }
        sink->body->append(data, n);
        return n;
    }

    // A non-zero result makes libcurl abort the transfer, so stopping need not wait for the total
    // time-out.
    static int progress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Worker *>(self)->stopping ? 1 : 0;
    }

    HttpResponse perform(CURL *curl, const HttpRequest &request, bool useCookies, bool loadFirst,
                         const std::string &loadFrom, long connect, long total) {
        HttpResponse response;
        if (!curl) {
            response.error = "the HTTP transport could not start";
            return response;
        }
        char errorText[CURL_ERROR_SIZE] = {0};
        // Every option a request uses is set again here; the handle is not reset, so the cookie engine and the
        // connection carry over.
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its time-outs, which would not suit a worker
        // thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connect);
        // The total covers the connect phase too: with the defaults, a connect taking 4 s leaves
        // 11 s for the rest.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, total);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Worker::collect);
        Sink sink{&response.body, request.maxBodyBytes};
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        // Without this libcurl never calls the progress function, and stopping could not interrupt
        // a transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Worker::progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        // The file is read once, by the first request; later ones use the cookies held in memory.
        if (useCookies && loadFirst) curl_easy_setopt(curl, CURLOPT_COOKIEFILE, loadFrom.c_str());
        curl_slist *headers = nullptr;
        if (request.method == "GET") {
            // Switches the handle back from a POST made by an earlier request.
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
        } else {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // libcurl keeps only the pointer, so the body must stay unchanged until the transfer
            // ends. The explicit size on the next line lets it hold zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
            // The service answers at once; waiting for "100 Continue" would only add a round trip.
            headers = curl_slist_append(headers, "Expect:");
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        }
        CURLcode code = curl_easy_perform(curl);
        // The handle outlives this call: it must not keep pointers to the headers or the error text here.
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
        curl_slist_free_all(headers);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        // Tested before the transfer code, because hitting the cap also ends in a write error
        // whose text would hide the real reason.
        if (sink.overflow) {
            response.error = "reply too large";
            response.body.clear();
        } else if (code != CURLE_OK) {
            response.error = errorText[0] ? errorText : curl_easy_strerror(code);
            response.body.clear();
        } else if (status < 200 || status > 299) {
            // Unlike the failures above, this one keeps the body: a 404 page still reaches the
            // callback.
            response.error = "HTTP status " + std::to_string(status);
        } else {
            response.succeeded = true;
        }
        if (!response.succeeded) log(LogLevel::Warn, "http: request failed: %s", response.error.c_str());
        return response;
    }

    // Written to a private temporary file and renamed, so the jar is never readable by others nor half written.
    static void saveCookies(CURL *curl, const std::string &jar) {
        if (jar.empty()) return;
        curl_slist *list = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_COOKIELIST, &list) != CURLE_OK) return;
        std::string text = "# cookies of the ranking service\n";
        for (curl_slist *item = list; item; item = item->next)
            text += std::string(item->data) + "\n";
        curl_slist_free_all(list);
        // In the same folder as the jar, so the rename stays on one file system and replaces the
        // old jar in one step.
        std::string temp = jar + ".tmp";
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            log(LogLevel::Warn, "http: cannot write the cookie file %s", jar.c_str());
            return;
        }
        // The mode given to open counts only for a new file; a leftover temporary file would keep
        // its old one.
        fchmod(fd, 0600);
        // A short write counts as a failure, which leaves the previous jar in place.
        bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        if (!written || std::rename(temp.c_str(), jar.c_str()) != 0) {
            std::remove(temp.c_str());
            log(LogLevel::Warn, "http: cannot write the cookie file %s", jar.c_str());
        }
    }
};

namespace {
std::mutex gSharedMutex;
std::unique_ptr<HttpClient> gShared;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

HttpClient &HttpClient::shared() {
    std::lock_guard lock(gSharedMutex);
    if (!gShared) gShared = std::make_unique<HttpClient>();
    return *gShared;
}

void HttpClient::resetShared() {
    std::unique_ptr<HttpClient> old;
    {
        // Only the pointer moves under the lock; the old client is destroyed after it is released,
        // so joining its worker does not block shared(). References obtained before the reset are
        // no longer valid.
        std::lock_guard lock(gSharedMutex);
        old = std::move(gShared);
    }
}

HttpClient::HttpClient() : worker_(std::make_shared<Worker>()) { initCurlOnce(); }

HttpClient::~HttpClient() { shutdown(); }

// Takes effect with the next request the worker picks up. Once cookies have been loaded, another
// file changes only where they are saved.
void HttpClient::enableCookies(const std::string &file) {
    std::lock_guard lock(worker_->mutex);
    worker_->cookies = true;
    worker_->cookieFile = file.empty() ? Files::join(Files::writableDir(), "cookies.txt") : file;
}

bool HttpClient::cookiesEnabled() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->cookies;
}

void HttpClient::setTimeouts(long connectMs, long totalMs) {
    std::lock_guard lock(worker_->mutex);
    worker_->connectMs = connectMs;
    worker_->totalMs = totalMs;
}

void HttpClient::send(HttpRequest request, Callback callback) {
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    job->callback = std::move(callback);
    job->generation = worker_->generation->load();
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->stopping) return; // the token ends with the job: nothing is left waiting
        worker_->queue.push_back(std::move(job));
        // The thread starts with the first request, under the mutex so that two senders cannot
        // both start it. The plain pointer is enough because the worker joins the thread before it
        // is destroyed.
        if (!worker_->thread.joinable()) worker_->thread = std::thread([w = worker_.get()] { w->run(); });
    }
    worker_->wake.notify_one();
}

void HttpClient::cancelPending() {
    // Also stops replies already on the main queue, which compare generations when they run: a
    // request sent at 3 is dropped once this makes it 4. The transfer in progress still runs to
    // its end.
    ++*worker_->generation;
    std::lock_guard lock(worker_->mutex);
    worker_->queue.clear();
}

void HttpClient::shutdown() { worker_->stop(); }

std::string HttpClient::formEncode(const std::string &text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, unsigned so that the shift gives a valid index: byte 0xC3 becomes "%C3",
    // from 12 and 3.
    for (unsigned char ch : text) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '*' ||
            ch == '-' || ch == '.' || ch == '_') {
            out += static_cast<char>(ch);
        } else if (ch == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

// Each pair ends in "&", the last one too: a = "x y" and b = "1" give "a=x+y&b=1&". An empty map
// gives an empty body.
std::string HttpClient::formBody(const VariantMap &params) {
    std::string body;
    for (const auto &[key, value] : params)
        body += formEncode(key) + "=" + formEncode(value.asString()) + "&";
    return body;
}

} // namespace platform
