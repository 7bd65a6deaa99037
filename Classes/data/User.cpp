// The player row and the settings row of the one player, mirrored in memory and written on every change.
#include "Classes/data/User.h"

#include "Classes/data/Lang.h"
#include "Classes/data/Localized.h"
#include "Classes/data/ModuleInstance.h"
#include "Classes/data/StartLanguage.h"

#include "Classes/core/LibDate.h"
#include "Classes/data/UpgradeTables.h"
#include "Classes/db/DBConnector.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"

#include <algorithm>
#include <climits>

namespace data {

using platform::Variant;
using platform::VariantMap;

const std::string User::TABLE_USER = "user";
const std::string User::TABLE_SETTING = "user_setting";
const custom::EventName<int> User::GOLD_CHANGE{"userGoldChange"};
const VariantMap User::DEFAULT_USER_DATA = {{"uid", 1}, {"name", "user"}, {"gold", 0}};
// init reads these with at(), which throws on a missing key, so a key must not be dropped here
// while the INSERT still names it. The language has no entry because startLanguage() supplies it
// at run time.
const VariantMap User::DEFAULT_SETTING_DATA = {
    {"uid", 1}, {"bgm", 50}, {"se", 50}, {"guide", 0}, {"cguide", lesson::MINT}, {"first", 1}, {"guidTxt", 0}};

namespace {
ModuleInstance<User> instance;

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

User *User::getInstance() { return instance.get(); }

void User::destroyInstance() { instance.destroy(); }

User::User() = default;
User::~User() = default;

// Each table is upgraded before its rows are counted, because the count needs the table to exist.
// Defaults go in only when a table is empty, so an existing player's row is kept.
void User::init() {
    db = DBConnector::shared();
    upgradePlayerTables(db, {TABLE_USER});
    if (db->getOne("SELECT COUNT(*) FROM user").asInt() == 0) {
        const VariantMap &d = DEFAULT_USER_DATA;
        db->query("REPLACE INTO user (uid, name, gold) VALUES (?, ?, ?)", {d.at("uid"), d.at("name"), d.at("gold")});
    }
    upgradePlayerTables(db, {TABLE_SETTING});
    if (db->getOne("SELECT COUNT(*) FROM user_setting").asInt() == 0) {
        const VariantMap &d = DEFAULT_SETTING_DATA;
        db->query("REPLACE INTO user_setting (uid, bgm, se, guide, cguide, first, guidTxt, language) VALUES (?, ?, ?, "
                  "?, ?, ?, ?, ?)",
                  {d.at("uid"), d.at("bgm"), d.at("se"), d.at("guide"), d.at("cguide"), d.at("first"), d.at("guidTxt"),
                   startLanguage()});
    }
    // The uid is taken over before the setters below run, since the updates of the user table
    // select their row by it.
    VariantMap row = getUserData();
    if (row.count("uid") && row["uid"].asInt() > 0) uid = row["uid"].asInt();
    // Read whole: a purse edited past the game's range is brought back inside it, never wrapped round.
    const long long stored = row["gold"].asInt64();
    // For example, a stored 3000000000 becomes 2147483647 and a stored -5 becomes 0. The member is
    // set here, ahead of setGold, so it holds a valid amount even if that write fails.
    gold = static_cast<int>(std::clamp<long long>(stored, 0, INT_MAX));
    if (gold != stored)
        platform::log(platform::LogLevel::Warn, "the purse held %lld gold, outside 0 to %d: it now holds %d", stored,
                      INT_MAX, gold);
    setGold(gold);
    setName(row["name"].asString());
    setDate();
    setBGM(row["bgm"].asInt());
    setSE(row["se"].asInt());
    setFirstPlay(row["first"].asBool());
    setGuideID(row["cguide"].asInt());
    setGuide(row["guide"].asBool());
    setGuidTextClose(row["guidTxt"].asBool());
    language = row["language"].asString();
}

void User::showChosenLanguage() { Lang::setLanguage(chosenLanguage(language)); }

std::string User::getTimeDate(long) {
    custom::LibDate now;
    now.set(static_cast<long>(platform::Clock::now()));
    return now.datetime("-", " ", ":", true);
}

// Both tables have a uid column, but the join makes them equal, so it does not matter which one
// the map keeps.
VariantMap User::getUserData() {
    return db->getRow("SELECT * FROM user u JOIN user_setting s ON u.uid = s.uid LIMIT 1").asMap();
}

void User::setGold(int g) { writeGold(g); }

// The row is written first, then the member, then the event goes out, so a listener that calls
// getGold() already sees the new amount.
bool User::writeGold(int g) {
    // Gold that could not be stored is neither spent nor earned.
    if (!db->query("UPDATE user SET gold = ? WHERE uid = ?", {g, uid})) return false;
    gold = g;
    dispatch(GOLD_CHANGE, g);
    return true;
}

// A negative n spends. The sum is made in 64 bits: 2147483647 + 1 gives 2147483648, which is
// capped at INT_MAX instead of overflowing, while 5 + -8 gives -3 and is refused.
bool User::goldPlus(int n) {
    long long total = static_cast<long long>(gold) + n;
    if (total < 0) return false;
    return writeGold(clampToInt(total));
}

bool User::goldReduce(unsigned n) {
    // Compared as signed 64-bit values: an unsigned subtraction would wrap round instead of going negative.
    long long total = static_cast<long long>(gold) - static_cast<long long>(n);
    if (total < 0) return false;
    // No clamp is needed: the total is at least 0 here and cannot exceed the current gold.
    return writeGold(static_cast<int>(total));
}

// Sends the current amount again without writing anything, so that screens which have just begun
// listening can show it.
void User::getUserInit() { dispatch(GOLD_CHANGE, gold); }

void User::setName(const std::string &text) {
    name = text;
    db->query("UPDATE user SET name = ? WHERE uid = ?", {text, uid});
}

// The time text selects the std::string overload, which does the writing; the long overload comes
// through here too.
void User::setDate() { setDate(getTimeDate(0)); }

void User::setDate(long) { setDate(); }

void User::setDate(const std::string &text) { db->query("UPDATE user SET date = ? WHERE uid = ?", {text, uid}); }

std::string User::getDate() { return db->getOne("SELECT date FROM user WHERE uid = ? LIMIT 1", {uid}).asString(); }

// SQL cannot bind a column name as a parameter, so the name is joined into the statement and only
// the value is bound.
bool User::setSetting(const char *column, int value) {
    // `column` is always one of this module's own setting names, never text from outside.
    return db->query(std::string("UPDATE user_setting SET ") + column + " = ? WHERE uid = 1", {value});
}

void User::setBGM(int v) {
    bgm = v;
    setSetting("bgm", v);
}

void User::setSE(int v) {
    se = v;
    setSetting("se", v);
}

// The switch shares the se volume: off stores 0 and on stores 1, replacing the earlier volume, and
// getSoundEffect takes any other value than 0 as on.
void User::setSoundEffect(bool on) { setSE(on ? 1 : 0); }

void User::setFirstPlay(bool on) {
    firstPlay = on;
    setSetting("first", on ? 1 : 0);
}

// The lesson id lives in the column cguide; the column guide holds the separate flag that setGuide
// writes.
void User::setGuideID(int id) {
    guideID = id;
    setSetting("cguide", id);
}

void User::setGuide(bool on) {
    guide = on;
    setSetting("guide", on ? 1 : 0);
}

void User::setGuidTextClose(bool closed) {
    guidTextClose = closed;
    setSetting("guidTxt", closed ? 1 : 0);
}

// Unlike the other settings this one has no member: each call reads the row, so setAutoBattle has
// only the column to update.
bool User::isAutoBattle() { return db->getOne("SELECT auto FROM user_setting LIMIT 1").asInt() != 0; }

void User::setAutoBattle(bool on) { setSetting("auto", on ? 1 : 0); }

// The language check comes first, so an unknown language never reaches the query, and the member
// changes only after the row is stored.
bool User::setLanguage(const std::string &chosen) {
    if (!isLanguage(chosen) || !db->query("UPDATE user_setting SET language = ? WHERE uid = 1", {chosen})) return false;
    language = chosen;
    // The player's choice outlasts the one the run was started with.
    setRunLanguage("");
    return Lang::setLanguage(chosen);
}

} // namespace data
