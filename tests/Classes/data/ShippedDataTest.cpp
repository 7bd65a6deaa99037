// The shipped catalogue and CSVs of the player, texts, items, buildings and heroes: every module starts on one
// save, every file is imported whole, and every id a row names exists.
#include "Classes/data/Achievement.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Game.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Outcome.h"
#include "Classes/data/Role.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "Classes/db/csv/Parser.h"
#include "platform/base/Files.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

using testing_support::TempSave;

namespace {
// Each getInstance call brings its module up, and with it the tables the SQL below reads, so it
// must come after the TempSave is made. Task and Achievement are not among them.
void startEveryModule() {
    data::User::getInstance();
    data::Game::getInstance();
    data::Lang::getInstance();
    data::Item::getInstance();
    data::Building::getInstance();
    data::Role::getInstance();
}
} // namespace

TEST(ShippedData, EveryFileIsImportedWhole) {
    TempSave save({}, TempSave::Fill::Shipped);
    startEveryModule();
    const char *tables[] = {"lang",        "tips",      "item",         "produce",       "shop",
                            "item_gather", "item_mint", "item_package", "item_carriage", "item_factory",
                            "item_drug",   "building",  "build",        "worker",        "worker_gain",
                            "role",        "train",     "effect",       "effect_type",   "tavern"};
    for (const char *table : tables) {
        SCOPED_TRACE(table);
        std::string text = platform::Files::readText(std::string("sql/") + table + ".csv");
        csv::Parser parser(text, csv::FROM_TEXT, ',');
        // The file is parsed a second time here, apart from the import. A row the import refused,
        // or two rows that fell together under one key, would leave the table short of the
        // parser's count.
        EXPECT_EQ(static_cast<int>(parser.rowCount()), save.count(std::string("SELECT COUNT(*) FROM ") + table));
    }
    // These hold the player's own state and are not compared with a file: a new save must have
    // exactly one row in each.
    for (const char *table : {"user", "user_setting", "user_game"})
        EXPECT_EQ(1, save.count(std::string("SELECT COUNT(*) FROM ") + table)) << table;
}

TEST(ShippedData, EveryNamedIdExists) {
    TempSave save({}, TempSave::Fill::Shipped);
    startEveryModule();
    // Each query is worded so that 0 means sound data, which lets one loop check them alike. A
    // check for something that must be present is the number expected minus the number found.
    struct Case {
        const char *what;
        const char *orphans; // a count of rows naming an id that does not exist
    };
    // Where a tool query skips iid 0, zero marks the default tool, which is no item row. "default
    // tools" wants one such row in each of five tables and at least one in item_gather, where
    // COUNT(*) > 0 yields 1 however many there are: 6 - 1 - 1 - 1 - 1 - 1 - 1 = 0. Likewise, bids
    // 110101 to 110138 are 38 levels, so 37 found would give 1.
    const Case cases[] = {
        {"product", "SELECT COUNT(*) FROM produce WHERE produce_iid NOT IN (SELECT iid FROM item)"},
        {"material", "SELECT COUNT(*) FROM produce WHERE material_iid NOT IN (SELECT iid FROM item)"},
        {"shop goods", "SELECT COUNT(*) FROM shop WHERE iid NOT IN (SELECT iid FROM item)"},
        {"shop price", "SELECT COUNT(*) FROM shop WHERE price <= 0"},
        {"production need", "SELECT COUNT(*) FROM produce WHERE amount <= 0"},
        {"gathering tool",
         "SELECT COUNT(*) FROM item_gather WHERE tool_iid != 0 AND tool_iid NOT IN (SELECT iid FROM item)"},
        {"gathered item", "SELECT COUNT(*) FROM item_gather WHERE gather_iid NOT IN (SELECT iid FROM item)"},
        {"mint", "SELECT COUNT(*) FROM item_mint WHERE iid != 0 AND iid NOT IN (SELECT iid FROM item)"},
        {"pack", "SELECT COUNT(*) FROM item_package WHERE iid != 0 AND iid NOT IN (SELECT iid FROM item)"},
        {"carriage", "SELECT COUNT(*) FROM item_carriage WHERE iid != 0 AND iid NOT IN (SELECT iid FROM item)"},
        {"factory", "SELECT COUNT(*) FROM item_factory WHERE iid != 0 AND iid NOT IN (SELECT iid FROM item)"},
        {"drug", "SELECT COUNT(*) FROM item_drug WHERE iid != 0 AND iid NOT IN (SELECT iid FROM item)"},
        {"default tools", "SELECT 6 - (SELECT COUNT(*) FROM item_mint WHERE iid = 0) - (SELECT COUNT(*) FROM "
                          "item_package WHERE iid = 0) - (SELECT COUNT(*) FROM item_carriage WHERE iid = 0) - "
                          "(SELECT COUNT(*) FROM item_factory WHERE iid = 0) - (SELECT COUNT(*) FROM item_drug "
                          "WHERE iid = 0) - (SELECT COUNT(*) > 0 FROM item_gather WHERE tool_iid = 0)"},
        {"building cost", "SELECT COUNT(*) FROM build WHERE bid NOT IN (SELECT bid FROM building) OR iid NOT IN "
                          "(SELECT iid FROM item)"},
        {"housing levels", "SELECT 38 - COUNT(*) FROM building WHERE bid BETWEEN 110101 AND 110138"},
        {"worker building", "SELECT COUNT(*) FROM worker WHERE bid NOT IN (SELECT bid FROM building)"},
        {"worker gain", "SELECT COUNT(*) FROM worker_gain WHERE wid NOT IN (SELECT wid FROM worker) OR iid NOT IN "
                        "(SELECT iid FROM item)"},
        {"hero effect", "SELECT COUNT(*) FROM role WHERE effect != 0 AND effect NOT IN (SELECT eid FROM effect)"},
        {"effect kind", "SELECT COUNT(*) FROM effect WHERE type NOT IN (SELECT etid FROM effect_type)"},
        {"training hero", "SELECT COUNT(*) FROM train WHERE rid NOT IN (SELECT rid FROM role)"},
        {"training item", "SELECT COUNT(*) FROM train WHERE type = 1 AND origin_id NOT IN (SELECT iid FROM item)"},
        {"training origin", "SELECT COUNT(*) FROM train WHERE type = 10 AND origin_id NOT IN (SELECT rid FROM role)"},
        {"tavern hero", "SELECT COUNT(*) FROM tavern WHERE rid NOT IN (SELECT rid FROM role)"},
        {"well-known items", "SELECT 12 - COUNT(*) FROM item WHERE iid IN (100101, 100102, 100103, 110104, 110701, "
                             "110702, 110703, 110704, 110112, 110121, 110206, 110201)"},
        {"item tips", "SELECT COUNT(*) FROM item WHERE iid NOT IN (SELECT iid FROM tips)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(0, save.count(c.orphans)) << c.what;
}

// A refused action's screen shows its reason from the text table: each reason is one of its rows.
TEST(ShippedData, EveryRefusalReasonIsAText) {
    TempSave save({}, TempSave::Fill::Shipped);
    startEveryModule();
    namespace reason = data::reason;
    // An empty string is taken to mean a missing text, and the id is printed so that a failure
    // names the reason.
    for (int id : {reason::NOT_ENOUGH, reason::NOTHING_TO_SELL, reason::MATERIALS_SHORT, reason::SAVE_FAILED,
                   reason::GOLD_SHORT, reason::STOCK_FULL, reason::PURSE_FULL, reason::NOT_FOR_SALE,
                   reason::NOT_BUILDABLE, reason::NO_FALLEN_HERO, reason::REVIVAL_SHOTS_SHORT})
        EXPECT_FALSE(data::Lang::getInstance()->getWord(id).empty()) << id;
}

TEST(ShippedData, AFirstDayOfPlayCanStart) {
    TempSave save({}, TempSave::Fill::Shipped);
    startEveryModule();
    data::Item *items = data::Item::getInstance();
    data::Building *buildings = data::Building::getInstance();
    // Gathering by hand pays for the first housing level and the first farm.
    for (int i = 0; i < 10; ++i)
        buildings->gather();
    // Gathering has filled the stock by now; these calls give the player the buildings and the
    // worker that build and workerPlus then act on.
    buildings->addUserBuild(110101);
    buildings->addUserBuild(111101);
    buildings->addUserWorker(110101);
    EXPECT_TRUE(buildings->build(110101).isDone());
    EXPECT_TRUE(buildings->build(111101).isDone());
    // Five workers are asked for but 1 is the expected answer, so the return value is not simply
    // the number requested.
    EXPECT_EQ(1, buildings->workerPlus(110101, 5));
    // The clock must move before gain is asked, and a worker must already be assigned, for there
    // to be something produced.
    save.advance(600);
    EXPECT_FALSE(buildings->gain().empty());
    EXPECT_GT(items->sell(110102, 5).count(), 0);
    EXPECT_FALSE(data::Lang::getInstance()->getTipsByIID(110104).empty());
}

// The trophy count is the points the tasks grant; each achievement's cell promises its catalogue points.
TEST(ShippedData, EveryTaskThatGrantsAnAchievementGrantsThePointsItsCellPromises) {
    TempSave save({}, TempSave::Fill::Shipped);
    startEveryModule();
    // The queries below read task_result and achievement, which startEveryModule does not bring
    // up.
    data::Task::getInstance();
    data::Achievement::getInstance();
    // Without a single achievement grant the join below would count 0 and pass with nothing
    // checked, so their presence comes first.
    EXPECT_GT(save.count("SELECT COUNT(*) FROM task_result WHERE type = 510201"), 0);
    // The points rows of the granting task are summed and set against the achievement's point:
    // rows of 5 and 10 match a point of 15, but are counted as a mismatch against 20. COALESCE
    // turns the NULL sum of a task with no points rows into 0, since a comparison with NULL is not
    // true and would hide the mismatch.
    EXPECT_EQ(0, save.count("SELECT COUNT(*) FROM task_result g JOIN achievement a ON a.aid = g.type_id "
                            "WHERE g.type = 510201 AND a.point != (SELECT COALESCE(SUM(p.num), 0) FROM task_result p "
                            "WHERE p.tid = g.tid AND p.type = 410101 AND p.type_id = 100103)"));
}
