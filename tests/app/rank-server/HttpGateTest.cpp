// What hostile connections cost the ranking service on 127.0.0.1: heads over the caps are refused with their
// status, a request that does not arrive whole in time is dropped, past the connection cap a newcomer is
// refused at once, and with many slow and endless clients holding on, honest players are still answered.
#include "LocalServers.h"
#include "RankStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

using rank::LocalService;
using rank::ServiceOptions;

namespace {

using Clock = std::chrono::steady_clock;

// A raw client connection, closed with its owner.
class Raw {
  public:
    explicit Raw(int port) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Raw() {
        if (fd >= 0) ::close(fd);
    }
    Raw(Raw &&o) noexcept : fd(o.fd) { o.fd = -1; }
    Raw(const Raw &) = delete;

    bool send(const std::string &bytes) const {
        return fd >= 0 && ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Whatever the server says until it closes, waiting at most `limit`; `closed` tells whether it did.
    std::string readToClose(std::chrono::milliseconds limit, bool &closed) const {
        std::string out;
        closed = false;
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
            char buf[1024];
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                closed = true;
                break;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    int fd = -1;
};

std::string statusLine(const std::string &reply) { return reply.substr(0, reply.find("\r\n")); }

const std::string kHonestBody = "device=abcdef0123456789";

std::string post(const std::string &extraHeaders, const std::string &body) {
    return "POST /user.php?ac=login HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// An honest login: a device without a name is answered 110107.
bool honestLoginAnswered(int port) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(2, 0);
    http.set_read_timeout(2, 0);
    auto res = http.Post("/user.php?ac=login", kHonestBody, "application/x-www-form-urlencoded");
    return res && res->status == 200 && res->body.find("110107") != std::string::npos;
}

class HttpGateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        store = rank::openSqliteStore((dir.path() / "rank.db").string(), error);
        ASSERT_TRUE(store) << error;
    }
    testing_support::TempDir dir;
    std::unique_ptr<rank::RankStore> store;
};

} // namespace

TEST_F(HttpGateTest, RefusesHeadsAndBodiesOverTheCapsWithTheirStatus) {
    LocalService service(*store);
    ASSERT_TRUE(service.ok());
    std::string manyHeaders, longHeader = "X-Pad: " + std::string(9000, 'a') + "\r\n";
    for (int i = 0; i < 40; ++i)
        manyHeaders += "X-H" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char *what;
        std::string bytes;
        const char *status;
    } cases[] = {
        {"an honest request", post("", kHonestBody), "HTTP/1.1 200 OK"},
        {"more headers than the cap", post(manyHeaders, kHonestBody), "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a head over the byte cap", post(longHeader, kHonestBody), "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a head with no end over the cap", "POST / HTTP/1.1\r\n" + longHeader,
         "HTTP/1.1 431 Request Header Fields Too Large"},
        {"a body over the cap, announced", post("", std::string(5000, 'x')), "HTTP/1.1 413 Payload Too Large"},
        {"an absurd length", "POST / HTTP/1.1\r\nContent-Length: 99999999999999\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
        {"a malformed length", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411 Length Required"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Raw client(service.port());
        ASSERT_TRUE(client.send(c.bytes));
        // Refusals close the connection; the honest one is closed by its Connection: close.
        if (std::string(c.status).find(" 200 ") != std::string::npos) client.send(post("Connection: close\r\n", ""));
        bool closed = false;
        const std::string reply = client.readToClose(std::chrono::seconds(3), closed);
        EXPECT_EQ(statusLine(reply), c.status);
        EXPECT_TRUE(closed);
    }
}

TEST_F(HttpGateTest, DropsARequestThatDoesNotArriveWholeInTime) {
    ServiceOptions options;
    options.limits.requestDeadline = std::chrono::milliseconds(300);
    LocalService service(*store, options);
    ASSERT_TRUE(service.ok());
    // A byte every 50 ms keeps each read short, but the whole request is late.
    Raw trickler(service.port());
    const std::string head = post("", kHonestBody);
    ASSERT_TRUE(trickler.send(head.substr(0, 10)));
    std::string reply;
    bool closed = false;
    const auto give = Clock::now() + std::chrono::seconds(3);
    for (std::size_t at = 10; !closed && Clock::now() < give; ++at) {
        reply += trickler.readToClose(std::chrono::milliseconds(50), closed);
        if (!closed && at < head.size() - 1) trickler.send(head.substr(at, 1));
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 408 Request Timeout");
    EXPECT_TRUE(honestLoginAnswered(service.port()));
}

TEST_F(HttpGateTest, RefusesConnectionsPastTheCapAtOnce) {
    ServiceOptions options;
    options.limits.maxConnections = 4;
    LocalService service(*store, options);
    ASSERT_TRUE(service.ok());
    std::vector<Raw> holders;
    for (int i = 0; i < 4; ++i) {
        holders.emplace_back(service.port());
        ASSERT_TRUE(holders.back().send("POST"));
    }
    Raw late(service.port());
    bool closed = false;
    EXPECT_EQ(statusLine(late.readToClose(std::chrono::seconds(3), closed)), "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(closed);
    // Once one holder goes, there is room again.
    holders.pop_back();
    bool answered = false;
    for (const auto give = Clock::now() + std::chrono::seconds(3); !answered && Clock::now() < give;)
        answered = honestLoginAnswered(service.port());
    EXPECT_TRUE(answered);
}

TEST_F(HttpGateTest, AnswersHonestPlayersWhileSlowAndEndlessClientsHoldOn) {
    LocalService service(*store);
    ASSERT_TRUE(service.ok());
    // 200 clients that send half a head and wait: more than there are workers.
    std::vector<Raw> slow;
    for (int i = 0; i < 200; ++i) {
        slow.emplace_back(service.port());
        ASSERT_TRUE(slow.back().send("POST /user.php?ac=login HTTP/1.1\r\nHost: x\r\n"));
    }
    // 4 clients that send headers without end until the server stops them.
    std::vector<std::size_t> endlessSent(4, 0);
    std::vector<std::thread> endless;
    for (std::size_t i = 0; i < endlessSent.size(); ++i)
        endless.emplace_back([&, i] {
            Raw client(service.port());
            std::string chunk = "POST / HTTP/1.1\r\n";
            for (int k = 0; k < 64; ++k)
                chunk += "X-More: " + std::to_string(k) + "\r\n";
            // Sending stops once the server has closed: a bounded amount got out, whatever was tried.
            while (endlessSent[i] < (64u << 20) && client.send(chunk))
                endlessSent[i] += chunk.size();
        });
    int answered = 0;
    for (int i = 0; i < 20; ++i)
        answered += honestLoginAnswered(service.port());
    for (std::thread &t : endless)
        t.join();
    EXPECT_EQ(answered, 20);
    for (std::size_t sent : endlessSent)
        EXPECT_LT(sent, 32u << 20) << "an endless head was read without end";
}
