// Builds the temporary resource root and save directory of one data-module test.
#include "tests/support/TempSave.h"
#include "tests/support/TestLanguage.h"

#include "Classes/data/Item.h"
#include "Classes/data/Localized.h"
#include "Classes/data/Modules.h"
#include "Classes/data/StartLanguage.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/Table.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Random.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TaskPool.h"
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testing_support {

std::string shippedSqlDir() { return std::string(MANOR_RESOURCES_DIR) + "/sql"; }
std::string fixturesDataDir() { return std::string(MANOR_FIXTURES_DIR) + "/data"; }

namespace {
// Binary mode on both the read and the write keeps the line endings of a copied CSV byte for byte.
std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The newline stays in the result: "iid,name\n1,x\n" gives "iid,name\n". Text with no newline
// gives an empty string, because npos + 1 wraps round to 0.
std::string headerOf(const std::string &csv) { return csv.substr(0, csv.find('\n') + 1); }

// Fixes the time zone before epochOf() calls mktime, which reads local time, and restarts the
// shared random sequence so each save begins with the same rolls.
void resetPlatform() {
    setenv("TZ", "UTC", 1);
    tzset();
    platform::Random::shared().seed(1);
}
} // namespace

void TempSave::destroyModules() {
    // Jobs still queued for the background worker hold modules and the connection: let them end first.
    platform::TaskPool::getInstance()->waitIdle();
    platform::MainQueue::clear();
    data::Modules::destroyAll();
}

// The order matters: the previous test's modules end before anything global changes, the folder is
// filled before Files points at it, and the clock is set last, once the time zone is UTC.
TempSave::TempSave(const std::vector<std::string> &fixtureSets, Fill fill) {
    destroyModules();
    data::setCurrentLanguage(data::languages().front());
    // A fresh save takes the system's language: the machine's locale must not decide what a test reads.
    data::setSystemLanguage(testLanguage());
    data::setRunLanguage("");
    resetPlatform();
    writable = dir.dir() + "save/";
    resources = dir.dir() + "res/";
    fs::create_directories(writable);
    fs::create_directories(resources + "sql");

    fs::copy_file(shippedSqlDir() + "/sql.xml", resources + "sql/sql.xml");
    for (const auto &entry : fs::directory_iterator(shippedSqlDir())) {
        if (entry.path().extension() != ".csv") continue;
        std::string text = readFile(entry.path());
        // The modules word their board lines from the text table, so it is the shipped one unless a set has its own.
        const bool texts = entry.path().stem() == "lang";
        writeFile(resources + "sql/" + entry.path().filename().string(),
                  fill == Fill::Shipped || texts ? text : headerOf(text));
    }
    // Sets are laid over the CSVs written above, so copying must overwrite. With sets A and B both
    // holding item.csv, B's copy is the one left.
    for (const std::string &set : fixtureSets) {
        fs::path folder = fs::path(fixturesDataDir()) / set;
        // A misspelt set name stops the test here instead of leaving it to run on header-only
        // tables.
        if (!fs::is_directory(folder)) throw std::runtime_error("no fixture set " + folder.string());
        for (const auto &entry : fs::directory_iterator(folder))
            fs::copy_file(entry.path(), resources + "sql/" + entry.path().filename().string(),
                          fs::copy_options::overwrite_existing);
    }

    platform::Files::reset();
    platform::Files::setResourceRoot(resources);
    platform::Files::setWritableDir(writable);
    Table::getInstance()->reset();
    setNow(START);
}

// The body runs before the dir member is destroyed, so the modules and the connection are gone by
// the time the folder is deleted.
TempSave::~TempSave() {
    destroyModules();
    data::setCurrentLanguage(data::languages().front());
    Table::getInstance()->reset();
    platform::Files::reset();
    platform::Clock::reset();
}

// Takes the table name without its extension. Unlike writeCatalogue(), it does not reset Table.
void TempSave::writeCsv(const std::string &table, const std::string &text) {
    writeFile(resources + "sql/" + table + ".csv", text);
}

void TempSave::writeCatalogue(const std::string &xml) {
    writeFile(resources + "sql/sql.xml", xml);
    Table::getInstance()->reset();
}

DBSqlite *TempSave::db() { return DBConnector::shared(); }

// Columns pass through a sorted map, so the text does not depend on the order a row yields them. A
// user_item row reads "amount=5;iid=110104;uid=1;".
std::string TempSave::dump(const std::string &table) {
    std::string out;
    platform::Variant rows = db()->getAll("SELECT * FROM " + DBSqlite::quoteIdentifier(table) + " ORDER BY rowid");
    for (const platform::Variant &row : rows.asList()) {
        std::map<std::string, std::string> sorted;
        for (const auto &[key, value] : row.asMap())
            sorted[key] = value.asString();
        for (const auto &[key, value] : sorted)
            out += key + "=" + value + ";";
        out += "\n";
    }
    return out;
}

std::string TempSave::dumpAll(const std::vector<std::string> &tables) {
    std::string out;
    for (const std::string &table : tables)
        out += "[" + table + "]\n" + dump(table);
    return out;
}

int TempSave::count(const std::string &sql) { return db()->getOne(sql).asInt(); }

// The amount replaces the old stock and is not added to it: 5 and then 3 leaves 3.
void TempSave::setStock(int iid, int amount) {
    data::Item::getInstance();
    db()->query("REPLACE INTO user_item (uid, iid, amount) VALUES (1, ?, ?)", {iid, amount});
}

// `when` goes into the SQL as written, while the trigger name is quoted. The trigger is stored in
// save.db, so it outlives restart(), and a second one under the same name is refused.
bool TempSave::refuseWrites(const std::string &when, const std::string &trigger) {
    return db()->query("CREATE TRIGGER " + DBSqlite::quoteIdentifier(trigger) + " " + when +
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END");
}

int stock(int iid) { return data::Item::getInstance()->getUserItemAmountByIID(iid); }

// Reads the text in the process's time zone, with -1 letting mktime work out daylight saving.
// Under UTC, START gives 1433147400. Text that does not match the format throws.
int64_t TempSave::epochOf(const std::string &localTime) {
    std::tm tm{};
    if (!strptime(localTime.c_str(), "%Y-%m-%d %H:%M:%S", &tm)) throw std::runtime_error("bad time " + localTime);
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

void TempSave::setNow(const std::string &localTime) { platform::Clock::setNow(epochOf(localTime)); }

// Counts from the simulated time, so calls add up: 3600 twice moves START to 10:30. A negative
// number moves the clock back.
void TempSave::advance(int64_t seconds) { platform::Clock::setNow(platform::Clock::now() + seconds); }

int64_t TempSave::now() const { return platform::Clock::now(); }

} // namespace testing_support
