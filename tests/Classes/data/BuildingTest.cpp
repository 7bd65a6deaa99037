// Buildings, workers, the gain settled from real time and gathering, against the small building fixture.
#include "Classes/data/Buiding.h"

#include "Classes/data/Item.h"
#include "platform/base/Random.h"
#include "tests/fixtures/data/FixtureIds.h"
#include "tests/support/TempSave.h"

#include <cmath>
#include <gtest/gtest.h>

using data::Building;
using data::Item;
using platform::Variant;
using platform::VariantList;
using platform::VariantMap;
using testing_support::EventRecorder;
using testing_support::stock;
using testing_support::TempSave;

namespace {
using namespace fixture_ids::buildings;

// Tables compared before and after a refused write. A build or a gain changes several of them
// together, so equal dumps mean that the whole change was undone and not just the statement that
// failed.
const std::vector<std::string> MANOR_TABLES = {"user_item", "user_build", "user_worker", "user_gain"};

// Writes the row straight into the save, past unlocking, prices and events. The instance is asked
// for first so that the class has set itself up on this save.
void own(TempSave &save, int bid, int amount) {
    Building::getInstance();
    save.db()->query("REPLACE INTO user_build (uid, bid, amount, cdate) VALUES (1, ?, ?, '2015-01-01 00:00:00')",
                     {bid, amount});
}

// Goes round workerPlus, so the housing limit does not apply: GainNetsEveryKindAndAnnouncesOnce
// puts five workers to work with no housing owned.
void assign(TempSave &save, int wid, int amount) {
    Building::getInstance();
    save.db()->query("REPLACE INTO user_worker (uid, wid, amount) VALUES (1, ?, ?)", {wid, amount});
}

// The gain clock stands `secondsAgo` before now.
void settledAgo(TempSave &save, long long secondsAgo) {
    // Called for its side effect. user_gain starts empty, and without the row that this call makes
    // the UPDATE below would match nothing and leave the clock at 0.
    Building::getInstance()->getUserGain();
    save.db()->query("UPDATE user_gain SET gain_expire = ?", {save.now() - secondsAgo});
}

long long gainClock(TempSave &save) { return save.db()->getOne("SELECT gain_expire FROM user_gain").asInt64(); }
} // namespace

TEST(Building, FirstStartFillsTheCatalogueAndNoPlayerRows) {
    TempSave save({"items", "buildings"});
    Building::getInstance();
    EXPECT_EQ(9, save.count("SELECT COUNT(*) FROM building"));
    EXPECT_EQ(6, save.count("SELECT COUNT(*) FROM worker_gain"));
    for (const char *table : {"user_build", "user_worker", "user_gain"})
        EXPECT_EQ(0, save.count(std::string("SELECT COUNT(*) FROM ") + table)) << table;
    VariantMap clock = Building::getInstance()->getUserGain();
    EXPECT_EQ(0, clock["gain_expire"].asInt());
    EXPECT_EQ(0, clock["gather_expire"].asInt());

    // A player row goes in before the restart, so the dumps show both that the catalogue is not
    // filled twice and that the player's row outlives the second start.
    own(save, FARM, 1);
    std::string before = save.dumpAll({"building", "build", "worker", "worker_gain", "user_build", "user_gain"});
    save.restart();
    Building::getInstance();
    EXPECT_EQ(before, save.dumpAll({"building", "build", "worker", "worker_gain", "user_build", "user_gain"}));
}

TEST(Building, BuildingRowCarriesCostsAndWorkersWithInputsFirst) {
    TempSave save({"items", "buildings"});
    VariantMap bakery = Building::getInstance()->getBuildingByBID(BAKERY);
    EXPECT_EQ("面包房", bakery["name"].asString());
    EXPECT_FALSE(bakery["isSupport"].asBool());
    ASSERT_EQ(1u, bakery["build"].size());
    EXPECT_EQ("麦子", bakery["build"].at(0).get("name").asString());
    EXPECT_EQ(20, bakery["build"].at(0).get("amount").asInt());
    ASSERT_EQ(2u, bakery["workers"].size());
    // Amounts are signed per worker and cycle: negative is used up, positive is made. The inputs
    // come before the product, and the whole recipe is 2 wheat and 1 water for 1 bread.
    VariantList gains = bakery["workers"].at(0).get("gain").asList();
    ASSERT_EQ(3u, gains.size());
    EXPECT_EQ(-2, gains[0].get("amount").asInt());
    EXPECT_EQ(1, gains[2].get("amount").asInt());
    EXPECT_EQ("面包", gains[2].get("name").asString());
    EXPECT_TRUE(Building::getInstance()->getBuildingByBID(110101)["isSupport"].asBool());
    EXPECT_TRUE(Building::getInstance()->getBuildingByBID(999999).empty());
}

TEST(Building, RaisingTheHousingMovesItsRowAndHousesFiveMore) {
    TempSave save({"items", "buildings"});
    Building *buildings = Building::getInstance();
    save.setStock(WHEAT, 5);
    buildings->addUserBuild(110101);
    EventRecorder events;
    events.listen(buildings, Building::BUILD);
    events.listen(buildings, Building::WORKER_CHANGE);
    EXPECT_EQ(0, buildings->getWorkTotal());
    EXPECT_EQ(1, buildings->build(110101).count());
    VariantMap notice = events.last(Building::BUILD).asMap();
    EXPECT_EQ(5, notice["data"].get("110101").asInt());
    EXPECT_EQ("宿舍", notice["name"].asString());
    EXPECT_EQ(0, stock(WHEAT));
    EXPECT_EQ(1, save.count("SELECT amount FROM user_build WHERE bid = 110102"));
    EXPECT_EQ(5, buildings->getWorkTotal());
    EXPECT_EQ(1, events.count(Building::BUILD));
    EXPECT_EQ(0, events.last(Building::BUILD).get("code").asInt());
    EXPECT_EQ(1, events.count(Building::WORKER_CHANGE));
}

TEST(Building, UnlockingTheHousingAgainKeepsItsOneRow) {
    TempSave save({"items", "buildings"});
    Building *buildings = Building::getInstance();
    // The housing already stands at 110103 with amount 2. Unlocking 110101 has to recognise the
    // moved row as the same building; a check on that bid alone would add a second housing row.
    own(save, 110103, 2);
    buildings->addUserBuild(110101);
    buildings->addUserBuild(FARM);
    buildings->addUserBuild(FARM);
    EXPECT_EQ(1, save.count("SELECT COUNT(*) FROM user_build WHERE bid BETWEEN 110101 AND 110138"));
    EXPECT_EQ(1, save.count("SELECT COUNT(*) FROM user_build WHERE bid = 111101"));
    EXPECT_EQ(10, buildings->getWorkTotal());
}

TEST(Building, TheHousingStopsAtItsTopLevel) {
    TempSave save({"items", "buildings"});
    Building *buildings = Building::getInstance();
    save.setStock(WHEAT, 10);
    own(save, 110138, 37);
    EXPECT_TRUE(buildings->build(110138).isDone());
    EXPECT_EQ(38, save.count("SELECT amount FROM user_build WHERE bid = 110138"));
    EXPECT_EQ(190, buildings->getWorkTotal());
    VariantList list = buildings->getUserBuildList();
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(1, list[0].get("complete").asInt());
    // A further raise is refused and costs nothing.
    EXPECT_EQ(data::reason::NOT_BUILDABLE, buildings->build(110138).reason());
    EXPECT_EQ(9, stock(WHEAT));
    EXPECT_EQ(38, save.count("SELECT amount FROM user_build WHERE bid = 110138"));
}

TEST(Building, BuildRefusals) {
    struct Case {
        const char *name;
        int bid;
        int reason;
    };
    const Case cases[] = {
        {"unknown building", 999999, data::reason::NOT_BUILDABLE},
        {"forbidden by the catalogue", RUINS, data::reason::NOT_BUILDABLE},
        {"materials short", FARM, data::reason::NOT_ENOUGH},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items", "buildings"});
        Building *buildings = Building::getInstance();
        save.setStock(WHEAT, 4);
        buildings->addUserBuild(c.bid);
        EventRecorder events;
        events.listen(buildings, Building::BUILD);
        const data::Outcome result = buildings->build(c.bid);
        EXPECT_FALSE(result);
        EXPECT_EQ(c.reason, result.reason());
        EXPECT_EQ(4, stock(WHEAT));
        EXPECT_EQ(0, events.count(Building::BUILD));
        if (c.reason == data::reason::NOT_ENOUGH) {
            // Each missing material, in the order of its costs, with how many are lacking.
            ASSERT_EQ(2u, result.shortfall().size());
            EXPECT_EQ(110101, result.shortfall()[0].get("iid").asInt());
            EXPECT_EQ(6, result.shortfall()[0].get("missing").asInt());
            EXPECT_EQ(110103, result.shortfall()[1].get("iid").asInt());
            EXPECT_EQ(5, result.shortfall()[1].get("missing").asInt());
            EXPECT_EQ(0, buildings->getUserBuildAmountByBID(FARM));
        } else {
            EXPECT_TRUE(result.shortfall().empty());
        }
    }
}

TEST(Building, ABuildThatCannotBeRecordedTakesNoMaterials) {
    TempSave save({"items", "buildings"});
    Building *buildings = Building::getInstance();
    save.setStock(WHEAT, 10);
    save.setStock(WATER, 5);
    buildings->addUserBuild(FARM);
    save.db()->query("UPDATE user_build SET mdate = '2015-01-01 00:00:00'");
    ASSERT_TRUE(save.refuseWrites("BEFORE UPDATE OF amount ON user_build"));
    EventRecorder events;
    events.listen(buildings, Building::BUILD);
    events.listen(Item::getInstance(), Item::USER_ITEM_CHANGE);
    std::string before = save.dumpAll(MANOR_TABLES);
    EXPECT_EQ(data::reason::SAVE_FAILED, buildings->build(FARM).reason());
    EXPECT_EQ(before, save.dumpAll(MANOR_TABLES));
    EXPECT_TRUE(events.heard.empty());
}

TEST(Building, ABuildingNeverUnlockedCannotBeBuilt) {
    TempSave save({"items", "buildings"});
    save.setStock(WHEAT, 20);
    EXPECT_EQ(data::reason::NOT_BUILDABLE, Building::getInstance()->build(BAKERY).reason());
    EXPECT_EQ(20, stock(WHEAT));
}

TEST(Building, BuildListPutsTheHousingFirstThenUnbuiltThenBuiltNewestFirst) {
    TempSave save({"items", "buildings"});
    Building *buildings = Building::getInstance();
    // The dates work against the expected order: the housing has the oldest one and still leads.
    // Then come the unbuilt rows with amount 0, second 4 before second 2, then the built ones,
    // second 3 before second 1.
    save.db()->query("INSERT INTO user_build (uid, bid, amount, cdate) VALUES "
                     "(1, 111101, 1, '2015-01-01 00:00:01'), (1, 111201, 0, '2015-01-01 00:00:02'),"
                     "(1, 111501, 1, '2015-01-01 00:00:03'), (1, 110102, 1, '2015-01-01 00:00:00'),"
                     "(1, 111901, 0, '2015-01-01 00:00:04')");
    std::vector<int> order;
    for (const Variant &row : buildings->getUserBuildList())
        order.push_back(row.get("bid").asInt());
    EXPECT_EQ((std::vector<int>{110102, RUINS, BAKERY, DISPATCH, FARM}), order);
    VariantList list = buildings->getUserBuildList();
    EXPECT_EQ(1, list[0].get("new").asInt());
    EXPECT_FALSE(list[0].asMap().count("complete"));
    EXPECT_EQ(1, list[3].get("complete").asInt());
    EXPECT_TRUE(list[2].get("build").at(0).get("shortage").asBool());
    EXPECT_EQ("面包房", list[2].get("name").asString());
}

TEST(Building, WorkersNeedFreeRoomAndAPositiveCount) {
    struct Case {
        const char *name;
        bool plus;
        int n;
        int result;
        int assignedAfter;
    };
    const Case cases[] = {
        {"exactly the free workers", true, 3, 1, 5},
        {"one more than free: the housing is full", true, 4, 0, 2},
        {"zero", true, 0, 0, 2},
        {"negative plus", true, -5, 0, 2},
        {"remove what is assigned", false, 2, 1, 0},
        {"remove more than assigned", false, 3, 0, 2},
        {"negative remove", false, -5, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items", "buildings"});
        Building *buildings = Building::getInstance();
        own(save, 110102, 1);
        assign(save, FARMER, 2);
        EventRecorder events;
        events.listen(buildings, Building::WORKER_CHANGE);
        int result = c.plus ? buildings->workerPlus(FARMER, c.n) : buildings->workerReduce(FARMER, c.n);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.assignedAfter, buildings->getUserWorkerAmountByWID(FARMER));
        EXPECT_EQ(5 - c.assignedAfter, buildings->getWorkFree());
        EXPECT_EQ(c.result, events.count(Building::WORKER_CHANGE));
    }
}

// gain() pays the whole cycles since the clock, with the elapsed time cut to the cap. Two farmers
// make 2 wheat in a cycle of 20 s, or of 10 s with the dispatch centre: 25 s at 10 s gives 2
// cycles and 4 wheat, an hour at 20 s gives 180 cycles and 360, a day gives 4320 cycles and 8640.
TEST(Building, GainSettlesWholeCyclesUpToTheOfflineCap) {
    struct Case {
        const char *name;
        long long secondsAgo; // -1: a fresh clock row at 0
        bool fast;            // the dispatch centre halves the interval
        bool factory;         // the factory item raises the cap to a day
        int wheat;            // made by 2 farmers
        bool clockMoves;
    };
    const Case cases[] = {
        {"25 s at 10 s: two cycles, the rest is lost", 25, true, false, 4, true},
        {"7 s: nothing yet", 7, true, false, 0, false},
        {"20 s at 20 s", 20, false, false, 2, true},
        {"three days away: capped at an hour", 3 * 86400, false, false, 360, true},
        {"three days with the factory item: a day", 3 * 86400, false, true, 8640, true},
        {"a fresh clock pays up to the cap", -1, false, false, 360, true},
        {"the clock was set back", -3600, false, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items", "buildings"});
        Building *buildings = Building::getInstance();
        own(save, FARM, 1);
        if (c.fast) own(save, DISPATCH, 1);
        if (c.factory) save.setStock(FACTORY, 1);
        assign(save, FARMER, 2);
        if (c.secondsAgo != -1) settledAgo(save, c.secondsAgo);
        long long clockBefore = buildings->getUserGain()["gain_expire"].asInt64();
        VariantMap result = buildings->gain();
        EXPECT_EQ(c.wheat, stock(WHEAT));
        // A payment moves the clock to now and not to the end of the last full cycle, so after 25
        // s at 10 s the odd 5 s are dropped.
        EXPECT_EQ(c.clockMoves ? save.now() : clockBefore, gainClock(save));
        if (c.wheat) {
            EXPECT_EQ(c.wheat, result["110101"].get("amount").asInt());
            EXPECT_EQ(c.wheat, result["110101"].get("total").asInt());
        } else {
            EXPECT_TRUE(result.empty());
        }
    }
}

TEST(Building, PartialTimeAccumulatesUntilACycleIsWhole) {
    TempSave save({"items", "buildings"});
    Building *buildings = Building::getInstance();
    own(save, DISPATCH, 1);
    assign(save, FARMER, 1);
    // One farmer at 10 s a cycle. The first call finds 7 s, pays nothing and leaves the clock
    // alone; 3 s later the same clock gives 10 s and one wheat. Moving the clock without paying
    // would keep an often polled manor from earning.
    settledAgo(save, 7);
    EXPECT_TRUE(buildings->gain().empty());
    save.advance(3);
    EXPECT_EQ(1, buildings->gain()["110101"].get("amount").asInt());
    EXPECT_TRUE(buildings->gain().empty());
}

// One baker's round takes 2 wheat and 1 water, and the scarcest input sets the number of rounds:
// min(12, wheat / 2, water). With 10 wheat that is 5 rounds, leaving 20 - 5 = 15 water; with 2
// water it is 2 rounds, leaving 30 - 4 = 26 wheat.
TEST(Building, InputsLimitTheOutputOfAWorkerKind) {
    struct Case {
        const char *name;
        int wheat;
        int water;
        int wheatAfter;
        int waterAfter;
        int bread;
    };
    // Four bakers for three cycles want 24 wheat and 12 water for 12 bread.
    const Case cases[] = {
        {"enough of both", 30, 20, 6, 8, 12},
        {"wheat short", 10, 20, 0, 15, 5},
        {"water short: no wheat is wasted", 30, 2, 26, 0, 2},
        {"nothing to work with", 0, 20, 0, 20, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items", "buildings"});
        Building *buildings = Building::getInstance();
        own(save, BAKERY, 1);
        save.setStock(WHEAT, c.wheat);
        save.setStock(WATER, c.water);
        assign(save, BAKER, 4);
        settledAgo(save, 60);
        VariantMap result = buildings->gain();
        EXPECT_EQ(c.wheatAfter, stock(WHEAT));
        EXPECT_EQ(c.waterAfter, stock(WATER));
        EXPECT_EQ(c.bread, stock(BREAD));
        if (c.bread) {
            EXPECT_EQ(c.wheatAfter - c.wheat, result["110101"].get("amount").asInt());
        }
    }
}

TEST(Building, GainNetsEveryKindAndAnnouncesOnce) {
    TempSave save({"items", "buildings"});
    Building *buildings = Building::getInstance();
    save.setStock(WATER, 1);
    assign(save, WATER_CARRIER, 3); // +3 water a cycle
    assign(save, APPRENTICE, 2);    // -2 water a cycle
    settledAgo(save, 40);
    EventRecorder events;
    events.listen(buildings, Building::GAIN);
    VariantMap result = buildings->gain();
    EXPECT_EQ(1, events.count(Building::GAIN));
    EXPECT_EQ(result["110103"].get("amount").asInt(), events.last(Building::GAIN).get("110103").get("amount").asInt());
    EXPECT_EQ(stock(WATER), result["110103"].get("total").asInt());
    EXPECT_EQ(1 + 2, stock(WATER));
}

TEST(Building, AGainThatCannotBeStoredPaysNothingAndKeepsTheClock) {
    TempSave save({"items", "buildings"});
    Building *buildings = Building::getInstance();
    save.setStock(WHEAT, 30);
    save.setStock(WATER, 30);
    assign(save, BAKER, 1);
    settledAgo(save, 60);
    ASSERT_TRUE(save.refuseWrites("BEFORE INSERT ON user_item WHEN NEW.iid = 110102"));
    EventRecorder events;
    events.listen(buildings, Building::GAIN);
    events.listen(Item::getInstance(), Item::USER_ITEM_CHANGE);
    std::string before = save.dumpAll(MANOR_TABLES);
    EXPECT_TRUE(buildings->gain().empty());
    EXPECT_EQ(before, save.dumpAll(MANOR_TABLES));
    EXPECT_TRUE(events.heard.empty());
}

TEST(Building, GatheringSpreadsTheYieldByTenPerCent) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        TempSave save({"items", "buildings"});
        // The shared generator and the probe start from the same seed, so the probe's first draw
        // predicts the one in gather(), as long as nothing else draws from the shared generator
        // before it.
        platform::Random::shared().seed(seed);
        platform::Random probe(seed);
        float u = probe.uniform01();
        VariantList got = Building::getInstance()->gather();
        ASSERT_EQ(1u, got.size());
        int k = got[0].get("amount").asInt();
        EXPECT_GE(k, 9);
        EXPECT_LE(k, 11);
        // The factor runs from 0.9 to 1.1 and the product is rounded up: u = 0.25 gives 9.5 and so
        // 10, u = 0.75 gives 10.5 and so 11.
        EXPECT_EQ(static_cast<int>(std::ceil(10.0f * (0.9f + 0.2f * u))), k);
        EXPECT_EQ(k, stock(WHEAT));
        EXPECT_EQ(save.now(), save.db()->getOne("SELECT gather_expire FROM user_gain").asInt64());
    }
}

TEST(Building, ABaseYieldOfOneGivesOneOrTwo) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        TempSave save({"items", "buildings"});
        save.setStock(110201, 0); // the tool whose wheat yield is 1
        platform::Random::shared().seed(seed);
        EventRecorder events;
        events.listen(Building::getInstance(), Building::EVENT_GATHER);
        VariantList got = Building::getInstance()->gather();
        ASSERT_EQ(2u, got.size());
        // One draw per gathered row, in the order of the rows.
        size_t wheat = got[0].get("iid").asInt() == WHEAT ? 0 : 1;
        platform::Random probe(seed);
        float u = probe.uniform01();
        if (wheat == 1) u = probe.uniform01();
        EXPECT_EQ(u <= 0.5f ? 1 : 2, got[wheat].get("amount").asInt());
        EXPECT_EQ(2u, events.last(Building::EVENT_GATHER).size());
    }
}

TEST(Building, GainListShowsBuiltKindsWithTheManorWideNet) {
    TempSave save({"items", "buildings"});
    Building *buildings = Building::getInstance();
    own(save, FARM, 1);
    assign(save, WATER_CARRIER, 3);
    assign(save, APPRENTICE, 2); // in the bakery, not built: counted in the net, not listed
    assign(save, FARMER, 1);
    // The carriers' row shows 3 - 2 = 1 water, the net of the whole manor, and not the 3 they
    // bring in. A map collects the rows because their order is not under test.
    std::map<int, int> listed;
    for (const Variant &row : buildings->getUserGainList()) {
        listed[row.get("wid").asInt()] = row.get("gather").get("amount").asInt();
        EXPECT_TRUE(row.asMap().count("gather"));
    }
    EXPECT_EQ((std::map<int, int>{{FARMER, 1}, {WATER_CARRIER, 1}}), listed);
}
