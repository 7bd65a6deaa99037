// The early game is winnable with the real battle: the heroes a new player has on the first day beat the roaming
// monsters and the first lair of the first stage, and the later stages still need trained heroes.
// MANOR_BALANCE_REPORT=N prints the wins over N seeds of the fresh parties against the first three stages.
#include "tests/Classes/battle/BattleBalance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using testing_support::Party;
using testing_support::winsOver;

namespace {

constexpr int kRecruit = 110001; // 星际新兵
constexpr int kGuard = 110101;   // 护卫兵

const Party kTwoRecruits = {{kRecruit, 2}};
const Party kThreeRecruits = {{kRecruit, 3}};
const Party kThreeGuards = {{kGuard, 3}};

} // namespace

TEST(BattleBalance, FreshPartiesWinTheFirstStageAndNotTheLaterOnes) {
    struct Case {
        const char *name;
        const Party *party;
        int mid;
        int minWins; // of kSeeds
        int maxWins;
    };
    constexpr int kSeeds = 5;
    const Case cases[] = {
        // The tutorial's first battle is one of the three roaming monsters of stage 1.
        {"two recruits, 荒芜游荡者", &kTwoRecruits, 110101, 5, 5},
        {"two recruits, 荒芜拾荒兽", &kTwoRecruits, 110102, 5, 5},
        {"two recruits, 荒芜掠食者", &kTwoRecruits, 110103, 5, 5},
        {"three recruits, the first lair's guard", &kThreeRecruits, 110105, 5, 5},
        {"three recruits, the first lair's lord", &kThreeRecruits, 110106, 4, 5},
        {"three guards, a roaming monster of stage 2", &kThreeGuards, 110201, 5, 5},
        {"three guards, the lair guard of stage 2", &kThreeGuards, 110205, 4, 5},
        {"two recruits, the keeper of stage 1", &kTwoRecruits, 110113, 0, 0},
        {"three recruits, the lair guard of stage 2", &kThreeRecruits, 110205, 0, 0},
        {"three guards, the lair guard of stage 3", &kThreeGuards, 110305, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int wins = winsOver(*c.party, c.mid, kSeeds);
        EXPECT_LE(c.minWins, wins);
        EXPECT_GE(c.maxWins, wins);
    }
}

TEST(BattleBalance, Report) {
    const char *env = std::getenv("MANOR_BALANCE_REPORT");
    if (!env) GTEST_SKIP() << "set MANOR_BALANCE_REPORT=N to print the wins over N seeds";
    const int seeds = std::max(1, std::atoi(env));
    struct Row {
        const char *name;
        const Party *party;
    };
    const Row parties[] = {{"2 星际新兵", &kTwoRecruits}, {"3 星际新兵", &kThreeRecruits}, {"3 护卫兵", &kThreeGuards}};
    const int mids[] = {110101, 110102, 110103, 110105, 110106, 110107, 110108, 110109, 110113,
                        110201, 110202, 110203, 110205, 110206, 110207, 110208, 110209, 110213,
                        110301, 110302, 110303, 110305, 110306, 110307, 110308, 110309, 110313};
    for (const int mid : mids) {
        std::printf("%d", mid);
        for (const Row &p : parties)
            std::printf("  %s %d/%d", p.name, winsOver(*p.party, mid, seeds), seeds);
        std::printf("\n");
        std::fflush(stdout);
    }
}
