// The shipped deployment on 127.0.0.1: a real nginx with deploy/nginx-rank.conf (TLS, a self-signed
// certificate made for the test) in front of two rank-servers on one redis-server started with
// deploy/redis.conf. Players registered through either server are ranked through the other, registrations
// spread over both, an address's allowance holds across both, hostile clients do not stop honest ones, a load
// through nginx loses nothing, and a kill -9 of redis-server loses no acknowledged player.
#include "LocalServers.h"
#include "RankStore.h"

#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using rank::ChildProcess;
using rank::LocalRedis;

namespace {

// A file that cannot be opened gives an empty string instead of an error. For the shipped site,
// start notices this when its first edit is found 0 times.
std::string readFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `text` with every `from` replaced; counts how many there were.
std::string replaced(std::string text, const std::string &from, const std::string &to, int &count) {
    count = 0;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: a to aa turns aba into aabaa with a count of 2.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    return text;
}

int count(const std::string &text, const std::string &needle) {
    int n = 0;
    // Moves on by one character, so overlapping matches count as well: aa is found twice in aaa.
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// The answer to one post: status and result code (-1 without one).
struct Result {
    // Stays 0 when no answer came at all, which tells a broken connection from a refusal with an
    // HTTP status.
    int status = 0;
    int code = -1;
    // 0 when the answer names no rank; the tests expect ranks from 1 up.
    int userRank = 0; // of a list
    std::string cookie;
};

// A template, so that the plain client from direct and the TLS client from throughNginx share the
// same reading of the answer.
template <typename Client> Result post(Client &http, const std::string &path, const std::string &body,
                                       const std::string &cookie = "", httplib::Headers headers = {}) {
    if (!cookie.empty()) headers.emplace("Cookie", cookie);
    Result r;
    auto res = http.Post(("/" + path).c_str(), headers, body, "application/x-www-form-urlencoded");
    if (!res) return r;
    r.status = res->status;
    const std::string set = res->get_header_value("Set-Cookie");
    // Keeps only the name=value part before the first semicolon, which is what a Cookie header
    // sends back. Without a Set-Cookie header the result is empty.
    r.cookie = set.substr(0, set.find(';'));
    const auto at = res->body.find("\"code\":");
    // The 7 and the 11 below are the lengths of the searched keys with quotes and colon, so atoi
    // starts right at the number and stops at the first character that is not a digit.
    if (at != std::string::npos) r.code = std::atoi(res->body.c_str() + at + 7);
    const auto rank = res->body.find("\"userRank\":");
    if (rank != std::string::npos) r.userRank = std::atoi(res->body.c_str() + rank + 11);
    return r;
}

class Deployment : public ::testing::Test {
  protected:
    // The servers and nginx; `registrationsPerMinute` as the rank-servers are started with.
    void start(int registrationsPerMinute) {
        // The order follows the ports: the rank-servers need the address of redis, and the nginx
        // site needs the ports of both servers. A registration limit of 0 means no limit, which
        // the load test relies on for its 100 players from one address.
        const std::string root = dir.path().string();
        std::filesystem::create_directories(root + "/redis");
        redis = std::make_unique<LocalRedis>(std::string(MANOR_SOURCE_DIR) + "/deploy/redis.conf", root + "/redis");
        ASSERT_TRUE(redis->ok()) << redis->error();
        for (int i = 0; i < 2; ++i) {
            // Port 0 lets the system pick a free port. The server prints the one it got, and that
            // is read from its log below.
            servers[i] = ChildProcess({std::string(MANOR_BIN_DIR) + "/rank-server", "--port", "0", "--redis",
                                       redis->hostPort(), "--behind-proxy", "--registrations-per-minute",
                                       std::to_string(registrationsPerMinute)},
                                      root + "/rank" + std::to_string(i) + ".log");
            // atoi makes 0 of a text without a number, so a server that never reported its port
            // fails the check that follows.
            ports[i] = std::atoi(servers[i].waitForLine("listening on 127.0.0.1:").c_str());
            ASSERT_GT(ports[i], 0) << servers[i].log();
        }
        ChildProcess openssl({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", root + "/key.pem",
                              "-out", root + "/cert.pem"},
                             root + "/openssl.log");
        ASSERT_EQ(0, openssl.finish()) << readFile(root + "/openssl.log");
        // The shipped site with this test's ports and certificate: each value it names is there exactly once.
        tlsPort = rank::freeLoopbackPort();
        std::string site = readFile(std::string(MANOR_SOURCE_DIR) + "/deploy/nginx-rank.conf");
        // The IPv6 listener is dropped and port 443 gives way to a loopback port, so the test
        // needs no root rights and is not reachable from other machines.
        const std::pair<std::string, std::string> edits[] = {
            {"server 127.0.0.1:18361", "server 127.0.0.1:" + std::to_string(ports[0])},
            {"server 127.0.0.1:18362", "server 127.0.0.1:" + std::to_string(ports[1])},
            {"listen 443 ssl http2;", "listen 127.0.0.1:" + std::to_string(tlsPort) + " ssl;"},
            {"listen [::]:443 ssl http2;", ""},
            {"/etc/ssl/rank/fullchain.pem", root + "/cert.pem"},
            {"/etc/ssl/rank/privkey.pem", root + "/key.pem"},
        };
        for (const auto &[from, to] : edits) {
            int n = 0;
            site = replaced(site, from, to, n);
            // Stops when the shipped file is reworded. A missed edit would leave nginx with a port
            // or certificate path that is not this test's.
            ASSERT_EQ(1, n) << from;
        }
        // The unnamed stream is closed at the end of the statement, so the file is complete on
        // disk before nginx reads it; the same holds for nginx.conf.
        std::ofstream(root + "/site.conf") << site;
        // With daemon off nginx stays the very process that ChildProcess started instead of
        // detaching from it. The pid file, logs and temporary paths all lie in the test's
        // directory, so nothing is written to the system's own.
        std::ofstream(root + "/nginx.conf")
            << "daemon off;\nworker_processes 1;\npid " << root << "/nginx.pid;\nerror_log " << root
            << "/nginx.log warn;\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n"
            << "  client_body_temp_path " << root << "/tmp;\n  proxy_temp_path " << root << "/tmp;\n"
            << "  fastcgi_temp_path " << root << "/tmp;\n  uwsgi_temp_path " << root << "/tmp;\n"
            << "  scgi_temp_path " << root << "/tmp;\n  include " << root << "/site.conf;\n}\n";
        // The -e option covers errors that occur before nginx has read the error_log line of its
        // configuration.
        nginx = ChildProcess({"nginx", "-p", root, "-e", root + "/nginx.log", "-c", root + "/nginx.conf"},
                             root + "/nginx.out");
        // nginx reports no readiness, so the port is tried every 5 ms for at most 10 seconds. If
        // it never opens, the check below prints nginx's log.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!rank::canConnect(tlsPort) && std::chrono::steady_clock::now() < deadline)
            usleep(5000);
        ASSERT_TRUE(rank::canConnect(tlsPort)) << readFile(root + "/nginx.log");
    }
    // Trusts the test's own certificate and leaves verification on, so each request also proves
    // that nginx presents that certificate. Every call gives a client with a connection of its
    // own.
    std::unique_ptr<httplib::SSLClient> throughNginx() const {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", tlsPort);
        c->set_ca_cert_path((dir.path() / "cert.pem").string().c_str());
        c->enable_server_certificate_verification(true);
        c->set_read_timeout(5, 0);
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true);
        return c;
    }
    // Goes past nginx to one server, 0 or 1, which lets a test write through one and read through
    // the other.
    std::unique_ptr<httplib::Client> direct(int server) const {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", ports[server]);
        c->set_read_timeout(5, 0);
        c->set_keep_alive(true);
        c->set_tcp_nodelay(true);
        return c;
    }
    static std::string device(int n) { return "deploy-device-" + std::to_string(n); }
    static std::string registration(int n) { return "device=" + device(n) + "&name=d" + std::to_string(n); }

    // Members are destroyed in reverse order: nginx first, then the servers, then redis, and last
    // the directory that holds their files.
    testing_support::TempDir dir;
    std::unique_ptr<LocalRedis> redis;
    ChildProcess servers[2], nginx;
    int ports[2] = {0, 0};
    int tlsPort = 0;
};

} // namespace

TEST_F(Deployment, OneServiceAcrossBothServersAndThroughNginx) {
    // An ASSERT inside start only leaves start itself. This wrapper ends the test too, which would
    // otherwise go on without its servers.
    ASSERT_NO_FATAL_FAILURE(start(0));
    auto a = direct(0), b = direct(1);
    auto front = throughNginx();
    // Registered on one, ranked on the other and through nginx.
    Result made = post(*a, "user.php?ac=createUserRole", registration(1));
    ASSERT_EQ(0, made.code);
    ASSERT_EQ(0, post(*a, "rank.php?ac=addExplore", "value=77", made.cookie).code);
    Result login = post(*b, "user.php?ac=login", "device=" + device(1));
    ASSERT_EQ(0, login.code);
    EXPECT_EQ(1, post(*b, "rank.php?ac=getRankList", "type=explore", login.cookie).userRank);
    // The cookie came from the second server, yet nginx may pass the request to either one, so a
    // session has to be valid on both.
    EXPECT_EQ(1, post(*front, "rank.php?ac=getRankList", "type=explore", login.cookie).userRank);
    // Registrations through nginx land on both servers.
    for (int n = 2; n < 10; ++n) {
        auto fresh = throughNginx();
        EXPECT_EQ(0, post(*fresh, "user.php?ac=createUserRole", registration(n)).code);
    }
    // The first server has already logged the registration made directly, so only a second line
    // shows that nginx sent it one.
    for (ChildProcess &server : servers)
        EXPECT_GT(count(server.log(), "createUserRole 200 code=0"), 1);
    // nginx refuses what the servers would have refused too, before they see it.
    EXPECT_EQ(413, post(*front, "rank.php?ac=addExplore", "value=1&pad=" + std::string(5000, 'x')).status);
    // The status is compared here, since a page made by nginx itself carries no result code.
    EXPECT_EQ(404, post(*front, "admin.php", "").status);
}

TEST_F(Deployment, AnAddressAllowanceHoldsAcrossBothServersWhateverItClaims) {
    ASSERT_NO_FATAL_FAILURE(start(10));
    int accepted = 0, refused = 0;
    // Every try has a new device and name, so only the allowance can refuse it. If the claimed
    // address counted, all 14 would pass; if each server counted alone, an even split of 7 and 7
    // would stay below 10 and also pass.
    for (int n = 0; n < 14; ++n) {
        auto front = throughNginx();
        // A client's own X-Real-IP is replaced by its real address.
        const Result r = post(*front, "user.php?ac=createUserRole", registration(n), "",
                              {{"X-Real-IP", "198.51.100." + std::to_string(n)}});
        // Any other result adds to neither sum, so 10 and 4 together also show that no try failed
        // in another way.
        accepted += r.code == 0;
        refused += r.code == rank::TOO_OFTEN;
    }
    EXPECT_EQ(10, accepted);
    EXPECT_EQ(4, refused);
}

TEST_F(Deployment, HonestPlayersAreAnsweredWhileHostileClientsHoldOn) {
    ASSERT_NO_FATAL_FAILURE(start(0));
    // 200 connections that never finish their TLS greeting, and 4 requests with endless headers.
    std::vector<int> slow;
    for (int i = 0; i < 200; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(tlsPort));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr));
        // A TLS record header is five bytes long, so after three nginx must keep waiting.
        // MSG_NOSIGNAL makes a closed connection a failed send instead of a signal that would end
        // the test.
        ASSERT_EQ(3, send(fd, "\x16\x03\x01", 3, MSG_NOSIGNAL));
        slow.push_back(fd);
    }
    std::atomic<int> endlessRefused{0};
    std::vector<std::thread> endless;
    for (int i = 0; i < 4; ++i)
        endless.emplace_back([&] {
            auto front = throughNginx();
            httplib::Headers many;
            // The values alone come to 2000 x 100 = 200000 bytes of headers.
            for (int k = 0; k < 2000; ++k)
                many.emplace("X-More-" + std::to_string(k), std::string(100, 'h'));
            auto res = front->Post("/user.php?ac=login", many, "device=" + device(0), "application/x-www-form-urlencoded");
            // A refusal may be an error status or a connection cut before any answer, so both
            // count.
            endlessRefused += !res || res->status >= 400;
        });
    int answered = 0;
    for (int i = 0; i < 20; ++i) {
        auto front = throughNginx();
        // These devices were never registered, so the right answer is NO_NAME. Only a rank-server
        // gives that code, which shows that the request got all the way through.
        answered += post(*front, "user.php?ac=login", "device=" + device(i)).code == rank::NO_NAME;
    }
    for (std::thread &t : endless)
        t.join();
    // Closed only now, so that the 200 connections stay open during all 20 honest logins.
    for (int fd : slow)
        close(fd);
    EXPECT_EQ(20, answered);
    EXPECT_EQ(4, endlessRefused.load());
}

TEST_F(Deployment, ALoadThroughNginxLosesNothing) {
    ASSERT_NO_FATAL_FAILURE(start(0));
    constexpr int clients = 100, requests = 20;
    std::atomic<int> failures{0};
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed.
    std::vector<std::string> cookies(clients);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            auto front = throughNginx();
            Result made = post(*front, "user.php?ac=createUserRole", registration(i));
            int bad = made.code != 0;
            // The last report, i * 100 + requests - 1, is the player's value: every one differs.
            for (int k = 2; k < requests; ++k)
                bad += post(*front, "rank.php?ac=addExplore", "value=" + std::to_string(i * 100 + k), made.cookie)
                           .code != 0;
            failures += bad;
            cookies[i] = made.cookie;
        });
    for (std::thread &t : threads)
        t.join();
    // Ends the test on a failed request, since the ranks below hold only if every report arrived.
    ASSERT_EQ(0, failures.load());
    auto a = direct(0), b = direct(1);
    // Player 0 ends at 19, player 1 at 119 and player 99 at 9919, so player i has rank 100 - i:
    // player 99 is first and player 0 last. The two servers take turns answering and must agree on
    // one list.
    for (int i = 0; i < clients; ++i)
        EXPECT_EQ(clients - i, post(i % 2 ? *a : *b, "rank.php?ac=getRankList", "type=explore", cookies[i]).userRank)
            << "player " << i;
}

TEST_F(Deployment, AKillOfRedisLosesNoAcknowledgedPlayer) {
    ASSERT_NO_FATAL_FAILURE(start(0));
    constexpr int players = 60;
    // True only when the registration and the report were both answered with code 0. A player
    // without both was promised nothing and is skipped in the check.
    std::vector<bool> acknowledged(players, false);
    for (int n = 0; n < players; ++n) {
        // The kill falls between players 29 and 30, so half of them were stored before it. Both
        // servers keep running and have to find their way back to redis by themselves.
        if (n == players / 2) {
            ASSERT_TRUE(redis->killAndRestart()) << redis->error();
        }
        auto server = direct(n % 2);
        const Result made = post(*server, "user.php?ac=createUserRole", registration(n));
        acknowledged[n] =
            made.code == 0 && post(*server, "rank.php?ac=addExplore", "value=" + std::to_string(n), made.cookie).code == 0;
    }
    int kept = 0;
    for (int n = 0; n < players; ++n) {
        if (!acknowledged[n]) continue;
        // Through the other server: the player logs in and is ranked by its value.
        auto other = direct(1 - n % 2);
        const Result login = post(*other, "user.php?ac=login", "device=" + device(n));
        ASSERT_EQ(0, login.code) << "player " << n << " was lost";
        // Rank 0 would mean that the login survived but the reported value did not.
        EXPECT_GT(post(*other, "rank.php?ac=getRankList", "type=explore", login.cookie).userRank, 0) << n;
        ++kept;
    }
    // Only the requests met by the kill itself may fail.
    EXPECT_GE(kept, players - 4);
}
