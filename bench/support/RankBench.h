// The ranking service for a benchmark: a store of either kind (a fresh SQLite file, or a private redis-server)
// with `players` players already ranked, the service on a free port of 127.0.0.1, and one more player logged
// in whose value puts them in the middle of the table. Header-only, like the other bench helpers.
#pragma once

#include "bench/support/BenchDir.h"

#include "LocalServers.h"
#include "RankStore.h"

#include <httplib.h>

#include <memory>
#include <string>

namespace bench_support {

class RankBench {
  public:
    enum Kind { SQLITE = 0, REDIS = 1 };

    RankBench(Kind kind, std::int64_t players) : dir("rank-bench") {
        std::string error;
        if (kind == SQLITE) {
            store = rank::openSqliteStore((dir.path() / "rank.db").string(), error);
        } else {
            redis = std::make_unique<rank::LocalRedis>();
            if (redis->ok())
                store = rank::openRedisStore(redis->hostPort(), "bench:", error);
            else
                error = redis->error();
        }
        if (!store || !store->seed(1, players, &valueOf)) {
            failure = error.empty() ? "cannot seed the players" : error;
            return;
        }
        // One player reporting as fast as it can: the cost of a report, not the abuse limits.
        rank::ServiceOptions unlimited;
        unlimited.reportsPerMinute = 0;
        unlimited.maxValue = 2147483647;
        service = std::make_unique<rank::LocalService>(*store, unlimited);
        client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        auto made = client->Post("/user.php?ac=createUserRole",
                                 httplib::Params{{"name", "bench"}, {"device", "bench-device-1"}});
        if (!made || made->body.find("\"code\":0") == std::string::npos) {
            failure = "cannot register the benchmark's player";
            return;
        }
        const std::string set = made->get_header_value("Set-Cookie");
        cookie = set.substr(0, set.find(';'));
        // Half of the seeded players are above this one.
        if (!post("rank.php?ac=addExplore", "value=" + std::to_string(valueOf(players / 2))).empty()) ready = true;
    }

    // Seeded player n explores 3 n + (n mod 7): mostly distinct, with some ties.
    static std::int64_t valueOf(std::int64_t n) { return 3 * n + n % 7; }

    // The body of the reply, "" when there was none.
    std::string post(const std::string &path, const std::string &body) {
        auto res = client->Post(("/" + path).c_str(), httplib::Headers{{"Cookie", cookie}}, body,
                                "application/x-www-form-urlencoded");
        return res && res->status == 200 ? res->body : "";
    }

    std::string url() const { return service ? service->url() : ""; }

    bool ready = false;
    std::string failure;
    std::string cookie;

  private:
    BenchDir dir;
    std::unique_ptr<rank::LocalRedis> redis;
    std::unique_ptr<rank::RankStore> store;
    std::unique_ptr<rank::LocalService> service;
    std::unique_ptr<httplib::Client> client;
};

} // namespace bench_support
