// A fresh save for one test: its own writable dir, a resource root with a catalogue, and no open connection.
#pragma once

#include "Classes/db/DBConnector.h"
#include "Classes/db/Table.h"
#include "platform/base/EventDispatcher.h"
#include "platform/base/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// The writable and resource directories are members, so they still exist while TearDown closes the
// connections. Database errors are counted through the global dispatcher, which lets a test demand
// that there were none.
class SaveFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Connections left from an earlier test are closed before the writable directory changes
        // under them.
        DBConnector::destroyInstance();
        platform::Files::reset();
        platform::Files::setWritableDir(data.dir());
        platform::Files::setResourceRoot(resources.dir());
        Table::getInstance()->reset();
        errors = 0;
        errorListener =
            custom::listenOn(platform::EventDispatcher::global(), DBSqlite::DB_ERR, [this](const int &code) {
                ++errors;
                lastError = code;
            });
    }
    void TearDown() override {
        // The listener captures this and the dispatcher is global, so leaving it there would call
        // into a destroyed fixture.
        platform::EventDispatcher::global().remove(errorListener);
        DBConnector::destroyInstance();
        Table::getInstance()->reset();
        platform::Files::reset();
    }

    void writeResource(const std::string &name, const std::string &text) {
        std::filesystem::path path = resources.path() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Files already in the resource root under the same names are overwritten.
    void copyFixtures() {
        std::filesystem::copy(std::string(MANOR_FIXTURES_DIR) + "/db", resources.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    // Names and schemas go into the XML as they are, without escaping, so they must not contain
    // marks such as < or &.
    static std::string catalogue(const std::vector<std::pair<std::string, std::string>> &tables) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array><dict>";
        for (const auto &[name, schema] : tables)
            xml += "<key>" + name + "</key><string>" + schema + "</string>";
        return xml + "</dict></array></plist>";
    }
    DBSqlite *db() { return DBConnector::shared(); }
    // Every row of a table as text, ordered by its first column, for before/after comparisons.
    std::string dump(const std::string &table) {
        std::string out;
        platform::Variant rows = db()->getAll("SELECT * FROM " + DBSqlite::quoteIdentifier(table) + " ORDER BY 1");
        for (const platform::Variant &row : rows.asList()) {
            std::vector<std::string> cells;
            for (const auto &[k, v] : row.asMap())
                cells.push_back(k + "=" + v.asString());
            // Sorting the cells makes the text independent of the column order. A NULL shows as an
            // empty value, as in note=;.
            std::sort(cells.begin(), cells.end());
            for (const std::string &c : cells)
                out += c + ";";
            out += "\n";
        }
        return out;
    }

    testing_support::TempDir data;
    testing_support::TempDir resources;
    int errors = 0;
    int lastError = 0;
    platform::ListenerHandle errorListener;
};
