// The ranking service over HTTP on 127.0.0.1, each case run on both stores (SQLite and a private Redis): the
// four paths and their codes, the name and field checks, the session cookie, the ranks among seeded players,
// and a bounded load of many clients at once after which every reported value is in the ranking.
#include "LocalServers.h"
#include "RankStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <atomic>
#include <cctype>
#include <map>
#include <thread>

using rank::LocalRedis;
using rank::LocalService;
using rank::RankStore;

namespace {

// Percent-encodes UTF-8 text for a form body, byte by byte: 星 is the bytes E6 98 9F and becomes
// "%E6%98%9F", and a blank becomes "%20".
std::string formEncode(const std::string &text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would be undefined for isalnum and would index
    // hex out of range.
    for (unsigned char ch : text) {
        if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

struct Answer {
    // Stays 0 when no reply came at all, which no HTTP status can be mistaken for.
    int status = 0;
    // Stays -1 when the reply holds no JSON object with an integer code, as the 413 case below
    // expects.
    int code = -1;
    rapidjson::Document json;
    std::string cookie; // "sid=..." when the reply set one
};

// One player's side of the conversation: its device id and the session cookie it was given.
class Caller {
  public:
    Caller(int port, std::string device) : http("127.0.0.1", port), device(std::move(device)) {
        // A service that stops answering fails the call after ten seconds instead of hanging the
        // test; post then returns the untouched Answer.
        http.set_read_timeout(10, 0);
        // As the game's HTTP client does: one connection for all of a player's requests.
        http.set_keep_alive(true);
        // Turns off Nagle's delay, so small requests on the kept connection go out at once.
        http.set_tcp_nodelay(true);
    }

    // Sends the cookie held so far and keeps a new one when the reply sets it, so a call after
    // registerName or a successful login runs in that session without further steps.
    Answer post(const std::string &path, const std::string &body) {
        httplib::Headers headers;
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        Answer a;
        auto res = http.Post(("/" + path).c_str(), headers, body, "application/x-www-form-urlencoded");
        if (!res) return a;
        a.status = res->status;
        std::string set = res->get_header_value("Set-Cookie");
        if (!set.empty()) {
            // Keeps the part before the attributes: "sid=ab; Path=/" gives "sid=ab". Without a
            // semicolon find returns npos and the whole header is taken.
            a.cookie = set.substr(0, set.find(';'));
            cookie = a.cookie;
        }
        a.json.Parse(res->body.c_str());
        // The order matters: RapidJSON asserts when a missing member is indexed or a value is read
        // as the wrong type, so the object, the member and its type are checked first.
        if (a.json.IsObject() && a.json.HasMember("code") && a.json["code"].IsInt()) a.code = a.json["code"].GetInt();
        return a;
    }
    Answer login() { return post("user.php?ac=login", "device=" + device); }
    Answer registerName(const std::string &name) {
        // The name is encoded because the tests use Chinese names and a blank. The device goes in
        // raw, so ids given to a Caller must keep to characters that need no encoding.
        return post("user.php?ac=createUserRole", "name=" + formEncode(name) + "&device=" + device);
    }
    Answer report(long long value) { return post("rank.php?ac=addExplore", "value=" + std::to_string(value)); }
    // The body ends in an empty pair after the "&", which the service has to accept.
    Answer list() { return post("rank.php?ac=getRankList", "type=explore&"); }

    httplib::Client http;
    std::string device;
    std::string cookie;
};

// One store of each kind for a case: a fresh SQLite file and a key prefix of its own on a private Redis.
class Stores {
  public:
    // The folder and the Redis server are members, so they exist before this body opens the
    // stores. Failures are added without stopping, since fatal assertions cannot be used in a
    // constructor: the case is marked failed but still runs on whichever store did open.
    Stores() {
        std::string error;
        if (auto s = rank::openSqliteStore((dir.path() / "rank.db").string(), error))
            all.push_back(Named{"sqlite", std::move(s)});
        else
            ADD_FAILURE() << error;
        if (!redis.ok()) {
            ADD_FAILURE() << redis.error();
            return;
        }
        if (auto s = rank::openRedisStore(redis.hostPort(), "test:", error))
            all.push_back(Named{"redis", std::move(s)});
        else
            ADD_FAILURE() << error;
    }
    struct Named {
        std::string name;
        std::unique_ptr<RankStore> store;
    };
    std::vector<Named> all;

  private:
    testing_support::TempDir dir;
    LocalRedis redis;
};

// Steps of ten leave room between neighbours, so a test can place a value such as 2505 between two
// seeded players.
std::int64_t valueOfSeed(std::int64_t n) { return n * 10; }

} // namespace

TEST(RankService, RegistersReportsAndRanksAPlayer) {
    Stores stores;
    for (auto &[kind, store] : stores.all) {
        SCOPED_TRACE(kind);
        LocalService service(*store);
        ASSERT_TRUE(service.ok());
        Caller me(service.port(), "device-of-mine-01");
        EXPECT_EQ(110101, me.list().code);
        EXPECT_EQ(110101, me.report(5).code);
        // A device without a name cannot log in: it gets 110107 and no cookie, and has to register
        // first.
        EXPECT_EQ(110107, me.login().code);
        EXPECT_TRUE(me.cookie.empty());

        Answer made = me.registerName("星海 旅人" /* a blank is not allowed */);
        EXPECT_EQ(110103, made.code);
        made = me.registerName("星海旅人");
        ASSERT_EQ(0, made.code);
        EXPECT_FALSE(made.cookie.empty());
        EXPECT_STREQ("星海旅人", made.json["data"]["name"].GetString());
        const std::string uid = made.json["data"]["uid"].GetString();

        // Registering already opened a session, so this is no longer 110101; 112001 is the answer
        // for a player who has not reported a value yet.
        EXPECT_EQ(112001, me.list().code);
        EXPECT_EQ(0, me.report(42).code);
        Answer shown = me.list();
        ASSERT_EQ(0, shown.code);
        const auto &data = shown.json["data"];
        ASSERT_TRUE(data["rankList"].IsArray());
        ASSERT_EQ(1u, data["rankList"].Size());
        const auto &row = data["rankList"][0];
        EXPECT_EQ(1, row["rank"].GetInt());
        EXPECT_STREQ("星海旅人", row["name"].GetString());
        // Values and uids travel as JSON strings, ranks as integers; reading one as the other
        // would trip RapidJSON's assertion.
        EXPECT_STREQ("42", row["value"].GetString());
        EXPECT_EQ(uid, row["uid"].GetString());
        EXPECT_EQ(1, data["userRank"].GetInt());
        EXPECT_EQ(uid, data["userUid"].GetString());

        // The same device again: a login gives a new session and ends the old one.
        Caller again(service.port(), "device-of-mine-01");
        EXPECT_EQ(0, again.login().code);
        EXPECT_EQ(0, again.list().code);
        EXPECT_EQ(110101, me.list().code);
    }
}

TEST(RankService, RefusesWhatItCannotTake) {
    struct Case {
        const char *name;
        std::string path;
        std::string body;
        bool loggedIn;
        int status;
        int code;
    };
    const std::string many(13, 'a');
    const Case cases[] = {
        {"name too long", "user.php?ac=createUserRole", "device=another-device-1&name=" + many, false, 200, 110103},
        {"name of twelve", "user.php?ac=createUserRole", "device=another-device-2&name=" + many.substr(1), false, 200,
         0},
        {"name with a quote", "user.php?ac=createUserRole", "device=another-device-3&name=a%27%3B+DROP+TABLE", false,
         200, 110103},
        {"name not UTF-8", "user.php?ac=createUserRole", "device=another-device-4&name=%E6%98", false, 200, 110103},
        {"empty name", "user.php?ac=createUserRole", "device=another-device-5&name=", false, 200, 110103},
        {"name twice", "user.php?ac=createUserRole", "device=another-device-6&name=ab&name=cd", false, 200, 110103},
        {"name taken", "user.php?ac=createUserRole", "device=another-device-7&name=taken", false, 200, 110102},
        {"device has a name", "user.php?ac=createUserRole", "device=device-of-taken&name=other", false, 200, 110105},
        {"device too short", "user.php?ac=login", "device=abc", false, 200, 110104},
        {"device with a slash", "user.php?ac=login", "device=abcdefgh%2F..", false, 200, 110104},
        {"no device", "user.php?ac=login", "", false, 200, 110104},
        {"negative value", "rank.php?ac=addExplore", "value=-1", true, 200, 100001},
        {"value not a number", "rank.php?ac=addExplore", "value=1e3", true, 200, 100001},
        {"value over int", "rank.php?ac=addExplore", "value=2147483648", true, 200, 100001},
        {"largest value", "rank.php?ac=addExplore", "value=" + std::to_string(rank::MAX_EXPLORE_VALUE), true, 200, 0},
        {"over the game's most areas", "rank.php?ac=addExplore",
         "value=" + std::to_string(rank::MAX_EXPLORE_VALUE + 1), true, 200, 112002},
        {"largest number", "rank.php?ac=addExplore", "value=2147483647", true, 200, 112002},
        {"other ranking type", "rank.php?ac=getRankList", "type=friends", true, 200, 100001},
        {"unknown action", "rank.php?ac=dropAll", "", true, 404, 100002},
        {"action only in the body", "user.php", "ac=createUserRole&name=body&device=another-device-8", false, 404,
         100002},
        {"action in the body after another query", "user.php?x=1", "ac=login&device=device-of-taken", false, 404,
         100002},
        {"action twice in the query", "user.php?ac=login&ac=createUserRole", "device=device-of-taken", false, 404,
         100002},
        {"body over the cap", "rank.php?ac=addExplore", "value=1&pad=" + std::string(5000, 'x'), true, 413, -1},
        {"forged session", "rank.php?ac=getRankList", "type=explore", false, 200, 110101},
    };
    Stores stores;
    for (auto &[kind, store] : stores.all) {
        SCOPED_TRACE(kind);
        LocalService service(*store);
        ASSERT_TRUE(service.ok());
        Caller owner(service.port(), "device-of-taken");
        ASSERT_EQ(0, owner.registerName("taken").code);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            Caller caller(service.port(), "unused");
            if (c.loggedIn)
                caller.cookie = owner.cookie;
            else if (std::string(c.name) == "forged session")
                caller.cookie = "sid=0123456789abcdef0123456789abcdef";
            Answer a = caller.post(c.path, c.body);
            EXPECT_EQ(c.status, a.status);
            EXPECT_EQ(c.code, a.code);
        }
    }
}

TEST(RankService, RanksAmongManyPlayersByValueThenByUid) {
    Stores stores;
    for (auto &[kind, store] : stores.all) {
        SCOPED_TRACE(kind);
        // Players 1..500 with values 10..5000: player n is rank 501 - n.
        ASSERT_TRUE(store->seed(1, 500, valueOfSeed));
        LocalService service(*store);
        ASSERT_TRUE(service.ok());
        Caller me(service.port(), "device-of-mine-02");
        ASSERT_EQ(0, me.registerName("后来者").code);
        // Between players 250 (2500) and 251 (2510): 250 players above.
        ASSERT_EQ(0, me.report(2505).code);
        Answer a = me.list();
        ASSERT_EQ(0, a.code);
        // The player's own rank is reported even though it lies outside the hundred rows listed.
        EXPECT_EQ(251, a.json["data"]["userRank"].GetInt());
        const auto &rows = a.json["data"]["rankList"];
        ASSERT_EQ(100u, rows.Size());
        EXPECT_STREQ("p500", rows[0]["name"].GetString());
        EXPECT_STREQ("5000", rows[0]["value"].GetString());
        EXPECT_EQ(100, rows[99]["rank"].GetInt());
        // Row 100 is player 501 - 100 = 401, which shows the list is cut at a hundred without a
        // gap.
        EXPECT_STREQ("p401", rows[99]["name"].GetString());
        // A tie with player 250 (value 2500): the earlier uid stands first, so one more is above.
        ASSERT_EQ(0, me.report(2500).code);
        // Players 250 to 500 are 251 above, hence 252. The report of 2500 also replaced the higher
        // 2505: the last value counts, not the best.
        EXPECT_EQ(252, me.list().json["data"]["userRank"].GetInt());
        // The newest player's uid follows the seeded ones.
        EXPECT_STREQ(std::to_string(rank::FIRST_UID + 500).c_str(), me.list().json["data"]["userUid"].GetString());
    }
}

// 200 players at once, 50 requests each, on 127.0.0.1; it stops when they are done. Afterwards each one's
// last value is in the ranking and each one's rank is right.
TEST(RankService, KeepsEveryReportUnderLoad) {
    constexpr int clients = 200, requests = 50;
    Stores stores;
    for (auto &[kind, store] : stores.all) {
        SCOPED_TRACE(kind);
        // The store under load, not the abuse limits: one address registers all, values go past the game's.
        rank::ServiceOptions unlimited;
        unlimited.registrationsPerMinute = unlimited.reportsPerMinute = 0;
        unlimited.maxValue = 2147483647;
        LocalService service(*store, unlimited);
        ASSERT_TRUE(service.ok());
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        std::vector<std::string> cookies(clients);
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back([&, i] {
                Caller c(service.port(), "load-device-" + std::to_string(i));
                int bad = c.login().code != 110107;
                bad += c.registerName("玩家" + std::to_string(i)).code != 0;
                // Reports 3..49, the last one i * 1000 + 49: all values differ.
                for (int k = 3; k < requests; ++k)
                    bad += c.report(i * 1000 + k).code != 0;
                bad += c.list().code != 0;
                failures += bad;
                cookies[i] = c.cookie;
            });
        }
        for (std::thread &t : threads)
            t.join();
        ASSERT_EQ(0, failures.load());
        for (int i = 0; i < clients; ++i) {
            Caller c(service.port(), "");
            c.cookie = cookies[i];
            Answer a = c.list();
            ASSERT_EQ(0, a.code);
            EXPECT_EQ(clients - i, a.json["data"]["userRank"].GetInt()) << "player " << i;
            if (i == clients - 1) {
                const auto &top = a.json["data"]["rankList"];
                ASSERT_EQ(100u, top.Size());
                for (rapidjson::SizeType r = 0; r < top.Size(); ++r)
                    EXPECT_EQ(std::to_string((clients - 1 - r) * 1000 + requests - 1), top[r]["value"].GetString());
            }
        }
    }
}
