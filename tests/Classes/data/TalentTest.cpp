// Talents: granted by a task, summed into buffs that the battle and the expedition read when they need them.
#include "Classes/data/Talent.h"

#include "Classes/data/Task.h"
#include "tests/support/ProgressModules.h"

#include <gtest/gtest.h>

using data::Talent;
using platform::Variant;
using testing_support::ProgressSave;

TEST(Talent, HeldTalentsAddUpToBuffs) {
    struct Case {
        const char *name;
        std::vector<int> talents;
        const char *buff;
        double value; // 0: the buff is absent
    };
    // Talent 1 alone gives 5 on buff 210201, as the case granting it twice shows, so talents 1 and
    // 2 add up to 15. Talent 3 feeds two buffs and therefore takes two rows.
    const Case cases[] = {
        {"no talent, no buff", {}, "210201", 0},
        {"two talents on one buff add up", {1, 2}, "210201", 15},
        {"a talent with two buffs gives both", {3}, "110401", 0.5},
        {"a talent with two buffs gives both (second)", {3}, "210301", 3},
        {"granting again counts once", {1, 1}, "210201", 5},
        {"an unknown talent adds nothing", {99}, "210201", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new save for each case, since talents granted by an earlier one would add to the sum.
        ProgressSave s({"progress"});
        Talent *talent = Talent::getInstance();
        for (int id : c.talents)
            talent->addTalent(id);
        Variant buffs = talent->getUserBuff();
        EXPECT_DOUBLE_EQ(c.value, buffs.get(c.buff).get("value").asDouble());
        // A missing buff also reads as 0 through get(), so the value alone cannot tell absent from
        // zero; isNull() can.
        EXPECT_EQ(c.value == 0, buffs.get(c.buff).isNull());
    }
}

TEST(Talent, ATaskResultGrantsTheTalentTheBattleReads) {
    ProgressSave s({"items", "tasks", "progress"});
    // The talent is not added directly: the completed task hands it out as its result, and the
    // buff is then read through Talent.
    EXPECT_TRUE(data::Task::getInstance()->talentCheck(0));
    Talent *talent = Talent::getInstance();
    // The hero attack adds buff 210201 to its damage.
    EXPECT_EQ(5, talent->getUserBuff().get("210201").get("value").asInt());
    Variant held = talent->getUserTalentList();
    ASSERT_EQ(1u, held.size());
    EXPECT_EQ("勇猛", held.at(0).get("name").asString());
    EXPECT_TRUE(held.at(0).get("complete").asBool());
    EXPECT_EQ(1u, talent->getTalentByID(1).get("buff").size());
    // An unknown id gives an entry with an empty buff list, so callers can loop over it without a
    // check.
    EXPECT_TRUE(talent->getTalentByID(99).get("buff").empty());
}
