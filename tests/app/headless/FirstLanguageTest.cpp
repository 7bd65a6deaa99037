// The bot reads an English screen back into the first language through the save's own tables.
#include "FirstLanguage.h"
#include "SaveCheck.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

// The two tables keep their languages differently: item holds the first language in name beside
// name_en_us, while lang names its columns by the language codes themselves. One learn with
// "en-us" has to take in both, or either Wood or Cancel would come back unchanged.
TEST(FirstLanguage, PutsShownTextsBackIntoTheFirstLanguage) {
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "save.db").string();
    sqlite3 *db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db,
                                      "CREATE TABLE item (iid INTEGER, name TEXT, name_en_us TEXT);"
                                      "INSERT INTO item VALUES (1, '木材', 'Wood'), (2, '金币', 'Gold');"
                                      "CREATE TABLE lang (id INTEGER, \"zh-cn\" TEXT, \"en-us\" TEXT);"
                                      "INSERT INTO lang VALUES (192312, '取消', 'Cancel'), (3, '荒芜星野', 'Barren Wilds');",
                                      nullptr, nullptr, nullptr));
    sqlite3_close(db);
    SaveCheck save{path};
    FirstLanguage first;
    ASSERT_TRUE(first.learn(save, "en-us"));

    // An amount after x is joined to the name and loses its comma, while +5 keeps its space. A
    // line break in a shown text matches the space in the table, and unknown or blank texts come
    // back as they were.
    const struct {
        const char *shown, *expected;
    } cases[] = {
        {"Wood", "木材"},           {"Cancel", "取消"},        {"  Cancel  ", "  取消  "}, // padded on its plate
        {"Wood x5", "木材x5"},      {"Gold x1,200", "金币x1200"}, {"Wood +5", "木材 +5"},
        {"Barren\nWilds", "荒芜星野"},        {"Unknown words", "Unknown words"}, {"   ", "   "},
    };
    for (const auto &c : cases) EXPECT_EQ(c.expected, first.of(c.shown)) << c.shown;
}
