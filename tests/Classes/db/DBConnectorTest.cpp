// The registry of connections and the deletion of the save for a reset.
#include "Classes/db/DBConnector.h"
#include "tests/Classes/db/SaveFixture.h"

using DBConnectorTest = SaveFixture;

// The registry keeps one connection per file name, and shared() is the one for save.db, which is
// also what open() gives without a name. openFresh makes a new connection each time, outside the
// registry, so the caller has to delete it.
TEST_F(DBConnectorTest, SharesOneConnectionPerName) {
    DBConnector *registry = DBConnector::getInstance();
    DBSqlite *shared = DBConnector::shared();
    EXPECT_EQ(shared, registry->open("save.db"));
    EXPECT_NE(shared, registry->open("other.db"));
    DBSqlite *fresh = DBConnector::openFresh();
    EXPECT_NE(shared, fresh);
    DBSqlite *another = DBConnector::openFresh();
    EXPECT_NE(fresh, another);
    EXPECT_EQ(shared, registry->open());
    delete fresh;
    delete another;
}

TEST_F(DBConnectorTest, PoolAddReplacesByName) {
    DBConnector::dbPoolTag pool;
    // Both live on the stack, so the pool must only point to them and never delete them.
    DBSqlite a, b;
    pool.add("x", &a);
    pool.add("y", &b);
    pool.add("x", &b);
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), pool.names);
    // Names and connections share an index: x keeps place 0 and only its connection changes.
    EXPECT_EQ(&b, pool.connections[0]);
}

TEST_F(DBConnectorTest, DeleteSaveClosesFirstAndRemovesTheCompanions) {
    DBSqlite *db = DBConnector::getInstance()->open();
    ASSERT_TRUE(db->query("CREATE TABLE user (uid INTEGER); INSERT INTO user VALUES (1)"));
    // Proves that a companion file exists before the deletion.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "save.db-wal"));
    EXPECT_TRUE(DBConnector::deleteSave());
    for (const char *name : {"save.db", "save.db-wal", "save.db-shm", "save.db-journal"})
        EXPECT_FALSE(std::filesystem::exists(data.path() / name)) << name;
    // The old pointer is closed by now, so the save is opened anew and starts empty.
    DBSqlite *again = DBConnector::getInstance()->open();
    EXPECT_FALSE(again->exist("user"));
    EXPECT_EQ(0, errors);
}
