// The abuse limits of the ranking service on a clock the test turns: registrations per client address and
// reports per session, each per minute, and values above the most areas the game holds.
#include "LocalServers.h"
#include "RankStore.h"

#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

struct Limited : ::testing::Test {
    void SetUp() override {
        std::string error;
        store = rank::openSqliteStore((dir.path() / "rank.db").string(), error);
        ASSERT_TRUE(store) << error;
        options.registrationsPerMinute = 3;
        options.reportsPerMinute = 2;
        options.nowSeconds = [this] { return now.load(); };
    }
    // The result code of one post, with a cookie and extra headers.
    int post(int port, const std::string &path, const std::string &body, const std::string &cookie = "",
             httplib::Headers headers = {}) {
        httplib::Client http("127.0.0.1", port);
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        auto res = http.Post(("/" + path).c_str(), headers, body, "application/x-www-form-urlencoded");
        if (!res) return -1;
        lastCookie = res->get_header_value("Set-Cookie");
        lastCookie = lastCookie.substr(0, lastCookie.find(';'));
        const auto at = res->body.find("\"code\":");
        return at == std::string::npos ? -1 : std::atoi(res->body.c_str() + at + 7);
    }
    int registerName(int port, int n, httplib::Headers headers = {}) {
        return post(port, "user.php?ac=createUserRole",
                    "device=abuse-device-" + std::to_string(n) + "&name=p" + std::to_string(n), "", headers);
    }
    testing_support::TempDir dir;
    std::unique_ptr<rank::RankStore> store;
    rank::ServiceOptions options;
    std::atomic<std::int64_t> now{6000};
    std::string lastCookie;
};

} // namespace

TEST_F(Limited, RegistrationsPerAddressPerMinute) {
    rank::LocalService service(*store, options);
    ASSERT_TRUE(service.ok());
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(rank::OK, registerName(service.port(), n));
    EXPECT_EQ(rank::TOO_OFTEN, registerName(service.port(), 3));
    // A failed try counts too: a name prober is held back like a name hoarder.
    EXPECT_EQ(rank::TOO_OFTEN, registerName(service.port(), 0));
    // Logging in is not a registration.
    EXPECT_EQ(rank::OK, post(service.port(), "user.php?ac=login", "device=abuse-device-0"));
    now += 60;
    EXPECT_EQ(rank::OK, registerName(service.port(), 3));
}

TEST_F(Limited, BehindTheProxyEachPlayerAddressHasItsOwnAllowance) {
    options.behindProxy = true;
    rank::LocalService service(*store, options);
    ASSERT_TRUE(service.ok());
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(rank::OK, registerName(service.port(), n, {{"X-Real-IP", "203.0.113.7"}}));
    EXPECT_EQ(rank::TOO_OFTEN, registerName(service.port(), 3, {{"X-Real-IP", "203.0.113.7"}}));
    EXPECT_EQ(rank::OK, registerName(service.port(), 4, {{"X-Real-IP", "198.51.100.2"}}));
}

TEST_F(Limited, ServicesOnOneRedisShareTheAllowance) {
    rank::LocalRedis redis;
    ASSERT_TRUE(redis.ok()) << redis.error();
    std::string error;
    auto shared = rank::openRedisStore(redis.hostPort(), "limits:", error);
    ASSERT_TRUE(shared) << error;
    rank::LocalService one(*shared, options), other(*shared, options);
    ASSERT_TRUE(one.ok() && other.ok());
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(rank::OK, registerName(n % 2 ? other.port() : one.port(), n));
    EXPECT_EQ(rank::TOO_OFTEN, registerName(other.port(), 3));
    EXPECT_EQ(rank::TOO_OFTEN, registerName(one.port(), 4));
    now += 60;
    EXPECT_EQ(rank::OK, registerName(other.port(), 3));
}

TEST_F(Limited, ReportsPerSessionPerMinuteAndValuesWithinTheGame) {
    rank::LocalService service(*store, options);
    ASSERT_TRUE(service.ok());
    ASSERT_EQ(rank::OK, registerName(service.port(), 1));
    const std::string first = lastCookie;
    ASSERT_EQ(rank::OK, registerName(service.port(), 2));
    const std::string second = lastCookie;
    const auto report = [&](const std::string &cookie, std::int64_t value) {
        return post(service.port(), "rank.php?ac=addExplore", "value=" + std::to_string(value), cookie);
    };
    // A value the game cannot reach is refused before it counts against the allowance.
    EXPECT_EQ(rank::VALUE_TOO_HIGH, report(first, rank::MAX_EXPLORE_VALUE + 1));
    EXPECT_EQ(rank::OK, report(first, 5));
    EXPECT_EQ(rank::OK, report(first, rank::MAX_EXPLORE_VALUE));
    EXPECT_EQ(rank::TOO_OFTEN, report(first, 7));
    EXPECT_EQ(rank::OK, report(second, 7)) << "one player's reports held back another's";
    now += 60;
    EXPECT_EQ(rank::OK, report(first, 8));
    // Reading the list is not limited.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rank::OK, post(service.port(), "rank.php?ac=getRankList", "type=explore", first));
}

namespace {

// The first `columns` cells of each row of a shipped table (its header checked), as text.
std::vector<std::vector<std::string>> table(const std::string &name, const std::string &header, int columns) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(std::string(MANOR_RESOURCES_DIR) + "/sql/" + name);
    std::string line;
    if (!std::getline(in, line) || line.rfind(header, 0) != 0) {
        ADD_FAILURE() << name << " starts " << line;
        return rows;
    }
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::stringstream row(line);
        rows.emplace_back(columns);
        for (std::string &f : rows.back())
            std::getline(row, f, ',');
    }
    return rows;
}

} // namespace

// The cap follows the shipped data: every cell of every stage (width by height) cleared once, as a cleared
// field turns into the next kind and no clearable kind is followed by another.
TEST(ExploreCap, IsEveryCellOfTheShippedStagesClearedOnce) {
    std::int64_t cells = 0;
    for (const auto &stage : table("stage.csv", "sid,name,summary,width,height", 5))
        cells += std::stoll(stage[3]) * std::stoll(stage[4]);
    EXPECT_EQ(rank::MAX_EXPLORE_VALUE, cells);
    std::map<long, long> typeOf;
    for (const auto &field : table("field.csv", "fid,type", 2))
        typeOf[std::stol(field[0])] = std::stol(field[1]);
    const auto clearable = [&](long fid) {
        auto it = typeOf.find(fid);
        return it != typeOf.end() && (it->second == 110101 || it->second == 110301);
    };
    for (const auto &[fid, type] : typeOf)
        if (clearable(fid)) EXPECT_FALSE(clearable(fid + 1)) << "field " << fid << " can be cleared twice over";
}
