// Bringing tables up to the catalogue: first start, unchanged starts, changed schemas and CSVs, and failures
// that must leave the save as it was.
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Table.h"
#include "tests/Classes/db/SaveFixture.h"

#include <sqlite3.h>

#include <functional>

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

namespace {
// NOT NULL on the name and INTEGER PRIMARY KEY on the id are what the bad-row cases further down
// run into or get past.
const std::string kItem = "CREATE TABLE item (iid INTEGER PRIMARY KEY, name TEXT NOT NULL, price INTEGER DEFAULT 0)";
const std::string kItemCsv = "iid,name,price\n100101,金币,1\n100102,宝石,50\n";
// One schema text with two statements, the table and its index. It is stored and compared as a
// whole, so a change to the index alone also counts as a new schema.
const std::string kUserItem = "CREATE TABLE user_item (iid INTEGER PRIMARY KEY, amount INTEGER DEFAULT 0, note TEXT);"
                              "CREATE INDEX user_item_amount ON user_item (amount)";
} // namespace

using UpgradeTest = SaveFixture;

// A static table comes with a CSV and is filled from it; a player table has only a schema and
// starts empty. Both store their schema text, which later starts compare against.
TEST_F(UpgradeTest, FirstStartCreatesTablesAndFillsStaticData) {
    UpgradeReport r = db()->upgradeStaticTable("item", kItem, kItemCsv);
    EXPECT_EQ(UpgradeReport::Created, r.action);
    EXPECT_EQ(2, r.rowsImported);
    EXPECT_EQ(UpgradeReport::Created, db()->upgradePlayerTable("user_item", kUserItem).action);
    EXPECT_EQ("iid=100101;name=金币;price=1;\niid=100102;name=宝石;price=50;\n", dump("item"));
    EXPECT_EQ("", dump("user_item"));
    EXPECT_EQ(kUserItem, db()->storedSchema("user_item"));
    EXPECT_EQ(0, errors);
}

TEST_F(UpgradeTest, SecondStartWithTheSameFilesChangesNothing) {
    db()->upgrade("item", kItem, kItemCsv);
    db()->upgrade("user_item", kUserItem);
    db()->query("INSERT INTO user_item (iid, amount) VALUES (100101, 5)");
    // SQLite counts the rows changed on this connection since it was opened. The same number
    // afterwards shows that an unchanged start inserted, updated or deleted nothing, not even the
    // same values again.
    const int before = sqlite3_total_changes(db()->handle());
    EXPECT_EQ(UpgradeReport::Unchanged, db()->upgradeStaticTable("item", kItem, kItemCsv).action);
    // Blanks around the whole text are ignored in the comparison.
    EXPECT_EQ(UpgradeReport::Unchanged, db()->upgradePlayerTable("user_item", "  " + kUserItem + "\n").action);
    EXPECT_EQ(before, sqlite3_total_changes(db()->handle()));
}

// The first case keeps the number of rows and changes only a price from 1 to 7, so comparing row
// counts would not be enough to see it.
TEST_F(UpgradeTest, ChangedStaticCsvReachesTheSave) {
    struct Case {
        const char *name;
        std::string csv;
        std::string rows;
    };
    const Case cases[] = {
        {"same count, changed value", "iid,name,price\n100101,金币,7\n100102,宝石,50\n",
         "iid=100101;name=金币;price=7;\niid=100102;name=宝石;price=50;\n"},
        {"one more row", "iid,name,price\n100101,金币,7\n100102,宝石,50\n110104,太空能量,2\n",
         "iid=100101;name=金币;price=7;\niid=100102;name=宝石;price=50;\niid=110104;name=太空能量;price=2;\n"},
        {"one row fewer", "iid,name,price\n100102,宝石,50\n", "iid=100102;name=宝石;price=50;\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with the table filled from the original file, whatever the case before
        // it left behind.
        db()->query("DROP TABLE IF EXISTS item");
        db()->upgrade("item", kItem, kItemCsv);
        EXPECT_EQ(UpgradeReport::Refilled, db()->upgradeStaticTable("item", kItem, c.csv).action);
        EXPECT_EQ(c.rows, dump("item"));
        // The refill has to record what it imported; otherwise each later start would fill the
        // table again.
        EXPECT_EQ(UpgradeReport::Unchanged, db()->upgradeStaticTable("item", kItem, c.csv).action) << "once";
    }
}

// Shipped rows changed in the save (by hand, or by a tool) are put back from the file at the next start.
TEST_F(UpgradeTest, StaticRowsEditedInTheSaveArePutBack) {
    struct Case {
        const char *name;
        // The cases cover each way of spoiling a row. SQLite keeps the word 'many' even in an
        // INTEGER column, and the changed id leaves the number of rows as it was.
        const char *edit;
    };
    const Case cases[] = {
        {"a changed value", "UPDATE item SET price = 0 WHERE iid = 100102"},
        {"a word for a number", "UPDATE item SET price = 'many' WHERE iid = 100101"},
        {"an added row", "INSERT INTO item (iid, name, price) VALUES (100103, '假', 1)"},
        {"a deleted row", "DELETE FROM item WHERE iid = 100101"},
        {"a row and its number swapped", "UPDATE item SET iid = 100109 WHERE iid = 100101"},
    };
    const std::string shipped = "iid=100101;name=金币;price=1;\niid=100102;name=宝石;price=50;\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db()->query("DROP TABLE IF EXISTS item");
        db()->upgrade("item", kItem, kItemCsv);
        ASSERT_TRUE(db()->query(c.edit));
        // File and schema are the same as at the first fill, so the difference can only be found
        // by looking at the rows in the save.
        EXPECT_EQ(UpgradeReport::Refilled, db()->upgradeStaticTable("item", kItem, kItemCsv).action);
        EXPECT_EQ(shipped, dump("item"));
    }
}

// A static table holds nothing of the player's, so a new schema drops it and fills it from the new
// file. No old row is carried over.
TEST_F(UpgradeTest, ChangedStaticSchemaRecreatesTheTable) {
    db()->upgrade("item", kItem, kItemCsv);
    const std::string changed = "CREATE TABLE item (iid INTEGER PRIMARY KEY, name TEXT NOT NULL, space INTEGER)";
    EXPECT_EQ(UpgradeReport::Recreated,
              db()->upgradeStaticTable("item", changed, "iid,name,space\n100101,金币,0\n").action);
    EXPECT_EQ("iid=100101;name=金币;space=0;\n", dump("item"));
}

// The new form loses note and gains fresh. Player rows are copied by the columns both forms share,
// and a new column takes its default.
TEST_F(UpgradeTest, PlayerRowsSurviveAddedAndDroppedColumns) {
    db()->upgrade("user_item", kUserItem);
    // Amount is twice the id, so the query below can tell whether each value stayed with its own
    // row. Row 3 has a NULL note among the texts.
    for (int i = 0; i < 150; ++i)
        db()->query("INSERT INTO user_item (iid, amount, note) VALUES (?, ?, ?)",
                    {Variant(i), Variant(i * 2), i == 3 ? Variant() : Variant("n" + std::to_string(i))});
    const std::string next = "CREATE TABLE user_item (iid INTEGER PRIMARY KEY, amount INTEGER DEFAULT 0, "
                             "fresh INTEGER DEFAULT 7);CREATE INDEX user_item_amount ON user_item (amount)";
    EXPECT_EQ(UpgradeReport::Copied, db()->upgradePlayerTable("user_item", next).action);
    EXPECT_EQ("150", db()->getOne("SELECT COUNT(*) FROM user_item").asString());
    EXPECT_EQ("150", db()->getOne("SELECT COUNT(*) FROM user_item WHERE fresh=7 AND amount=iid*2").asString());
    EXPECT_EQ(next, db()->storedSchema("user_item"));
    // The old table is set aside under this name during the copy and must be gone once the copy
    // has succeeded.
    EXPECT_FALSE(db()->exist("user_item_upgrade_old"));
    // The next start sees the same text and leaves the table alone.
    EXPECT_EQ(UpgradeReport::Unchanged, db()->upgradePlayerTable("user_item", next).action);
    EXPECT_EQ(0, errors);
}

// A renamed column looks to the upgrade like one column dropped and another added, since columns
// are matched by name. The values in amt have nowhere to go, so the report must name the column
// and the save must be copied before the change.
TEST_F(UpgradeTest, ARenamedColumnIsNotLostUnseen) {
    db()->upgrade("user_item", kUserItem);
    db()->query("INSERT INTO user_item (iid, amount, note) VALUES (1, 5, NULL), (2, 6, NULL)");
    // Someone renamed a column of the stored table: the shipped form no longer knows it.
    ASSERT_TRUE(db()->query("ALTER TABLE user_item RENAME COLUMN amount TO amt"));
    const std::string backup = db()->backupPath();
    // Checked first, so the file found afterwards must have been made by this upgrade.
    ASSERT_FALSE(std::filesystem::exists(backup));
    // The extra index changes the schema text, which makes sure that the upgrade has work to do.
    UpgradeReport r = db()->upgradePlayerTable("user_item", kUserItem + ";CREATE INDEX n ON user_item (note)");
    EXPECT_EQ(UpgradeReport::Copied, r.action);
    EXPECT_EQ(std::vector<std::string>{"amt"}, r.droppedColumns);
    // The values the copy could not carry are in the copy of the save made before it.
    ASSERT_TRUE(std::filesystem::exists(backup));
    // The backup is a separate file, so it is opened directly through SQLite and not through the
    // connection under test.
    sqlite3 *copy = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(backup.c_str(), &copy));
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(copy, "SELECT group_concat(amt) FROM user_item", -1, &stmt, nullptr));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(stmt));
    EXPECT_EQ("5,6", std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(copy);
    // A column left empty (the note) is dropped without a copy.
    std::filesystem::remove(backup);
    // After the first copy the note is NULL in both rows. Dropping it loses nothing, so it is
    // neither reported nor a reason for another backup.
    r = db()->upgradePlayerTable("user_item", "CREATE TABLE user_item (iid INTEGER PRIMARY KEY, amount INTEGER)");
    EXPECT_EQ(UpgradeReport::Copied, r.action);
    EXPECT_TRUE(r.droppedColumns.empty());
    EXPECT_FALSE(std::filesystem::exists(backup));
}

// Copying values as text would turn the NULL into an empty string or the 5 into '5'. The query
// counts the row only if neither has happened.
TEST_F(UpgradeTest, PlayerCopyKeepsNullsAndTypes) {
    db()->upgrade("user_item", kUserItem);
    db()->query("INSERT INTO user_item (iid, amount, note) VALUES (1, 5, NULL)");
    db()->upgrade("user_item", kUserItem + ";CREATE INDEX user_item_note ON user_item (note)");
    EXPECT_EQ(
        "1", db()->getOne("SELECT COUNT(*) FROM user_item WHERE note IS NULL AND typeof(amount)='integer'").asString());
}

// Only blanks around the text are ignored, not those inside it. The two upgrades lead away from
// the usual schema and back, each through a copy, and the row has to survive both.
TEST_F(UpgradeTest, ASpaceInsideTheStatementCountsAsAChange) {
    db()->upgrade("user_item", kUserItem);
    db()->query("INSERT INTO user_item (iid, amount) VALUES (1, 5)");
    const std::string spaced = "CREATE TABLE user_item (iid INTEGER PRIMARY KEY,  amount INTEGER DEFAULT 0, note TEXT)";
    EXPECT_EQ(UpgradeReport::Copied, db()->upgradePlayerTable("user_item", spaced).action);
    EXPECT_EQ(UpgradeReport::Copied, db()->upgradePlayerTable("user_item", kUserItem).action);
    EXPECT_EQ("amount=5;iid=1;note=;\n", dump("user_item"));
}

// Row 2 would fit the new form and row 1 does not. The copy has to be undone as a whole, with the
// old rows and the old schema text back in place.
TEST_F(UpgradeTest, FailedPlayerCopyRestoresTheOldTable) {
    db()->upgrade("user_item", kUserItem);
    db()->query("INSERT INTO user_item (iid, amount, note) VALUES (1, 5, NULL), (2, 6, 'x')");
    const std::string before = dump("user_item");
    // The new form refuses the NULL note of row 1, so the copy fails halfway.
    const std::string strict = "CREATE TABLE user_item (iid INTEGER PRIMARY KEY, amount INTEGER, note TEXT NOT NULL)";
    UpgradeReport r = db()->upgradePlayerTable("user_item", strict);
    EXPECT_EQ(UpgradeReport::Failed, r.action);
    EXPECT_NE(std::string::npos, r.message.find("user_item"));
    EXPECT_EQ(before, dump("user_item"));
    // If the new text had been stored although the copy failed, the next start would take the
    // table for up to date.
    EXPECT_EQ(kUserItem, db()->storedSchema("user_item"));
    // The failure must be reported at least once; the exact number of errors is left open.
    EXPECT_GE(errors, 1);
}

TEST_F(UpgradeTest, BadCsvLeavesTheTableAndReportsWhere) {
    struct Case {
        const char *name;
        std::string csv;
        // A part of the message that must appear, mostly the file and line, so that whoever edits
        // the CSV can find the place.
        std::string where;
    };
    const Case cases[] = {
        {"missing file", "", "CSVparser : No Data in pure content"},
        {"bad row", "iid,name,price\n1,a,1\n2,b\n3,c,3\n", "item.csv line 3: CSVparser : corrupted data !"},
        {"unterminated quote", "iid,name,price\n1,a,1\n2,\"b,2\n", "item.csv line 3"},
        {"row the table refuses", "iid,name,price\n1,a,1\n2,,2\nx,c,3\n9,z,9\n", "item.csv line 4"},
        {"column the table lacks", "iid,name,cost\n1,a,1\n2,b,2\n3,c,3\n",
         "item.csv line 1: the header names columns the table does not have: cost"},
        {"word in a numeric column", "iid,name,price\n1,a,1\n2,b,十\n3,c,3\n",
         "item.csv line 3: column price wants a number, not \"十\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db()->query("DROP TABLE IF EXISTS item");
        db()->upgrade("item", kItem, kItemCsv);
        const std::string before = dump("item");
        // A changed schema and more rows: both paths that would drop or refill the table.
        for (const std::string &schema : {kItem, kItem + ";CREATE INDEX item_name ON item (name)"}) {
            UpgradeReport r = db()->upgradeStaticTable("item", schema, c.csv);
            EXPECT_EQ(UpgradeReport::Failed, r.action);
            EXPECT_NE(std::string::npos, r.message.find("table item")) << r.message;
            EXPECT_NE(std::string::npos, r.message.find(c.where)) << r.message;
            EXPECT_EQ(before, dump("item"));
            // The old schema text has to stay as well, so that a later start with a good file
            // still sees the change and tries again.
            EXPECT_EQ(kItem, db()->storedSchema("item"));
        }
    }
}

TEST_F(UpgradeTest, EveryUpgradeLeavesTheSaveWaitingForTheDiskAgain) {
    // Refills of shipped data may commit without waiting for the disk; whatever the outcome, the player's
    // next change must be back under the full wait.
    struct Case {
        const char *name;
        std::function<void()> run;
    };
    // The cases run in this order on one connection and one save, and the later ones work on
    // tables made by the earlier ones: the player copy needs the player table created just before
    // it.
    const Case cases[] = {
        {"static table created", [&] { db()->upgrade("item", kItem, kItemCsv); }},
        {"static table refilled", [&] { db()->upgrade("item", kItem, kItemCsv + "100103,木材,2\n"); }},
        {"static table with a bad file", [&] { db()->upgrade("item", kItem + " ", "iid,name\n1\n"); }},
        {"static table that refuses a row", [&] { db()->upgrade("item", kItem + "  ", "iid,name,price\nx,,1\n"); }},
        {"player table created", [&] { db()->upgrade("user_item", kUserItem); }},
        {"player table copied", [&] { db()->upgrade("user_item", kUserItem + ";CREATE INDEX n ON user_item (note)"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        // SQLite reports 2 for FULL. The setting belongs to the connection, so a path that
        // returned early without putting it back would show up here.
        EXPECT_EQ(2, db()->getOne("PRAGMA synchronous").asInt()) << "FULL";
    }
}

// With no table there are no old rows to protect, so the table is created even though its file is
// bad. The call still returns false, and the stored schema is the shipped one, so queries against
// the table find their columns.
TEST_F(UpgradeTest, BadCsvOnFirstStartStillCreatesTheTable) {
    // A file that does not parse, a header naming a column the table lacks, a row the table refuses.
    for (const char *csv : {"iid,name\n1\n", "iid,name,cost\n1,a,1\n", "iid,name,price\nx,a,1\n"}) {
        SCOPED_TRACE(csv);
        db()->query("DROP TABLE IF EXISTS item");
        EXPECT_FALSE(db()->upgrade("item", kItem, csv));
        EXPECT_TRUE(db()->exist("item"));
        EXPECT_EQ(kItem, db()->storedSchema("item"));
    }
    // The next start with a good file fills it.
    EXPECT_EQ(UpgradeReport::Refilled, db()->upgradeStaticTable("item", kItem, kItemCsv).action);
    EXPECT_EQ("2", db()->getOne("SELECT COUNT(*) FROM item").asString());
}

// A hyphen and the SQL keyword group are valid in a CSV header but not as bare column names. The
// import has to quote the header names when it builds its statements.
TEST_F(UpgradeTest, HeaderNamesThatAreNotPlainIdentifiersImport) {
    const std::string lang = "CREATE TABLE lang (id INTEGER PRIMARY KEY, \"zh-cn\" TEXT, \"en-us\" TEXT)";
    const std::string drop = "CREATE TABLE monster_drop (mid INTEGER, \"group\" INTEGER, iid INTEGER)";
    EXPECT_TRUE(db()->upgrade("lang", lang, "id,zh-cn,en-us\n120101,采集完成,Gathered\n"));
    EXPECT_TRUE(db()->upgrade("monster_drop", drop, "mid,group,iid\n1,2,100101\n"));
    EXPECT_EQ("采集完成", db()->getOne("SELECT \"zh-cn\" FROM lang WHERE id=120101").asString());
    EXPECT_EQ("2", db()->getOne("SELECT \"group\" FROM monster_drop").asString());
}

TEST_F(UpgradeTest, KeptColumnsSurviveARefillAndARecreate) {
    const std::string guid = "CREATE TABLE user_guid (gid INTEGER PRIMARY KEY, tstep INTEGER, cstep INTEGER DEFAULT 0)";
    // The first list names the key that matches old rows to new ones, the second the columns whose
    // saved values win over the file.
    const UpgradeOptions keep{{"gid"}, {"cstep"}};
    db()->upgrade("user_guid", guid, "gid,tstep,cstep\n110101,3,0\n110102,4,0\n", keep);
    db()->query("UPDATE user_guid SET cstep = 2 WHERE gid = 110101");
    // One more group shipped: the existing progress stays, the new group starts at 0.
    EXPECT_TRUE(db()->upgrade("user_guid", guid, "gid,tstep,cstep\n110101,5,0\n110102,4,0\n110103,2,0\n", keep));
    EXPECT_EQ("cstep=2;gid=110101;tstep=5;\ncstep=0;gid=110102;tstep=4;\ncstep=0;gid=110103;tstep=2;\n",
              dump("user_guid"));
    // A changed schema text recreates the table, and the progress still stays.
    const std::string changed = guid + ";CREATE INDEX user_guid_cstep ON user_guid (cstep)";
    EXPECT_TRUE(db()->upgrade("user_guid", changed, "gid,tstep,cstep\n110101,5,0\n110102,4,0\n110103,2,0\n", keep));
    EXPECT_EQ("2", db()->getOne("SELECT cstep FROM user_guid WHERE gid=110101").asString());
    // The table that holds the kept values during the upgrade must not stay in the save.
    EXPECT_FALSE(db()->exist("upgrade_keep"));
    // The player's own column moving on is no edit of the shipped rows: nothing is filled again.
    db()->query("UPDATE user_guid SET cstep = 3 WHERE gid = 110101");
    // The kept column has to be left out when the rows are compared with the shipped ones, or each
    // step of the player would cause a refill at the next start.
    EXPECT_EQ(
        UpgradeReport::Unchanged,
        db()->upgradeStaticTable("user_guid", changed, "gid,tstep,cstep\n110101,5,0\n110102,4,0\n110103,2,0\n", keep)
            .action);
    EXPECT_EQ("3", db()->getOne("SELECT cstep FROM user_guid WHERE gid=110101").asString());
    // Without the option the import puts the step back, as for any static table.
    db()->upgrade("user_guid", guid, "gid,tstep,cstep\n110101,5,0\n110102,4,0\n110103,2,0\n110104,1,0\n");
    EXPECT_EQ("0", db()->getOne("SELECT cstep FROM user_guid WHERE gid=110101").asString());
}

// Goes through real files: the catalogue gives the schemas, one CSV per static table gives the
// rows, and the player table gets its schema only. An unknown name gives an empty text for both.
TEST_F(UpgradeTest, CatalogueAndCsvFilesFromTheResources) {
    copyFixtures();
    Table *table = Table::getInstance();
    EXPECT_EQ((std::vector<std::string>{"item", "lang", "user_item"}), table->tableNames());
    EXPECT_EQ("", table->getTableByName("nope"));
    EXPECT_EQ("", table->getCSVByName("nope"));
    for (const char *name : {"item", "lang"})
        EXPECT_TRUE(db()->upgrade(name, table->getTableByName(name), table->getCSVByName(name))) << name;
    EXPECT_TRUE(db()->upgrade("user_item", table->getTableByName("user_item")));
    // The comma is inside a quoted field and must not split it; in the same way the line break in
    // the next value must not end the row.
    EXPECT_EQ("宝石, 蓝", db()->getOne("SELECT name FROM item WHERE iid=100102").asString());
    EXPECT_EQ("采集\r\n完成", db()->getOne("SELECT \"zh-cn\" FROM lang WHERE id=120101").asString());
    EXPECT_EQ("他说\"\"好\"\"", db()->getOne("SELECT \"zh-cn\" FROM lang WHERE id=120102").asString());
    EXPECT_EQ(table->getTableByName("user_item"), db()->storedSchema("user_item"));
    // Another catalogue replaces the loaded one.
    writeResource("other.xml", catalogue({{"t", "CREATE TABLE t (a)"}}));
    // The new catalogue takes the place of the old one and is not merged with it, so only t is
    // left.
    table->setXml("other.xml");
    EXPECT_EQ((std::vector<std::string>{"t"}), table->tableNames());
    table->setPrefix("elsewhere");
    // The prefix is the directory of the CSV files; the file itself is named after the table.
    EXPECT_EQ("elsewhere/t.csv", table->csvPathFor("t"));
}
