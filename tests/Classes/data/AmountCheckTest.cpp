// The boot's check of impossible amounts: each kind is mended to the nearest sound value with one log line,
// and a sound save is left as it is.
#include "Classes/data/AmountCheck.h"
#include "Classes/data/Modules.h"

#include "platform/base/Log.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

using testing_support::TempSave;

namespace {

std::vector<std::string> bootAndListen(TempSave &save) {
    std::vector<std::string> lines;
    save.restart();
    platform::setLogSink([&lines](platform::LogLevel, const std::string &line) {
        if (line.find("save check") != std::string::npos) lines.push_back(line);
    });
    data::Modules::makeBootModules();
    platform::setLogSink(nullptr);
    return lines;
}

} // namespace

TEST(AmountCheck, TheBootMendsImpossibleAmountsAndSaysSo) {
    struct Case {
        const char *name;
        const char *edit;  // written into the save before the boot
        const char *check; // what the save holds after it
        int after;
        const char *line; // a part of the one log line it writes
    };
    const Case cases[] = {
        {"negative stock", "INSERT OR REPLACE INTO user_item (uid, iid, amount) VALUES (1, 110101, -50)",
         "SELECT amount FROM user_item WHERE iid = 110101", 0, "stock of item 110101 was -50"},
        {"negative pack", "INSERT OR REPLACE INTO user_crusade_package (uid, iid, amount) VALUES (1, 110104, -10)",
         "SELECT amount FROM user_crusade_package WHERE iid = 110104", 0, "pack's load of item 110104 was -10"},
        {"negative heroes", "INSERT OR REPLACE INTO user_role (uid, rid, amount, dead) VALUES (1, 110001, 2, -3)",
         "SELECT dead + 10 * amount FROM user_role WHERE rid = 110001", 20, "fallen heroes of kind 110001 was -3"},
        {"spoils with the party at home",
         "INSERT OR REPLACE INTO user_crusade_drop (uid, iid, amount) VALUES (1, 100101, 30)",
         "SELECT COUNT(*) FROM user_crusade_drop", 0, "30 of item 100101 still lay among the spoils"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save;
        data::Modules::makeBootModules();
        ASSERT_TRUE(save.db()->query(c.edit));
        const std::vector<std::string> lines = bootAndListen(save);
        EXPECT_EQ(c.after, save.count(c.check));
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find(c.line)) << lines[0];
    }
}

TEST(AmountCheck, ASoundSaveIsLeftAlone) {
    TempSave save;
    data::Modules::makeBootModules();
    // Spoils on the ground of a trip under way are sound.
    ASSERT_TRUE(save.db()->query("INSERT OR REPLACE INTO user_crusade (uid, sid, depart) VALUES (1, 110101, 1)"));
    ASSERT_TRUE(save.db()->query("INSERT OR REPLACE INTO user_crusade_drop (uid, iid, amount) VALUES (1, 100101, 30)"));
    ASSERT_TRUE(save.db()->query("INSERT OR REPLACE INTO user_item (uid, iid, amount) VALUES (1, 110101, 0)"));
    const std::string before = save.dumpAll({"user_item", "user_crusade_drop", "user_role"});
    EXPECT_TRUE(bootAndListen(save).empty());
    EXPECT_EQ(before, save.dumpAll({"user_item", "user_crusade_drop", "user_role"}));
    EXPECT_EQ(0, data::mendImpossibleAmounts(save.db()));
}
