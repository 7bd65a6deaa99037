// The user_game row: counters and assistant positions of the one player.
#include "Classes/data/Game.h"

#include "Classes/data/ModuleInstance.h"

#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"

#include <climits>

namespace data {

using platform::VariantMap;

const std::string Game::TABLE_GAME = "user_game";
const custom::EventName<int> Game::GOLD_CHANGE{"userGameGoldChange"};
const custom::EventName<int> Game::ACT_CHANGE{"userGameActChange"};

namespace {
ModuleInstance<Game> instance;

// The new total of a counter, or -1 when the change would take it below zero.
long long changedTotal(int current, long long change) {
    // The sum is made in 64 bits so that it cannot overflow: 2147483640 plus 10 is capped to
    // 2147483647, while 5 minus 6 gives -1 and is refused.
    long long total = static_cast<long long>(current) + change;
    if (total < 0) return -1;
    return total > INT_MAX ? INT_MAX : total;
}
} // namespace

Game *Game::getInstance() { return instance.get(); }

void Game::destroyInstance() { instance.destroy(); }

Game::Game() = default;
Game::~Game() = default;

void Game::init() {
    uid = User::getInstance()->getUID();
    db = DBConnector::shared();
    upgradePlayerTables(db, {TABLE_GAME});
    // Later writes are plain UPDATEs, which would change nothing without this row, so an empty
    // table gets one before the totals are read.
    if (db->getOne("SELECT COUNT(*) FROM user_game").asInt() == 0)
        db->query("REPLACE INTO user_game (uid) VALUES (?)", {uid});
    // Loaded now, so that a plus or reduce before the first read works from the stored totals.
    VariantMap row = db->getRow("SELECT gold, act FROM user_game WHERE uid = ? LIMIT 1", {uid}).asMap();
    gold = row["gold"].asInt();
    act = row["act"].asInt();
}

VariantMap Game::getDetail() {
    return db->getRow("SELECT * FROM user u JOIN user_game g ON u.uid = g.uid WHERE u.uid = ? LIMIT 1", {uid}).asMap();
}

bool Game::changeCounter(const char *column, const custom::EventName<int> &event, int &field, long long change) {
    // The sum starts from the loaded field, not from a fresh read of the row, so the field and the
    // column must stay in step; setCounter() sees to that.
    long long total = changedTotal(field, change);
    if (total < 0) return false;
    return setCounter(column, event, field, static_cast<int>(total));
}

// The column name is joined into the SQL text and must therefore be a fixed name from this class;
// the value and uid are bound as parameters.
bool Game::setCounter(const char *column, const custom::EventName<int> &event, int &field, int value) {
    // A counter that could not be stored is not spent: the next change starts from the stored total again.
    if (!db->query(std::string("UPDATE user_game SET ") + column + " = ? WHERE uid = ?", {value, uid})) return false;
    // The field is set before the event goes out, so a listener that calls getGold() or getAct()
    // gets the new total.
    field = value;
    dispatch(event, value);
    return true;
}

int Game::getGold() {
    // Zero also stands for "not loaded": a total of 0 is read from the database at each call, any
    // other value comes from memory.
    if (gold == 0) gold = getDetail()["gold"].asInt();
    return gold;
}

void Game::setGold(int g) { setCounter("gold", GOLD_CHANGE, gold, g); }

bool Game::goldPlus(int n) { return changeCounter("gold", GOLD_CHANGE, gold, n); }

// Widening comes before the minus sign, because negating an unsigned 3 would wrap to 4294967293
// instead of giving -3.
bool Game::goldReduce(unsigned n) { return changeCounter("gold", GOLD_CHANGE, gold, -static_cast<long long>(n)); }

int Game::getAct() {
    if (act == 0) act = getDetail()["act"].asInt();
    return act;
}

void Game::setAct(int a) { setCounter("act", ACT_CHANGE, act, a); }

bool Game::actPlus(int n) { return changeCounter("act", ACT_CHANGE, act, n); }

bool Game::actReduce(unsigned n) { return changeCounter("act", ACT_CHANGE, act, -static_cast<long long>(n)); }

void Game::setDate() { setDate(User::getTimeDate(0)); }

void Game::setDate(long) { setDate(); }

void Game::setDate(const std::string &text) { db->query("UPDATE user_game SET date = ? WHERE uid = ?", {text, uid}); }

std::string Game::getDate() { return db->getOne("SELECT date FROM user_game WHERE uid = ? LIMIT 1", {uid}).asString(); }

void Game::openAssisPosition(int type) {
    // The `= 0` condition in each UPDATE makes opening a position twice harmless: the second call
    // matches no row.
    if (type == 1)
        db->query("UPDATE user_game SET assis_left = 1 WHERE uid = ? AND assis_left = 0", {uid});
    else if (type == 2)
        db->query("UPDATE user_game SET assis_right = 1 WHERE uid = ? AND assis_right = 0", {uid});
}

int Game::getAssisOpen() {
    VariantMap row = db->getRow("SELECT assis_left, assis_right FROM user_game WHERE uid = ? LIMIT 1", {uid}).asMap();
    int left = row["assis_left"].asInt();
    int right = row["assis_right"].asInt();
    // The two equal cases are settled first, so the last two lines only have to tell which single
    // side is open: left 0 and right 1 falls through to 2.
    if (right == 1 && left == 1) return 3;
    if (right == 0 && left == 0) return 0;
    if (left == 1) return 1;
    return 2;
}

} // namespace data
