// After a crash the player hears of it in the game: the first screen the boot opens shows one tip with the crash
// file's path; a start after a run that ended well shows none.
#include "CrashNotice.h"

#include "tests/e2e/GameSession.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool tipShown(const std::string &text) {
    const std::vector<std::string> tips = testing_support::shownTexts("tipText");
    return std::find(tips.begin(), tips.end(), text) != tips.end();
}

TEST(CrashNotice, TheFirstScreenAfterACrashSaysWhereItsReportIs) {
    testing_support::GameSession session;
    const std::string kept = "/home/player/.local/state/xingji-zhuangyuan/crash-20270104-101500.txt";
    const std::string said = "上次运行时游戏崩溃了，崩溃报告在 " + kept;
    app::tellOfEarlierCrash(kept);
    session.launch();
    ASSERT_TRUE(session.bootToManor());
    EXPECT_TRUE(tipShown(said)) << "once the manor is in full view";

    session.restart();
    app::tellOfEarlierCrash("");
    ASSERT_TRUE(session.bootToManor());
    EXPECT_FALSE(tipShown(said));
    EXPECT_TRUE(testing_support::shownTexts("tipText").empty()) << "no crash, no tip";
}

} // namespace
