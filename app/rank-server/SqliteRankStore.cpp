// The embedded store: one SQLite file in WAL mode. Every request is one transaction on one connection (the
// service's threads take turns), every value is bound, and the list and rank queries walk the rank index.
#include "RankStore.h"

#include <sqlite3.h>

#include <chrono>
#include <mutex>

namespace rank {

namespace {

// Registers players, issues and checks their login sessions, and ranks them by a stored value.
// openSqliteStore sets up the connection and the tables before it builds the store, because the
// store's statements compile against those tables. A request method then takes the mutex, opens a
// Tx, runs the shared statements under Using guards and commits as its last database step; leaving
// earlier rolls its work back. login and createUserRole both end in newSession, whose token
// uidOfSession later turns back into a uid for addExplore and getRankList.
std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One prepared statement, reset after each use.
class Stmt {
  public:
    // A failed prepare leaves stmt null and raises nothing, so ready() and seed() ask ok() before
    // the statement is used.
    Stmt(sqlite3 *db, const char *sql) { sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr); }
    ~Stmt() { sqlite3_finalize(stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    bool ok() const { return stmt != nullptr; }

    Stmt &bind(int i, const std::string &text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as "dev" + id in seed
        // can be bound. Parameters count from 1, while result columns count from 0.
        sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt, i, v);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return sqlite3_step(stmt); }
    std::int64_t integer(int col) { return sqlite3_column_int64(stmt, col); }
    bool isNull(int col) { return sqlite3_column_type(stmt, col) == SQLITE_NULL; }
    std::string text(int col) {
        const unsigned char *t = sqlite3_column_text(stmt, col);
        // NULL becomes an empty string. The bytes are copied because SQLite's pointer does not
        // outlast the next step or reset.
        return t ? std::string(reinterpret_cast<const char *>(t), sqlite3_column_bytes(stmt, col)) : std::string();
    }
    void reset() {
        // The result is ignored because it only repeats an error that step() already returned.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

  private:
    sqlite3_stmt *stmt = nullptr;
};

// Resets the statement however the operation leaves.
struct Using {
    Stmt &s;
    explicit Using(Stmt &s) : s(s) {}
    ~Using() { s.reset(); }
};

// A player's value stays NULL until the first addExplore, so a registered player can be without a
// rank. player_rank has the order of the top query, highest value first and then lowest uid, so
// the list needs no sorting.
const char *SCHEMA = R"(
CREATE TABLE IF NOT EXISTS player(
    uid INTEGER PRIMARY KEY,
    device TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL UNIQUE,
    value INTEGER);
CREATE INDEX IF NOT EXISTS player_rank ON player(value DESC, uid);
CREATE TABLE IF NOT EXISTS session(
    sid TEXT PRIMARY KEY,
    uid INTEGER NOT NULL,
    expires INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS session_uid ON session(uid);
)";

class SqliteRankStore : public RankStore {
  public:
    // addPlayer takes the highest uid plus one, or FIRST_UID when the table is empty. above counts
    // the players placed ahead: with values 50, 40, 40 for uids 1, 2, 3, uid 3 has one higher
    // value and one equal value with a smaller uid, so 2, and getRankList reports rank 3. This tie
    // rule must match the ORDER BY of top, or a player's rank would differ from their place in the
    // list.
    explicit SqliteRankStore(sqlite3 *db)
        : db(db), begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT"), rollback(db, "ROLLBACK"),
          deviceUid(db, "SELECT uid FROM player WHERE device = ?1"),
          nameUsed(db, "SELECT 1 FROM player WHERE name = ?1"),
          addPlayer(db, "INSERT INTO player(uid, device, name) "
                        "VALUES((SELECT IFNULL(MAX(uid), ?3 - 1) + 1 FROM player), ?1, ?2) RETURNING uid"),
          dropSessions(db, "DELETE FROM session WHERE uid = ?1"),
          addSession(db, "INSERT INTO session(sid, uid, expires) VALUES(?1, ?2, ?3)"),
          sessionUid(db, "SELECT uid FROM session WHERE sid = ?1 AND expires > ?2"),
          setValue(db, "UPDATE player SET value = ?2 WHERE uid = ?1"),
          valueOf(db, "SELECT value FROM player WHERE uid = ?1"),
          top(db, "SELECT uid, name, value FROM player WHERE value IS NOT NULL ORDER BY value DESC, uid LIMIT ?1"),
          above(db, "SELECT (SELECT COUNT(*) FROM player WHERE value > ?1) + "
                    "(SELECT COUNT(*) FROM player WHERE value = ?1 AND uid < ?2)") {}

    bool ready() const {
        return begin.ok() && commit.ok() && rollback.ok() && deviceUid.ok() && nameUsed.ok() && addPlayer.ok() &&
               dropSessions.ok() && addSession.ok() && sessionUid.ok() && setValue.ok() && valueOf.ok() && top.ok() &&
               above.ok();
    }

    // When newSession or the commit fails, the rollback also restores the session that newSession
    // deleted, and the new token is not returned.
    LoginResult login(const std::string &device) override {
        std::lock_guard lock(mutex);
        // Declared after the lock and so destroyed before it: a rollback still runs under the
        // mutex.
        Tx tx(*this);
        if (!tx.begun) return {};
        LoginResult r;
        std::int64_t uid = 0;
        {
            Using u(deviceUid);
            int rc = deviceUid.bind(1, device).step();
            if (rc == SQLITE_DONE) return {NO_NAME, "", ""};
            if (rc != SQLITE_ROW) return {};
            uid = deviceUid.integer(0);
        }
        if (!newSession(uid, r)) return {};
        if (!tx.commit()) return {};
        return r;
    }

    // The device is checked first, so a device that has a player gets DEVICE_HAS_NAME even when
    // the name is taken too. The write lock held since BEGIN IMMEDIATE keeps other connections
    // from inserting between these lookups and the INSERT.
    LoginResult createUserRole(const std::string &device, const std::string &name) override {
        std::lock_guard lock(mutex);
        Tx tx(*this);
        if (!tx.begun) return {};
        {
            Using u(deviceUid);
            int rc = deviceUid.bind(1, device).step();
            if (rc == SQLITE_ROW) return {DEVICE_HAS_NAME, "", ""};
            if (rc != SQLITE_DONE) return {};
        }
        {
            Using u(nameUsed);
            int rc = nameUsed.bind(1, name).step();
            if (rc == SQLITE_ROW) return {NAME_TAKEN, "", ""};
            if (rc != SQLITE_DONE) return {};
        }
        std::int64_t uid = 0;
        {
            Using u(addPlayer);
            if (addPlayer.bind(1, device).bind(2, name).bind(3, FIRST_UID).step() != SQLITE_ROW) return {};
            uid = addPlayer.integer(0);
            // The first step delivered the RETURNING row; this one confirms that the statement ran
            // to its end.
            if (addPlayer.step() != SQLITE_DONE) return {};
        }
        LoginResult r;
        if (!newSession(uid, r)) return {};
        if (!tx.commit()) return {};
        return r;
    }

    // The value replaces the stored one instead of adding to it: 30 sent after 50 leaves 30.
    int addExplore(const std::string &session, std::int64_t value) override {
        std::lock_guard lock(mutex);
        Tx tx(*this);
        if (!tx.begun) return STORE_FAILED;
        std::int64_t uid = 0;
        int code = uidOfSession(session, uid);
        if (code != OK) return code;
        {
            Using u(setValue);
            if (setValue.bind(1, uid).bind(2, value).step() != SQLITE_DONE) return STORE_FAILED;
        }
        return tx.commit() ? OK : STORE_FAILED;
    }

    RankListResult getRankList(const std::string &session, int limit) override {
        std::lock_guard lock(mutex);
        // A read, but one transaction too, so the list and the rank come from the same moment.
        Tx tx(*this);
        RankListResult r;
        if (!tx.begun) return r;
        std::int64_t uid = 0;
        r.code = uidOfSession(session, uid);
        if (r.code != OK) return r;
        // uidOfSession left OK here. Setting the failure now lets the early returns below report
        // it without naming it, except for NO_VALUE.
        r.code = STORE_FAILED;
        std::int64_t mine = 0;
        {
            Using u(valueOf);
            if (valueOf.bind(1, uid).step() != SQLITE_ROW) return r;
            if (valueOf.isNull(0)) {
                r.code = NO_VALUE;
                return r;
            }
            mine = valueOf.integer(0);
        }
        {
            Using u(above);
            if (above.bind(1, mine).bind(2, uid).step() != SQLITE_ROW) return r;
            r.userRank = above.integer(0) + 1;
        }
        {
            Using u(top);
            top.bind(1, static_cast<std::int64_t>(limit));
            std::int64_t place = 0;
            int rc;
            while ((rc = top.step()) == SQLITE_ROW)
                r.rows.push_back({++place, std::to_string(top.integer(0)), top.text(1), top.integer(2)});
            if (rc != SQLITE_DONE) {
                // An error can come after some rows were read, so the partial list is dropped.
                r.rows.clear();
                return r;
            }
        }
        if (!tx.commit()) {
            r.rows.clear();
            return r;
        }
        r.userUid = std::to_string(uid);
        r.code = OK;
        return r;
    }

    // Inserts n from first up to, but not including, first + count, all or nothing: one duplicate
    // uid, device or name undoes the batch. n = 1 becomes uid FIRST_UID with device "dev1" and
    // name "p1".
    bool seed(std::int64_t first, std::int64_t count, std::int64_t (*valueFor)(std::int64_t)) override {
        std::lock_guard lock(mutex);
        Tx tx(*this);
        if (!tx.begun) return false;
        Stmt add(db, "INSERT INTO player(uid, device, name, value) VALUES(?1, ?2, ?3, ?4)");
        if (!add.ok()) return false;
        for (std::int64_t n = first; n < first + count; ++n) {
            Using u(add);
            const std::string id = std::to_string(n);
            if (add.bind(1, FIRST_UID - 1 + n).bind(2, "dev" + id).bind(3, "p" + id).bind(4, valueFor(n)).step() !=
                SQLITE_DONE)
                return false;
        }
        return tx.commit();
    }

    // With no players left, the next createUserRole starts again at FIRST_UID.
    bool clear() override {
        std::lock_guard lock(mutex);
        return sqlite3_exec(db, "DELETE FROM session; DELETE FROM player;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

  private:
    // BEGIN IMMEDIATE in the constructor, ROLLBACK in the destructor unless committed.
    struct Tx {
        SqliteRankStore &s;
        bool begun = false;
        bool done = false;
        // IMMEDIATE takes the write lock at once, waiting up to the busy timeout, so a later write
        // in the transaction need not compete for it. A constructor has no result, so callers must
        // test begun.
        explicit Tx(SqliteRankStore &s) : s(s) {
            Using u(s.begin);
            begun = s.begin.step() == SQLITE_DONE;
        }
        bool commit() {
            Using u(s.commit);
            // After a failed COMMIT done stays false, so the destructor rolls back and the next
            // BEGIN does not meet an open transaction.
            done = s.commit.step() == SQLITE_DONE;
            return done;
        }
        ~Tx() {
            if (begun && !done) {
                Using u(s.rollback);
                s.rollback.step();
            }
        }
    };

    // Unknown and expired tokens give the same NOT_LOGGED_IN, and uid is written only on OK. A
    // session ends in the very second stored in expires, since the query wants expires > now.
    int uidOfSession(const std::string &session, std::int64_t &uid) {
        if (session.empty()) return NOT_LOGGED_IN;
        Using u(sessionUid);
        int rc = sessionUid.bind(1, session).bind(2, nowSeconds()).step();
        if (rc == SQLITE_DONE) return NOT_LOGGED_IN;
        if (rc != SQLITE_ROW) return STORE_FAILED;
        uid = sessionUid.integer(0);
        return OK;
    }

    // One live session per player: a new login ends the older one.
    bool newSession(std::int64_t uid, LoginResult &r) {
        {
            Using u(dropSessions);
            if (dropSessions.bind(1, uid).step() != SQLITE_DONE) return false;
        }
        r.session = randomToken();
        Using u(addSession);
        // The expiry is wall-clock time because the row outlives the process and must still make
        // sense after a restart.
        if (addSession.bind(1, r.session).bind(2, uid).bind(3, nowSeconds() + SESSION_SECONDS).step() != SQLITE_DONE)
            return false;
        r.code = OK;
        r.uid = std::to_string(uid);
        return true;
    }

    // Declared before the statements, so they are finalised before the connection closes.
    struct Closer {
        sqlite3 *db;
        ~Closer() { sqlite3_close_v2(db); }
    };
    sqlite3 *db;
    // Initialised from the member above, so db must stay declared before it.
    Closer closer{db};
    // Guards the connection and the statements below, whose bindings and cursors are shared by all
    // requests.
    std::mutex mutex;
    Stmt begin, commit, rollback, deviceUid, nameUsed, addPlayer, dropSessions, addSession, sessionUid, setValue,
        valueOf, top, above;
};

} // namespace

std::unique_ptr<RankStore> openSqliteStore(const std::string &file, std::string &error) {
    sqlite3 *db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, which makes the store's mutex a
    // requirement.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still hands back a connection that holds the message, so it is
        // read first and closed after.
        error = "cannot open " + file + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // WAL with NORMAL: a commit survives the service being killed; only a power cut can lose the last ones.
    char *message = nullptr;
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-65536;", nullptr,
                     nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db, SCHEMA, nullptr, nullptr, &message) != SQLITE_OK) {
        error = "cannot prepare " + file + ": " + (message ? message : "unknown error");
        sqlite3_free(message);
        sqlite3_close_v2(db);
        return nullptr;
    }
    auto store = std::make_unique<SqliteRankStore>(db);
    // The store owns the connection from here on: returning destroys it and its Closer closes db,
    // so a close here would be a second one.
    if (!store->ready()) {
        error = "cannot prepare the statements of " + file;
        return nullptr;
    }
    return store;
}

} // namespace rank
