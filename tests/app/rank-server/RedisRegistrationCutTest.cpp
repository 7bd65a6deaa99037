// A registration on the Redis store cut short at each of its commands (the connection broken before the
// command reaches Redis, or after Redis ran it but before the answer came back) leaves either the whole player
// or nothing: the owner's retry then either finds its player or registers, never a name with no player.
#include "LocalServers.h"
#include "RankStore.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

using rank::LocalRedis;

namespace {

int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) return fd;
    close(fd);
    return -1;
}

// Where the command starting at `at` ends (an array of bulk strings, as the client sends), or npos.
std::size_t commandEnd(const std::string &in, std::size_t at) {
    auto number = [&](char lead, long &n) {
        if (at >= in.size() || in[at] != lead) return false;
        const std::size_t eol = in.find("\r\n", at);
        if (eol == std::string::npos) return false;
        n = std::stol(in.substr(at + 1, eol - at - 1));
        at = eol + 2;
        return true;
    };
    long parts = 0;
    if (!number('*', parts)) return std::string::npos;
    for (long i = 0; i < parts; ++i) {
        long len = 0;
        if (!number('$', len) || at + static_cast<std::size_t>(len) + 2 > in.size()) return std::string::npos;
        at += static_cast<std::size_t>(len) + 2;
    }
    return at;
}

// Relays one connection to Redis and breaks it at command number `cutAt` (counted from 1): before sending it,
// or once Redis has answered it, keeping the answer.
class CuttingProxy {
  public:
    CuttingProxy(int redisPort, int cutAt, bool afterRedisRanIt) : redisPort(redisPort), cutAt(cutAt), after(afterRedisRanIt) {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        listen(listener, 4);
        getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
        port = ntohs(addr.sin_port);
        relay = std::thread([this] { serve(); });
    }
    ~CuttingProxy() {
        shutdown(listener, SHUT_RDWR);
        relay.join();
        close(listener);
    }
    std::string hostPort() const { return "127.0.0.1:" + std::to_string(port); }
    bool cut() const { return didCut; }

  private:
    void serve() {
        // The store may open more than one connection; each is relayed in turn, the count runs on across them.
        for (;;) {
            const int client = accept(listener, nullptr, nullptr);
            if (client < 0) return;
            const int server = connectTo(redisPort);
            relayOne(client, server);
            close(client);
            if (server >= 0) close(server);
        }
    }
    void relayOne(int client, int server) {
        std::string pending;
        char buf[4096];
        while (server >= 0) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (poll(fds, 2, 5000) <= 0) return;
            if (fds[1].revents) {
                const ssize_t n = recv(server, buf, sizeof buf, 0);
                if (n <= 0 || send(client, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) return;
            }
            if (!fds[0].revents) continue;
            const ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            pending.append(buf, static_cast<std::size_t>(n));
            for (std::size_t end; (end = commandEnd(pending, 0)) != std::string::npos;) {
                const std::string command = pending.substr(0, end);
                pending.erase(0, end);
                if (++seen == cutAt && !after) {
                    didCut = true;
                    return;
                }
                if (send(server, command.data(), command.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(end)) return;
                if (seen == cutAt) {
                    // Redis has run it once its answer is back; the answer never reaches the store.
                    pollfd p{server, POLLIN, 0};
                    if (poll(&p, 1, 5000) > 0) recv(server, buf, sizeof buf, 0);
                    didCut = true;
                    return;
                }
            }
        }
    }

    int redisPort, cutAt;
    bool after;
    int listener = -1, port = 0;
    int seen = 0;
    std::atomic<bool> didCut{false};
    std::thread relay;
};

} // namespace

TEST(RedisRegistration, CutAtAnyCommandLeavesTheWholePlayerOrNothing) {
    LocalRedis redis;
    ASSERT_TRUE(redis.ok()) << redis.error();
    std::string error;
    auto direct = rank::openRedisStore(redis.hostPort(), "cut:", error);
    ASSERT_TRUE(direct) << error;
    // Command 1 is the store's greeting when it opens; the registration's follow. Past its last one no cut
    // happens and the registration simply succeeds, which ends the walk.
    for (bool after : {false, true}) {
        for (int cutAt = 2; cutAt < 20; ++cutAt) {
            SCOPED_TRACE((after ? "after command " : "before command ") + std::to_string(cutAt));
            const std::string device = "device-" + std::to_string(after) + "-" + std::to_string(cutAt);
            const std::string name = "n" + std::to_string(after) + "_" + std::to_string(cutAt);
            bool cut = false;
            {
                CuttingProxy proxy(redis.port(), cutAt, after);
                auto store = rank::openRedisStore(proxy.hostPort(), "cut:", error);
                ASSERT_TRUE(store) << error;
                const rank::LoginResult first = store->createUserRole(device, name);
                cut = proxy.cut();
                if (!cut) EXPECT_EQ(first.code, rank::OK);
                if (cut) EXPECT_NE(first.code, rank::OK) << "a cut registration reported success";
            }
            // The owner tries again: either its player is there whole, or the name is free for it.
            const rank::LoginResult login = direct->login(device);
            if (login.code == rank::OK) {
                EXPECT_EQ(direct->createUserRole(device, name).code, rank::DEVICE_HAS_NAME);
                EXPECT_EQ(direct->addExplore(login.session, 7), rank::OK);
                const rank::RankListResult list = direct->getRankList(login.session, 100);
                ASSERT_EQ(list.code, rank::OK);
                bool named = false;
                for (const rank::RankRow &row : list.rows)
                    named |= row.uid == login.uid && row.name == name;
                EXPECT_TRUE(named) << "the player is ranked without its name";
            } else {
                EXPECT_EQ(login.code, rank::NO_NAME);
                EXPECT_EQ(direct->createUserRole(device, name).code, rank::OK) << "a ghost holds the name";
            }
            if (!cut) break;
        }
    }
}
