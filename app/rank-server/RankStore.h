// Where the ranking service keeps its players, sessions and exploration values. Each operation is one whole
// request of the game (log in, register, report, read the list), so a store makes each one atomic: the
// SQLite store runs it in one transaction, the Redis store in as few commands as keep it consistent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rank {

// Result codes the game knows, and the ones this service adds for refusals the game shows as they are.
enum Code : int {
    OK = 0,
    NOT_LOGGED_IN = 110101,
    NAME_TAKEN = 110102,
    NAME_INVALID = 110103,
    DEVICE_INVALID = 110104,
    DEVICE_HAS_NAME = 110105,
    NO_NAME = 110107,
    NO_VALUE = 112001,
    VALUE_TOO_HIGH = 112002,
    BAD_REQUEST = 100001,
    UNKNOWN_ACTION = 100002,
    STORE_FAILED = 100003,
    TOO_OFTEN = 100004,
};

struct RankRow {
    std::int64_t rank = 0;
    std::string uid;
    std::string name;
    std::int64_t value = 0;
};

struct LoginResult {
    int code = STORE_FAILED;
    std::string session; // set when code is OK
    std::string uid;
};

struct RankListResult {
    int code = STORE_FAILED;
    std::vector<RankRow> rows;
    std::int64_t userRank = 0;
    std::string userUid;
};

class RankStore {
  public:
    virtual ~RankStore() = default;

    // A session for the player of this device, or NO_NAME when the device never registered.
    virtual LoginResult login(const std::string &device) = 0;
    // Gives the device its name (checked by the caller) and a session; NAME_TAKEN or DEVICE_HAS_NAME otherwise.
    virtual LoginResult createUserRole(const std::string &device, const std::string &name) = 0;
    // The player's latest exploration value; NOT_LOGGED_IN for an unknown or expired session.
    virtual int addExplore(const std::string &session, std::int64_t value) = 0;
    // The best `limit` players (value down, ties by uid up) and the caller's own rank.
    virtual RankListResult getRankList(const std::string &session, int limit) = 0;

    // Bulk load for benchmarks and tests: players `first`..`first+count-1` with device "dev<n>", name "p<n>"
    // and the value `valueOf(n)`, reported.
    virtual bool seed(std::int64_t first, std::int64_t count, std::int64_t (*valueOf)(std::int64_t)) = 0;
    // Drops every player and session (tests).
    virtual bool clear() = 0;

    // Counts one more use of `key` in minute `minute` and returns the count, shared by every service on this
    // store; -1 when the store keeps no such counts (then each service counts on its own).
    virtual std::int64_t countInMinute(const std::string &key, std::int64_t minute) {
        (void)key;
        (void)minute;
        return -1;
    }
};

// Session ids and the like: 128 bits from the system's random source, as hex.
std::string randomToken();
// Seconds a session lasts after its login.
constexpr std::int64_t SESSION_SECONDS = 30LL * 24 * 3600;
// Uids are numbers of one width from here, so their text order is their number order in both stores.
constexpr std::int64_t FIRST_UID = 10000001;

std::unique_ptr<RankStore> openSqliteStore(const std::string &file, std::string &error);
// `hostPort` is "HOST:PORT"; `prefix` starts every key (tests run side by side on one server).
std::unique_ptr<RankStore> openRedisStore(const std::string &hostPort, const std::string &prefix, std::string &error);

} // namespace rank
