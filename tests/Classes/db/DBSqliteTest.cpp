// The save connection: results as text, failures as values plus "databaseError", bound parameters.
#include "Classes/db/DBSqlite.h"
#include "platform/base/Random.h"
#include "tests/Classes/db/SaveFixture.h"

#include <sqlite3.h>

#include <sys/stat.h>

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

// Adds an item table to the fresh save for the tests below. One row is complete and the other has
// a NULL name, which covers both ordinary text and the NULL case. The price column is REAL, so the
// 2 inserted there reads back as "2.0".
class DBSqliteTest : public SaveFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first: it points the save at this test's directory and
        // starts the error count that is checked below.
        SaveFixture::SetUp();
        ASSERT_TRUE(db()->query("CREATE TABLE item (iid INTEGER PRIMARY KEY, name TEXT, price REAL);"
                                "INSERT INTO item VALUES (100101, '金币', 1.5), (100102, NULL, 2)"));
        ASSERT_EQ(0, errors);
    }
};

TEST_F(DBSqliteTest, ReadsAsTheModulesExpect) {
    struct Case {
        const char *name;
        std::function<Variant()> call;
        Variant expected;
        int errorsAfter;
    };
    // An empty result and a failure are told apart by value for getOne and getRow: no row gives
    // empty text or an empty map, a failure gives a null Variant. getAll returns an empty list
    // either way, so there only the error event shows the failure. The lambdas run later, in the
    // loop, after the count has been cleared.
    const Case cases[] = {
        {"one value as text", [&] { return db()->getOne("SELECT price FROM item WHERE iid=100101"); }, Variant("1.5"),
         0},
        {"count of an empty selection", [&] { return db()->getOne("SELECT COUNT(*) FROM item WHERE iid=0"); },
         Variant("0"), 0},
        {"no row", [&] { return db()->getOne("SELECT name FROM item WHERE iid=0"); }, Variant(""), 0},
        {"NULL reads as empty text", [&] { return db()->getOne("SELECT name FROM item WHERE iid=100102"); },
         Variant(""), 0},
        {"failing getOne", [&] { return db()->getOne("SELECT nope FROM item"); }, Variant(), 1},
        {"row as a map", [&] { return db()->getRow("SELECT iid, name FROM item WHERE iid=100101"); },
         Variant(VariantMap{{"iid", Variant("100101")}, {"name", Variant("金币")}}), 0},
        {"no row is an empty map", [&] { return db()->getRow("SELECT * FROM item WHERE iid=0"); },
         Variant(VariantMap{}), 0},
        {"failing getRow", [&] { return db()->getRow("SELECT * FROM missing"); }, Variant(), 1},
        {"every row in order", [&] { return db()->getAll("SELECT iid FROM item ORDER BY iid DESC"); },
         Variant(VariantList{Variant(VariantMap{{"iid", Variant("100102")}}),
                             Variant(VariantMap{{"iid", Variant("100101")}})}),
         0},
        {"failing getAll is an empty list", [&] { return db()->getAll("SELECT * FROM missing"); },
         Variant(VariantList{}), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so errorsAfter is the count for that call alone.
        errors = 0;
        EXPECT_EQ(c.expected, c.call());
        EXPECT_EQ(c.errorsAfter, errors);
    }
}

TEST_F(DBSqliteTest, AFailingStatementLeavesTheEarlierOnesApplied) {
    // The statements run one by one with no transaction around them. Row 1 is inserted and stays,
    // the unknown table stops the run with one error, and row 2 is never reached.
    EXPECT_FALSE(db()->query("INSERT INTO item VALUES (1, 'a', 0); INSERT INTO nope VALUES (1); "
                             "INSERT INTO item VALUES (2, 'b', 0)"));
    EXPECT_EQ(1, errors);
    EXPECT_EQ(SQLITE_ERROR, lastError);
    EXPECT_EQ("1", db()->getOne("SELECT COUNT(*) FROM item WHERE iid=1").asString());
    EXPECT_EQ("0", db()->getOne("SELECT COUNT(*) FROM item WHERE iid=2").asString());
}

TEST_F(DBSqliteTest, ConstraintFailureCarriesItsResultCode) {
    // 100101 is already taken as primary key. The event carries SQLite's primary result code, so
    // the comparison needs no masking of an extended code.
    EXPECT_FALSE(db()->query("INSERT INTO item VALUES (100101, 'dup', 0)"));
    EXPECT_EQ(SQLITE_CONSTRAINT, lastError);
}

TEST_F(DBSqliteTest, OutsideTextIsBoundNeverPasted) {
    const std::string name = "Robert'); DROP TABLE item;--";
    EXPECT_TRUE(db()->query("INSERT INTO item (iid, name) VALUES (?, ?)", {Variant(7), Variant(name)}));
    EXPECT_EQ(Variant(name), db()->getOne("SELECT name FROM item WHERE iid=?", {Variant(7)}));
    EXPECT_TRUE(db()->exist("item"));
    // iid is an INTEGER PRIMARY KEY and therefore the rowid, so the explicit 7 is also the last
    // insert id. The reads in between do not disturb it or the change count.
    EXPECT_EQ(7, db()->insertID());
    EXPECT_EQ(1, db()->changes());
    Variant row = db()->getRow("SELECT name FROM item WHERE iid=? AND name=?", {Variant(7), Variant(name)});
    EXPECT_EQ(Variant(name), row.get("name"));
    // A null Variant binds as NULL, and IS is needed because = never matches NULL. Row 7 was
    // inserted without a price and is the only match.
    EXPECT_EQ(1u, db()->getAll("SELECT * FROM item WHERE price IS ?", {Variant()}).size());
}

TEST_F(DBSqliteTest, ParametersRunAcrossTheStatementsOfOneText) {
    // The list is used up from left to right: the first UPDATE takes 3 and 100101, the second
    // takes 4.5 and 100102. SQLite numbers the placeholders of each prepared statement from 1
    // again, so the position in the list has to be carried from one statement to the next.
    EXPECT_TRUE(db()->query("UPDATE item SET price=? WHERE iid=?; UPDATE item SET price=? WHERE iid=?",
                            {Variant(3), Variant(100101), Variant(4.5), Variant(100102)}));
    EXPECT_EQ("3.0", db()->getOne("SELECT price FROM item WHERE iid=100101").asString());
    EXPECT_EQ("4.5", db()->getOne("SELECT price FROM item WHERE iid=100102").asString());
}

TEST_F(DBSqliteTest, ExistAndImport) {
    EXPECT_TRUE(db()->exist("item"));
    EXPECT_FALSE(db()->exist("user_item"));
    // The whole text is compared as one table name; as part of the SQL its OR condition would
    // match every row.
    EXPECT_FALSE(db()->exist("x' OR '1'='1"));
    EXPECT_TRUE(db()->import("anything"));
    EXPECT_EQ(0, errors);
}

TEST_F(DBSqliteTest, OpensInWalWithFullSync) {
    EXPECT_EQ("wal", db()->getOne("PRAGMA journal_mode").asString());
    // 2 is SQLite's number for FULL. Unlike the WAL mode, which is recorded in the database file,
    // this setting belongs to the connection and has to be made on each open.
    EXPECT_EQ("2", db()->getOne("PRAGMA synchronous").asString());
    EXPECT_EQ(data.dir() + "save.db", db()->path());
}

TEST_F(DBSqliteTest, OrderByRandomReplaysUnderASeed) {
    for (int i = 0; i < 20; ++i)
        db()->query("INSERT INTO item (iid, name) VALUES (" + std::to_string(i) + ", 'm')");
    auto draw = [&] {
        // Seeding again before each draw makes both queries start from the same generator state.
        // The orders can only be relied on to match if SQL random() takes its numbers from this
        // shared generator. With 20 added rows and the 2 from the set-up, a match by chance is
        // very unlikely.
        platform::Random::shared().seed(99);
        std::string order;
        for (const Variant &row : db()->getAll("SELECT iid FROM item ORDER BY random()").asList())
            order += row.get("iid").asString() + ",";
        return order;
    };
    EXPECT_EQ(draw(), draw());
}

TEST_F(DBSqliteTest, AFileThatCannotBeOpenedIsReported) {
    // A directory under the database's name makes the open fail without relying on file
    // permissions.
    std::filesystem::create_directory(data.path() / "dir.db");
    DBSqlite broken;
    EXPECT_FALSE(broken.setDB("dir.db"));
    EXPECT_EQ(1, errors);
    EXPECT_NE(0, lastError);
    EXPECT_FALSE(broken.query("SELECT 1"));
    EXPECT_TRUE(broken.getOne("SELECT 1").isNull());
    EXPECT_EQ(Variant(VariantList{}), broken.getAll("SELECT 1"));
    EXPECT_FALSE(broken.exist("item"));
    // One report comes from setDB() and three more from the four calls after it. Each of those
    // calls still returns its usual failure value on a connection that never opened.
    EXPECT_EQ(4, errors);
}

// The statements the game runs again and again are kept prepared: a second run of a text must read as a
// first one would, whatever the runs before it bound, left unread or changed in the tables' shape.
TEST_F(DBSqliteTest, AStatementRunAgainReadsAsAFreshOne) {
    const std::string price = "SELECT price FROM item WHERE iid = ?";
    EXPECT_EQ(Variant("1.5"), db()->getOne(price, {100101}));
    EXPECT_EQ(Variant("2.0"), db()->getOne(price, {100102}));
    // No parameter is given, so the placeholder must be NULL again and iid = NULL matches no row.
    // If 100102 were still bound, this would read "2.0".
    EXPECT_EQ(Variant(""), db()->getOne(price)) << "a value bound by an earlier run is not kept";
    // A first-row read stops early; the kept statement must not hold the save's read lock after it.
    EXPECT_EQ(Variant("100101"), db()->getOne("SELECT iid FROM item ORDER BY iid"));
    // A separate raw handle on the same file, because a lock held by the kept statement can only
    // be noticed from another connection.
    sqlite3 *other = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((data.dir() + "save.db").c_str(), &other));
    // Starts at -1 so that a callback that never ran is not mistaken for the expected 0.
    int busy = -1;
    // The checkpoint's first column is 1 when a reader kept it from emptying the log.
    sqlite3_exec(
        other, "PRAGMA wal_checkpoint(TRUNCATE)",
        [](void *out, int, char **values, char **) {
            *static_cast<int *>(out) = std::atoi(values[0]);
            // A result other than 0 would make sqlite3_exec abort.
            return 0;
        },
        &busy, nullptr);
    EXPECT_EQ(0, busy) << "a reader still holds the log";
    sqlite3_close(other);
    // The table made anew with other columns: the kept statement follows it.
    ASSERT_TRUE(db()->query("DROP TABLE item; CREATE TABLE item (iid INTEGER PRIMARY KEY, extra TEXT, price REAL);"
                            "INSERT INTO item VALUES (100101, 'x', 7)"));
    EXPECT_EQ(Variant("7.0"), db()->getOne(price, {100101}));
    // Closed and opened again, the save's statements are prepared anew on the new handle.
    db()->close();
    // The row comes from the file, so it survives the close; the kept statements do not, as they
    // belong to the old handle.
    ASSERT_TRUE(db()->setDB());
    EXPECT_EQ(Variant("7.0"), db()->getOne(price, {100101}));
    EXPECT_EQ(0, errors);
}
