// The store for more players than one machine serves: Redis, with the ranking in one sorted set (score: minus
// the value, so equal values stand in uid order and rank 0 is the best), players in hashes, and the device,
// name and session look-ups as plain keys. A registration is one script, so two registrations racing for one
// name cannot both win and none is ever left half done. Every key and value goes to Redis as its own argument.
#include "RankStore.h"

#include <hiredis/hiredis.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace rank {

namespace {

// unique_ptr skips its deleter for a null pointer, so a command that got no reply needs no extra
// care.
struct ReplyDeleter {
    void operator()(redisReply *r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// Closing goes with ownership: a context dropped on an early return, or one the pool has no room
// for, is disconnected here.
struct ContextDeleter {
    void operator()(redisContext *c) const { redisFree(c); }
};
using Context = std::unique_ptr<redisContext, ContextDeleter>;

// Claims the device and the name, writes the player and opens its session, all or nothing: Redis runs a
// script whole, so a connection cut or a crash leaves either the whole player or no trace of it.
// KEYS: device, name, player, session, player's session; ARGV: uid, name, device, session seconds, session.
const char *const kRegister = R"(
if redis.call('EXISTS', KEYS[1]) == 1 then return 1 end
if redis.call('EXISTS', KEYS[2]) == 1 then return 2 end
redis.call('SET', KEYS[1], ARGV[1])
redis.call('SET', KEYS[2], ARGV[1])
redis.call('HSET', KEYS[3], 'name', ARGV[2], 'device', ARGV[3])
redis.call('SET', KEYS[4], ARGV[1], 'EX', ARGV[4])
redis.call('SET', KEYS[5], ARGV[5], 'EX', ARGV[4])
return 0
)";

// Reads a number from a reply of either kind: INCR and the script answer with integers, while
// sorted set scores come as text. A null reply, a nil, an error or text with something after the
// digits gives false and leaves `out` untouched. Twenty characters are enough for the longest
// 64-bit number, its sign included.
bool parseInt(const redisReply *r, std::int64_t &out) {
    if (!r) return false;
    if (r->type == REDIS_REPLY_INTEGER) {
        out = r->integer;
        return true;
    }
    if (r->type != REDIS_REPLY_STRING || r->len == 0 || r->len > 20) return false;
    char *end = nullptr;
    std::string text(r->str, r->len);
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
}

// A request borrows one connection for its whole length, because a hiredis context must not be
// used by two threads at once. The mutex guards the pool alone; host, port and prefix stay as the
// constructor set them.
class RedisRankStore : public RankStore {
  public:
    RedisRankStore(std::string host, int port, std::string prefix)
        : host(std::move(host)), port(port), prefix(std::move(prefix)) {}

    // Proves at start that the server answers, so a wrong address shows up before the first
    // request. An error reply to PING, as from a server that wants a password, counts as a failure
    // too. The connection then goes to the pool for the first request to use.
    bool connectOnce(std::string &error) {
        Context c = connect();
        if (!c) {
            error = "cannot reach redis at " + host + ":" + std::to_string(port);
            return false;
        }
        Reply r = run(c.get(), {"PING"});
        if (!r || r->type == REDIS_REPLY_ERROR) {
            error = "redis at " + host + ":" + std::to_string(port) + " does not answer";
            return false;
        }
        giveBack(std::move(c));
        return true;
    }

    LoginResult login(const std::string &device) override {
        Lease c(*this);
        // An empty result carries STORE_FAILED, the default of LoginResult, so a bare {} here and
        // below means the store failed and not that the player is unknown.
        if (!c) return {};
        Reply r = run(c.get(), {"GET", key("device:", device)});
        if (!r) return {};
        // Nil is a real answer, that no such device key exists, and is kept apart from a null
        // reply, which means the command failed.
        if (r->type == REDIS_REPLY_NIL) return {NO_NAME, "", ""};
        if (r->type != REDIS_REPLY_STRING) return {};
        return newSession(c.get(), std::string(r->str, r->len));
    }

    LoginResult createUserRole(const std::string &device, const std::string &name) override {
        Lease c(*this);
        if (!c) return {};
        // A number drawn and then not used is only a gap in the uids; everything else is the one script.
        run(c.get(), {"SET", key("nextuid"), std::to_string(FIRST_UID - 1), "NX"});
        // NX sets the counter only when it is missing, to 10000000, so the first INCR yields
        // 10000001, which is FIRST_UID. INCR is atomic, so two registrations at once draw
        // different uids.
        std::int64_t n = 0;
        if (!parseInt(run(c.get(), {"INCR", key("nextuid")}).get(), n)) return {};
        const std::string uid = std::to_string(n), sid = randomToken();
        // The "5" tells Redis how many of the arguments after it are KEYS; the rest become ARGV.
        // Their order must match the numbering inside the script, so a change to one needs the
        // same change to the other.
        Reply r = run(c.get(), {"EVAL", kRegister, "5", key("device:", device), key("name:", name),
                                key("player:", uid), key("session:", sid), key("usession:", uid), uid, name, device,
                                std::to_string(SESSION_SECONDS), sid});
        std::int64_t outcome = 0;
        // An error reply from the script is no number, so it ends here as STORE_FAILED and is not
        // taken for outcome 0.
        if (!parseInt(r.get(), outcome)) return {};
        if (outcome == 1) return {DEVICE_HAS_NAME, "", ""};
        if (outcome == 2) return {NAME_TAKEN, "", ""};
        if (outcome != 0) return {};
        return {OK, sid, uid};
    }

    int addExplore(const std::string &session, std::int64_t value) override {
        Lease c(*this);
        if (!c) return STORE_FAILED;
        std::string uid;
        int code = uidOfSession(c.get(), session, uid);
        if (code != OK) return code;
        // ZADD replaces the score a player already had, so the latest report counts even when it
        // is lower. Values 500 and 300 are stored as -500 and -300, and the ascending order of the
        // set puts 500 first.
        Reply r = run(c.get(), {"ZADD", key("explore"), std::to_string(-value), uid});
        // The integer in the reply is the number of members added, 0 for a player who was there
        // before, so its type decides and not its value.
        return r && r->type == REDIS_REPLY_INTEGER ? OK : STORE_FAILED;
    }

    RankListResult getRankList(const std::string &session, int limit) override {
        RankListResult out;
        Lease c(*this);
        if (!c) return out;
        std::string uid;
        out.code = uidOfSession(c.get(), session, uid);
        if (out.code != OK) return out;
        // The session check left OK here. It is set back to STORE_FAILED so that the early returns
        // below report a failure; OK comes again once the list is complete.
        out.code = STORE_FAILED;
        Reply rank = run(c.get(), {"ZRANK", key("explore"), uid});
        if (!rank) return out;
        // A player with a valid session but no report yet is not in the sorted set, and so gets
        // NO_VALUE and no list.
        if (rank->type == REDIS_REPLY_NIL) {
            out.code = NO_VALUE;
            return out;
        }
        if (rank->type != REDIS_REPLY_INTEGER) return out;
        // ZRANK counts from 0 and the game's ranks from 1. This rank and the list below come from
        // two commands, so a report arriving between them can make the two differ slightly.
        out.userRank = rank->integer + 1;
        // Both ends of ZRANGE are inclusive: a limit of 10 asks for 0 to 9. The reply alternates
        // uid and score, so entry i has its uid at 2i and its score at 2i + 1, and an odd length
        // cannot be right.
        Reply top = run(c.get(), {"ZRANGE", key("explore"), "0", std::to_string(limit - 1), "WITHSCORES"});
        if (!top || top->type != REDIS_REPLY_ARRAY || top->elements % 2) return out;
        // The names in one round trip.
        const std::size_t count = top->elements / 2;
        for (std::size_t i = 0; i < count; ++i) {
            const redisReply *member = top->element[2 * i];
            if (member->type != REDIS_REPLY_STRING) return out;
            append(c.get(), {"HGET", key("player:", std::string(member->str, member->len)), "name"});
        }
        // Replies come back in the order the commands were appended, so reply i is the name of
        // entry i.
        for (std::size_t i = 0; i < count; ++i) {
            redisReply *raw = nullptr;
            if (redisGetReply(c.get(), reinterpret_cast<void **>(&raw)) != REDIS_OK) {
                // After a failed read the connection is of no more use, so the lease drops it. The
                // rows read so far go as well, and the code is still STORE_FAILED.
                c.broken();
                out.rows.clear();
                return out;
            }
            Reply name(raw);
            std::int64_t score = 0;
            // The name's reply is taken off the connection before this test, so skipping a row
            // keeps the later names matched to their own entries.
            if (!parseInt(top->element[2 * i + 1], score)) continue;
            out.rows.push_back(
                {static_cast<std::int64_t>(i) + 1, std::string(top->element[2 * i]->str, top->element[2 * i]->len),
                 name && name->type == REDIS_REPLY_STRING ? std::string(name->str, name->len) : "", -score});
        }
        out.userUid = uid;
        out.code = OK;
        return out;
    }

    // Writes the same keys as a registration plus the score, but opens no sessions, so a seeded
    // player has to log in first.
    bool seed(std::int64_t first, std::int64_t count, std::int64_t (*valueFor)(std::int64_t)) override {
        Lease c(*this);
        if (!c) return false;
        // The uid of the last seeded player: first 1 and count 1000 give 10001000, and the next
        // registration then draws 10001001.
        std::int64_t last = FIRST_UID - 1 + first + count - 1;
        // The replies of one batch are read before the next is queued, which bounds what piles up
        // in memory and on the connection: 2000 players make 8000 commands.
        const std::int64_t batch = 2000;
        for (std::int64_t from = first; from < first + count; from += batch) {
            const std::int64_t to = std::min(first + count, from + batch);
            int sent = 0;
            for (std::int64_t n = from; n < to; ++n) {
                const std::string id = std::to_string(n), uid = std::to_string(FIRST_UID - 1 + n);
                append(c.get(), {"ZADD", key("explore"), std::to_string(-valueFor(n)), uid});
                append(c.get(), {"HSET", key("player:", uid), "name", "p" + id, "device", "dev" + id});
                append(c.get(), {"SET", key("device:", "dev" + id), uid});
                append(c.get(), {"SET", key("name:", "p" + id), uid});
                sent += 4;
            }
            for (int i = 0; i < sent; ++i) {
                redisReply *raw = nullptr;
                if (redisGetReply(c.get(), reinterpret_cast<void **>(&raw)) != REDIS_OK) {
                    c.broken();
                    return false;
                }
                Reply r(raw);
                if (r->type == REDIS_REPLY_ERROR) return false;
            }
        }
        // Later registrations number on from the seeded players.
        Reply r = run(c.get(), {"SET", key("nextuid"), std::to_string(last)});
        return r && r->type == REDIS_REPLY_STATUS;
    }

    bool clear() override {
        Lease c(*this);
        if (!c) return false;
        std::string cursor = "0";
        do {
            Reply r = run(c.get(), {"SCAN", cursor, "MATCH", prefix + "*", "COUNT", "1000"});
            if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 2) return false;
            // SCAN starts at cursor "0" and is finished when the server hands "0" back, hence the
            // do-while. A step may return no keys before the end, so an empty step must not stop
            // the loop. A key reported twice does no harm, since DEL of a missing key changes
            // nothing.
            cursor = std::string(r->element[0]->str, r->element[0]->len);
            const redisReply *keys = r->element[1];
            for (std::size_t i = 0; i < keys->elements; ++i)
                run(c.get(), {"DEL", std::string(keys->element[i]->str, keys->element[i]->len)});
        } while (cursor != "0");
        return true;
    }

    std::int64_t countInMinute(const std::string &what, std::int64_t minute) override {
        Lease c(*this);
        // With -1 a RateLimit using this as its shared counter falls back to its own count, so a
        // Redis outage does not turn limiting off.
        if (!c) return -1;
        // The minute is part of the key, so a new minute starts from zero without a reset: prefix
        // "rank:", minute 5 and key "a" make "rank:limit:5:a".
        const std::string counter = key("limit:" + std::to_string(minute) + ":", what);
        // The count and its end in one round trip; the key outlives its minute a little, then goes.
        append(c.get(), {"INCR", counter});
        append(c.get(), {"EXPIRE", counter, "120"});
        redisReply *raw = nullptr;
        std::int64_t count = -1;
        // The EXPIRE reply is read although its content is ignored; left unread, it would be taken
        // for the answer to the connection's next command.
        for (int i = 0; i < 2; ++i) {
            if (redisGetReply(c.get(), reinterpret_cast<void **>(&raw)) != REDIS_OK) {
                c.broken();
                return -1;
            }
            Reply r(raw);
            if (i == 0 && !parseInt(r.get(), count)) count = -1;
        }
        return count;
    }

  private:
    // A connection borrowed from the pool for one request; a broken one is dropped instead of given back.
    class Lease {
      public:
        explicit Lease(RedisRankStore &s) : s(s), c(s.take()) {}
        ~Lease() {
            // hiredis sets err on an I/O or protocol failure and such a context cannot be used
            // again, so it is closed instead of pooled.
            if (c && !c->err) s.giveBack(std::move(c));
        }
        explicit operator bool() const { return c != nullptr; }
        redisContext *get() const { return c.get(); }
        // Leaves the lease empty, so get() returns null from here on and the caller has to return
        // without another command.
        void broken() { c.reset(); }

      private:
        RedisRankStore &s;
        Context c;
    };

    Context connect() {
        // Two seconds to connect, then, through redisSetTimeout, the same limit on later reads and
        // writes, so a silent server cannot hold a request forever.
        timeval timeout{2, 0};
        Context c(redisConnectWithTimeout(host.c_str(), port, timeout));
        if (!c || c->err) return nullptr;
        redisSetTimeout(c.get(), timeout);
        return c;
    }
    Context take() {
        {
            // The lock ends before connect() is called, so a slow connect does not block other
            // threads at the pool.
            std::lock_guard lock(mutex);
            if (!pool.empty()) {
                Context c = std::move(pool.back());
                pool.pop_back();
                return c;
            }
        }
        return connect();
    }
    void giveBack(Context c) {
        std::lock_guard lock(mutex);
        // The limit is on idle connections, not on open ones; a surplus one closes when `c` goes
        // out of scope.
        if (pool.size() < 64) pool.push_back(std::move(c));
    }

    std::string key(const std::string &kind, const std::string &id = "") const { return prefix + kind + id; }

    // Sends one command and waits for its reply; null means the connection failed. Replies arrive
    // in order, so it must not be called while replies to appended commands are still unread.
    static Reply run(redisContext *c, const std::vector<std::string> &args) {
        std::vector<const char *> argv;
        std::vector<size_t> lens;
        for (const std::string &a : args) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        return Reply(
            static_cast<redisReply *>(redisCommandArgv(c, static_cast<int>(args.size()), argv.data(), lens.data())));
    }
    // Queues a command in the context's output buffer; the first redisGetReply sends what is
    // queued. The caller owes one redisGetReply for each append.
    static void append(redisContext *c, const std::vector<std::string> &args) {
        std::vector<const char *> argv;
        std::vector<size_t> lens;
        for (const std::string &a : args) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        redisAppendCommandArgv(c, static_cast<int>(args.size()), argv.data(), lens.data());
    }

    // Sets `uid` only together with OK. Redis removes a session key when its time is up, so an
    // expired session and an unknown one both look like nil.
    int uidOfSession(redisContext *c, const std::string &session, std::string &uid) {
        if (session.empty()) return NOT_LOGGED_IN;
        Reply r = run(c, {"GET", key("session:", session)});
        if (!r) return STORE_FAILED;
        if (r->type == REDIS_REPLY_NIL) return NOT_LOGGED_IN;
        if (r->type != REDIS_REPLY_STRING) return STORE_FAILED;
        uid.assign(r->str, r->len);
        return OK;
    }

    // One live session per player: a new login ends the older one.
    LoginResult newSession(redisContext *c, const std::string &uid) {
        LoginResult out;
        const std::string sid = randomToken(), ttl = std::to_string(SESSION_SECONDS);
        // GETSET swaps in the new id and returns the old one in one step. It also clears the key's
        // expiry, which is why EXPIRE has to follow.
        Reply old = run(c, {"GETSET", key("usession:", uid), sid});
        if (!old) return out;
        if (old->type == REDIS_REPLY_STRING) run(c, {"DEL", key("session:", std::string(old->str, old->len))});
        run(c, {"EXPIRE", key("usession:", uid), ttl});
        Reply r = run(c, {"SET", key("session:", sid), uid, "EX", ttl});
        if (!r || r->type != REDIS_REPLY_STATUS) return out;
        out.code = OK;
        out.session = sid;
        out.uid = uid;
        return out;
    }

    std::string host;
    int port;
    std::string prefix;
    std::mutex mutex;
    std::vector<Context> pool;
};

} // namespace

std::unique_ptr<RankStore> openRedisStore(const std::string &hostPort, const std::string &prefix, std::string &error) {
    // Splits at the last colon, so a host that contains colons itself stays whole: "::1:6379"
    // gives host "::1" and port 6379.
    const auto colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        error = "--redis wants HOST:PORT";
        return nullptr;
    }
    // atoi gives 0 for text without a leading number, which the range check then refuses.
    const int port = std::atoi(hostPort.c_str() + colon + 1);
    if (port < 1 || port > 65535) {
        error = "--redis wants a port number from 1 to 65535";
        return nullptr;
    }
    auto store = std::make_unique<RedisRankStore>(hostPort.substr(0, colon), port, prefix);
    if (!store->connectOnce(error)) return nullptr;
    return store;
}

} // namespace rank
