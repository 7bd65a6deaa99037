// The shipped achievements and talents that a counter earns: each has its task on that counter and target, and
// a save whose counters have passed their targets holds every one of them once the counters are checked.
#include "Classes/data/Achievement.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "tests/support/ProgressModules.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using data::Achievement;
using data::Task;
using testing_support::ProgressSave;
using testing_support::settleJobs;
using testing_support::TempSave;

namespace {

// The achievements whose counter has reached their target and that the player does not hold.
std::vector<std::string> missingAchievements(TempSave &save) {
    std::vector<std::string> missing;
    for (const auto &row : save.db()
                               ->getAll("SELECT a.name AS name FROM achievement a JOIN user_counter c "
                                        "ON c.cid = a.cid AND c.uid = 1 WHERE a.cid > 0 AND c.amount >= a.condition "
                                        "AND a.aid NOT IN (SELECT aid FROM user_achievement) ORDER BY a.aid")
                               .asList())
        missing.push_back(row.get("name").asString());
    return missing;
}

// A manor after ten hours of play: counters well past most targets, the minting and clearing achievements
// (140101 to 140104) granted in an earlier build, the others never.
void grownCounters(TempSave &save) {
    Achievement::getInstance();
    Task::getInstance();
    DBSqlite *db = save.db();
    db->query("INSERT INTO user_counter (uid, cid, amount, mdate, cdate) VALUES (1, 110101, 25000, '', ''), "
              "(1, 110202, 55, '', ''), (1, 110303, 2, '', ''), (1, 110505, 31, '', ''), (1, 110606, 240, '', ''), "
              "(1, 110707, 482, '', '')");
    for (int tid : {140101, 140102, 140103, 140104})
        db->query("INSERT INTO user_task (uid, tid, date) VALUES (1, ?, '2015-06-01 08:00:00')", {tid});
    for (int aid : {120101, 120102, 120103, 120201})
        db->query("INSERT INTO user_achievement (uid, aid, cdate) VALUES (1, ?, '')", {aid});
}

} // namespace

TEST(CounterRewards, EveryCounterAchievementHasItsTaskOnTheSameCounterAndTarget) {
    TempSave save({}, TempSave::Fill::Shipped);
    Task::getInstance();
    Achievement::getInstance();
    // For each achievement on a counter: the tasks that grant it, checked by the achievement check, with a
    // condition on that counter at that amount.
    const auto rows = save.db()
                          ->getAll("SELECT a.aid AS aid, a.name AS name, "
                                   "(SELECT COUNT(*) FROM task_result r JOIN task_cause c ON c.tid = r.tid "
                                   "JOIN task_condition k ON k.tid = r.tid WHERE r.type = 510201 AND r.type_id = a.aid "
                                   "AND c.type = 510201 AND k.type = 510202 AND k.type_id = a.cid "
                                   "AND k.num = a.condition) AS tasks FROM achievement a WHERE a.cid > 0")
                          .asList();
    ASSERT_FALSE(rows.empty());
    for (const auto &row : rows)
        EXPECT_EQ(1, row.get("tasks").asInt()) << row.get("name").asString();
}

// The cleared-areas counter moves once for each nest, lair or keeper a stage places (they turn into camps or
// exits): a target past all of them can never be reached.
TEST(CounterRewards, NoTargetOnTheClearedAreasAsksForMoreThanTheStagesHold) {
    // The shipped tables' rows, split at commas (these tables quote nothing).
    auto rows = [](const std::string &table) {
        std::vector<std::vector<std::string>> out;
        std::ifstream in(std::string(test_paths::resourcesDir()) + "/sql/" + table + ".csv");
        std::string line;
        std::getline(in, line); // the header
        while (std::getline(in, line)) {
            std::vector<std::string> cells;
            std::stringstream cellsOf(line);
            for (std::string cell; std::getline(cellsOf, cell, ',');)
                cells.push_back(cell);
            out.push_back(cells);
        }
        return out;
    };
    std::set<std::string> clearable; // fields of the kinds that turn into something else when won
    for (const auto &f : rows("field"))
        if (f.size() > 1 && (f[1] == "110101" || f[1] == "110301")) clearable.insert(f[0]);
    int areas = 0;
    for (const auto &s : rows("stage_field"))
        if (s.size() > 6 && clearable.count(s[2])) areas += std::stoi(s[6]);
    ASSERT_GT(areas, 0);
    int targets = 0;
    for (const auto &k : rows("task_condition"))
        if (k.size() > 4 && k[2] == "510202" && k[3] == "110202") {
            ++targets;
            EXPECT_LE(std::stoi(k[4]), areas) << "task " << k[1];
        }
    EXPECT_GT(targets, 0);
}

TEST(CounterRewards, ASaveWhoseCountersPassedTheirTargetsGetsEveryAchievementAndTalentTheyEarned) {
    struct Case {
        const char *name;
        void (*earn)(TempSave &);
    };
    const Case cases[] = {
        // The manor's look at the counters when it opens.
        {"the manor opens", [](TempSave &) { Task::getInstance()->counterCheck(0); }},
        // One more kill: the kills' achievements and talents at once, the others at the next switch each.
        {"one more kill, then the switches to the expedition side",
         [](TempSave &) {
             Achievement::getInstance()->count(110707, 1);
             settleJobs();
             for (int i = 0; i < 8; ++i) {
                 Task::getInstance()->acheivementCheck(0);
                 Task::getInstance()->talentCheck(0);
             }
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressSave s({}, TempSave::Fill::Shipped);
        grownCounters(s.save);
        ASSERT_EQ((std::vector<std::string>{"幸运儿", "野外进餐", "勤劳的双手", "采集大师", "第一滴血", "百战老兵"}),
                  missingAchievements(s.save));
        c.earn(s.save);
        settleJobs();
        EXPECT_EQ(std::vector<std::string>{}, missingAchievements(s.save));
        // Kills 50, 100, 200 (of 482, 483), fields 20, 50 (of 55), rations 20, gathers 100; not kills 500.
        const auto talents = data::Talent::getInstance()->getUserTalentList().asList();
        EXPECT_EQ(7u, talents.size());
        EXPECT_EQ(0, s.save.count("SELECT COUNT(*) FROM user_talent WHERE talent_id = 510105"));
        // Nothing granted twice: one row per achievement.
        EXPECT_EQ(10, s.save.count("SELECT COUNT(*) FROM user_achievement"));
    }
}
