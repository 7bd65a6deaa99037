// All-or-nothing changes: commit, rollback on scope exit, nesting, and a second thread kept outside.
#include "Classes/db/Transaction.h"
#include "tests/Classes/db/SaveFixture.h"

#include <atomic>
#include <thread>

// Checks db::Transaction against a single row whose amount starts at 10, so a kept change and an
// undone one are told apart by reading one number. The table of cases leaves the scope in
// different ways and compares both the result of commit() and the stored amount. The threaded test
// holds a transaction open while a second thread writes through the same connection. The last test
// covers a transaction without a connection.
class TransactionTest : public SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        ASSERT_TRUE(db()->query("CREATE TABLE user_item (iid INTEGER PRIMARY KEY, amount INTEGER);"
                                "INSERT INTO user_item VALUES (100101, 10)"));
    }
    int amount() { return db()->getOne("SELECT amount FROM user_item WHERE iid=100101").asInt(); }
};

TEST_F(TransactionTest, OutcomeOfEachWayOfLeavingTheScope) {
    struct Case {
        const char *name;
        std::function<bool(db::Transaction &)> body; // returns what commit() returned (or false)
        bool committed;
        int amountAfter;
    };
    const Case cases[] = {
        {"commit",
         [&](db::Transaction &tx) {
             db()->query("UPDATE user_item SET amount=20");
             return tx.commit();
         },
         true, 20},
        {"scope ends without commit",
         [&](db::Transaction &) {
             db()->query("UPDATE user_item SET amount=20");
             return false;
         },
         false, 10},
        {"explicit rollback",
         [&](db::Transaction &tx) {
             db()->query("UPDATE user_item SET amount=20");
             tx.rollback();
             // After a rollback there is nothing left to commit, so this returns false and the
             // amount stays 10.
             return tx.commit();
         },
         false, 10},
        {"a failing statement spoils the commit",
         [&](db::Transaction &tx) {
             db()->query("UPDATE user_item SET amount=20");
             // The duplicate key 100101 fails. Its result is ignored here, yet commit() must still
             // return false and undo the UPDATE that had succeeded.
             db()->query("INSERT INTO user_item VALUES (100101, 1)");
             return tx.commit();
         },
         false, 10},
        {"inner scope commits, outer commits",
         [&](db::Transaction &tx) {
             {
                 // Nested on the same connection: the inner commit reports success, and 30 is kept
                 // once the outer one commits as well.
                 db::Transaction inner(db());
                 db()->query("UPDATE user_item SET amount=30");
                 EXPECT_TRUE(inner.commit());
             }
             return tx.commit();
         },
         true, 30},
        {"inner scope rolls back the whole change",
         [&](db::Transaction &tx) {
             db()->query("UPDATE user_item SET amount=20");
             {
                 // Leaving this block without a commit spoils the outer change too. The outer
                 // commit() returns false, and the earlier 20 is undone along with the 30, back to
                 // 10.
                 db::Transaction inner(db());
                 db()->query("UPDATE user_item SET amount=30");
             }
             return tx.commit();
         },
         false, 10},
        {"fail() marks the change",
         [&](db::Transaction &tx) {
             db()->query("UPDATE user_item SET amount=20");
             tx.fail();
             return tx.commit();
         },
         false, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Committed cases leave 20 or 30 behind, so each case starts again from 10.
        db()->query("UPDATE user_item SET amount=10");
        bool committed;
        {
            // The inner block ends the transaction before the amount is read; otherwise the
            // uncommitted value would be seen on this same connection.
            db::Transaction tx(db());
            EXPECT_TRUE(tx.active());
            committed = c.body(tx);
        }
        EXPECT_EQ(c.committed, committed);
        EXPECT_EQ(c.amountAfter, amount());
        // The connection is free again for a new change.
        db::Transaction next(db());
        EXPECT_TRUE(next.active());
    }
}

TEST_F(TransactionTest, AnotherThreadsStatementWaitsOutsideAnOpenTransaction) {
    std::atomic<bool> started{false}, done{false};
    // Declared outside the transaction's block because it must be joined after the block ends.
    // Joining inside would wait for ever, as the thread's statement waits for the transaction to
    // finish.
    std::thread other;
    {
        db::Transaction tx(db());
        db()->query("UPDATE user_item SET amount=99");
        other = std::thread([&] {
            started = true;
            // Without the hold this would run inside the transaction and vanish with its rollback.
            db()->query("INSERT INTO user_item VALUES (200, 1)");
            done = true;
        });
        // Keeps the transaction open until the other thread is running. done is set only after its
        // query returns, so it must still be false here.
        while (!started)
            std::this_thread::yield();
        EXPECT_FALSE(done.load());
        // Leaving without commit rolls back only this thread's change.
    }
    other.join();
    EXPECT_TRUE(done.load());
    // The 99 was rolled back to 10, while the other thread's row 200 remains, which shows that its
    // INSERT ran after the transaction and not within it.
    EXPECT_EQ(10, amount());
    EXPECT_EQ("1", db()->getOne("SELECT amount FROM user_item WHERE iid=200").asString());
}

TEST_F(TransactionTest, NoConnectionMeansNoTransaction) {
    // A null connection is accepted: the object is simply inactive, and commit() returns false, so
    // callers can rely on that result alone.
    db::Transaction tx(nullptr);
    EXPECT_FALSE(tx.active());
    EXPECT_FALSE(tx.commit());
}
