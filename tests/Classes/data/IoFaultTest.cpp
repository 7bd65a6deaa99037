// Every compound change of the game against a disk that fails: for each operation, the k-th write (then sync,
// then read) fails with an I/O error or a full disk, for every k until the operation gets through untouched.
// After each failure the save, opened again, holds exactly what it held before the operation, and a
// operation that reports its outcome reports the failure.
#include "tests/support/FaultVfs.h"
#include "tests/support/ProgressModules.h"
#include "tests/support/TempSave.h"

#include "Classes/data/Buiding.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Stage.h"
#include "Classes/data/User.h"
#include "tests/support/TestPaths.h"

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

using data::Building;
using data::Crusade;
using data::Item;
using testing_support::FaultVfs;
using testing_support::TempSave;

namespace {

constexpr int GOLD = 100101;
constexpr int WHEAT = 110101;
constexpr int BREAD = 110102;
constexpr int WATER = 110103;
constexpr int FOOD = 110104;
constexpr int FARM = 111101;
constexpr int FARMER = 110101;
constexpr int STAGE = 110101;

struct Operation {
    const char *name;
    std::vector<std::string> fixtures;
    std::function<void(TempSave &)> prepare;
    // True when the operation says (or, for one that reports nothing, shows) that it did what it was asked.
    std::function<bool()> run;
};

// The first stage and the expedition's record are made on the first look at them (and again on the next look,
// should that write fail), so the expedition's operations start from a save where they exist.
void stageOpen() {
    data::Stage::getInstance()->getUserStages();
    Crusade::getInstance()->getUserCrusade();
}

void departed(TempSave &) {
    stageOpen();
    Item::getInstance()->userItemPlus(FOOD, 10);
    ASSERT_EQ(0, Crusade::getInstance()->packageIn(FOOD, 5));
    ASSERT_EQ(1, Crusade::getInstance()->depart(STAGE));
    Crusade::getInstance()->encounterSwitch = false;
    // The tutorial's progress, which the map reads before every step, is up before the faults begin.
    data::Guid::getInstance();
}

const std::vector<Operation> &operations() {
    static const std::vector<Operation> all = {
        {"purchase",
         {"items"},
         [](TempSave &save) {
             save.setStock(GOLD, 100);
             Item::getInstance()->shopItemShow(BREAD);
         },
         [] { return Item::getInstance()->buy(GOLD, BREAD, 1).isDone(); }},
        {"production", {"items"},
         [](TempSave &save) {
             save.setStock(WHEAT, 6);
             save.setStock(WATER, 4);
         },
         [] { return Item::getInstance()->produce(BREAD, 2).isDone(); }},
        {"sale", {"items"}, [](TempSave &save) { save.setStock(WHEAT, 5); },
         [] { return Item::getInstance()->sell(WHEAT, 3).count() == 3; }},
        {"gain", {"items", "buildings"},
         [](TempSave &save) {
             Item::getInstance();
             Building::getInstance();
             save.db()->query("REPLACE INTO user_build (uid, bid, amount, cdate) VALUES (1, ?, 1, ?)",
                              {FARM, platform::Variant(std::string("2015-01-01 00:00:00"))});
             save.db()->query("REPLACE INTO user_worker (uid, wid, amount) VALUES (1, ?, 2)", {FARMER});
             Building::getInstance()->getUserGain();
             save.db()->query("UPDATE user_gain SET gain_expire = ?", {save.now() - 3600});
         },
         [] { return !Building::getInstance()->gain().empty(); }},
        {"departure",
         {"crusade"},
         [](TempSave &) {
             stageOpen();
             Item::getInstance()->userItemPlus(FOOD, 10);
             ASSERT_EQ(0, Crusade::getInstance()->packageIn(FOOD, 5));
         },
         [] { return Crusade::getInstance()->depart(STAGE) == 1; }},
        {"step",
         {"crusade"},
         departed,
         [] {
             Crusade *crusade = Crusade::getInstance();
             const int x = crusade->getX();
             crusade->moveEast(data::Guid::getInstance()->expeditionLessons());
             return crusade->getX() == x + 1;
         }},
        {"battle result",
         {"crusade"},
         departed,
         [] {
             Crusade::getInstance()->killMonster(110101);
             return !Crusade::getInstance()->getDrops().asList().empty();
         }},
        {"settlement",
         {"crusade"},
         [](TempSave &save) {
             departed(save);
             Crusade::getInstance()->killMonster(110101);
             ASSERT_FALSE(Crusade::getInstance()->getDrops().asList().empty());
         },
         [] {
             const platform::Variant first = Crusade::getInstance()->getDrops().asList().front();
             return Crusade::getInstance()->dropToPackage(first.get("iid").asInt(), 1) == 0;
         }},
        {"coming home",
         {"crusade"},
         departed,
         [] {
             Crusade::getInstance()->townPortal();
             return Crusade::getInstance()->getUserCrusadeWithoutInit().get("depart").asInt() == 0;
         }},
        {"coming home buying a beacon",
         {"crusade"},
         [](TempSave &save) {
             departed(save);
             save.setStock(GOLD, 80);
             save.db()->query("REPLACE INTO shop (fid, iid, price, disposable) VALUES (?, ?, 50, 0)",
                              {Crusade::MANOR_SHOP_FID, Crusade::BEACON_IID});
             ASSERT_EQ(Crusade::HomeFare::Bought, Crusade::getInstance()->homeFare());
         },
         [] { return Crusade::getInstance()->goHomeByBeacon(); }},
    };
    return all;
}

// The counters and the tasks they complete are written by background jobs after the change they follow, each
// as a change of its own: a failed operation must not move them, a successful one may still be waiting for them.
const char *const FOLLOW_UPS[] = {"user_counter", "user_task"};

std::string followUps(TempSave &save) {
    std::string state;
    for (const char *table : FOLLOW_UPS)
        state += save.dump(table);
    return state;
}

// Every table of the player but the follow-ups, as text.
std::string playerState(TempSave &save) {
    std::vector<std::string> tables;
    for (const platform::Variant &row :
         save.db()
             ->getAll("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'user%' AND name NOT IN "
                      "('user_counter', 'user_task') ORDER BY name")
             .asList())
        tables.push_back(row.get("name").asString());
    // A look at a shop clears its listings' "new" mark whether or not a purchase goes through: not part of it.
    static const std::regex seenMark("mdate=[^;]*;");
    std::string state;
    for (const std::string &table : tables) {
        const std::string rows = save.dumpAll({table});
        state += table == "user_shop" ? std::regex_replace(rows, seenMark, "") : rows;
    }
    return state;
}

struct Fault {
    const char *name;
    FaultVfs::Op op;
    int code;
};

} // namespace

TEST(IoFaults, EveryFailedWriteSyncOrReadLeavesTheSaveAsBeforeTheOperation) {
    const Fault faults[] = {
        {"write, I/O error", FaultVfs::Op::Write, SQLITE_IOERR},
        {"write, disk full", FaultVfs::Op::Write, SQLITE_FULL},
        {"sync, I/O error", FaultVfs::Op::Sync, SQLITE_IOERR},
        {"read, I/O error", FaultVfs::Op::Read, SQLITE_IOERR},
    };
    int injected = 0;
    std::remove((std::string(MANOR_BIN_DIR) + "/../io-faults.txt").c_str()); // a failing run leaves no figure behind

    for (const Operation &operation : operations()) {
        // What the operation leaves behind when every call goes through.
        std::string done;
        {
            TempSave save(operation.fixtures);
            operation.prepare(save);
            if (testing::Test::HasFatalFailure()) return;
            ASSERT_TRUE(operation.run()) << operation.name;
            save.restart();
            done = playerState(save);
        }
        for (const Fault &fault : faults) {
            for (int k = 1; k < 400; ++k) {
                SCOPED_TRACE(std::string(operation.name) + ", " + fault.name + ", call " + std::to_string(k));
                FaultVfs vfs;
                TempSave save(operation.fixtures);
                operation.prepare(save);
                if (testing::Test::HasFatalFailure()) return;
                // What the preparation left to the background is written before the disk starts failing.
                testing_support::settleJobs();
                const std::string before = playerState(save);
                const std::string followUpsBefore = followUps(save);
                vfs.failAt(fault.op, k, fault.code);
                const bool reportedDone = operation.run();
                vfs.disarm();
                testing_support::settleJobs();
                if (!vfs.fired()) break;
                ++injected;
                save.restart();
                const std::string after = playerState(save);
                // A failure after the change was made durable (a checkpoint, a later read) leaves it done.
                if (after == done) {
                    EXPECT_TRUE(reportedDone) << "a change that was made was reported as failed";
                } else {
                    EXPECT_EQ(before, after) << "the failed operation left part of its change behind";
                    if (before != after) {
                        EXPECT_EQ(done, after) << "nor is it the whole change";
                    }
                    EXPECT_FALSE(reportedDone) << "a change that was undone was reported as done";
                    if (before == after) {
                        EXPECT_EQ(followUpsBefore, followUps(save)) << "an undone change was counted";
                    }
                }
                if (testing::Test::HasFailure()) return;
            }
        }
    }
    // The figure continuous integration prints (beside the kill trials' line in the build folder).
    const std::string summary = "io faults: " + std::to_string(injected) + " injected, 0 states lost\n";
    std::printf("%s", summary.c_str());
    if (std::FILE *f = std::fopen((std::string(MANOR_BIN_DIR) + "/../io-faults.txt").c_str(), "w")) {
        std::fputs(summary.c_str(), f);
        std::fclose(f);
    }
}
