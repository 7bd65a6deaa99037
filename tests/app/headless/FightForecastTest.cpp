// The bot's forecast of a fight against the real thing: for each team and monster, seeded battles played to
// their end on the battle screen (auto battle, no rations eaten, no talents) and the forecast made from what
// the save holds must agree on the win chance and the life left; and the team picker's choice for a guard.
#include "FightOdds.h"
#include "SaveCheck.h"

#include "tests/Classes/battle/BattleBalance.h"
#include "tests/Classes/battle/BattleFixture.h"

#include "Classes/battle/Rules.h"
#include "Classes/data/Monster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using testing_support::BattleScene;
using testing_support::Party;

constexpr int kRecruit = 110001; // 星际新兵
constexpr int kGuard = 110101;   // 护卫兵

struct Case {
    const char *name;
    Party party;
    int mid; // a shipped monster, or 0 for the figures below
    float blood, power, cd, accuracy;
};

// A shipped monster is read through the save by its id. Otherwise the row's own figures are used,
// with the cooldown turned into 10 / cd: 2.0 gives 5 and 1.5 gives about 6.67. Rows with a monster
// id leave cd at 0, but return before the division.
fight_odds::Foe foeOf(const Case &c, SaveCheck &save) {
    if (c.mid) return fight_odds::foe(save, c.mid);
    return {c.blood, c.power, 10.0f / c.cd, c.accuracy};
}

// Adds the slash only where the directory lacks one; an empty directory gives plain "save.db",
// relative to the working directory.
std::string savePath(const BattleScene &battle) {
    std::string dir = battle.shell.save.writableDir();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + "save.db";
}

} // namespace

// Each case is forecast once and then compared with the averages of its seeded battles. Every seed
// gets a new BattleScene with the same party, so no battle starts from what an earlier one left.
TEST(FightForecast, AgreesWithSeededRealBattles) {
    using namespace testing_support;
    const Case cases[] = {
        {"two recruits, 荒芜掠食者", {{kRecruit, 2}}, 110103, 0, 0, 0, 0},
        {"three recruits, the first lair's lord", {{kRecruit, 3}}, 110106, 0, 0, 0, 0},
        {"three guards, the lair guard of stage 2", {{kGuard, 3}}, 110205, 0, 0, 0, 0},
        {"three recruits, the lair guard of stage 2", {{kRecruit, 3}}, 110205, 0, 0, 0, 0},
        {"no skill: sure hitters", {{SURE_HITTER, 2}}, 0, 150, 14, 2.0f, 0.7f},
        {"stuns hold the monster back", {{STUNNER, 2}, {SURE_HITTER, 1}}, 0, 120, 14, 1.5f, 0.8f},
        {"weakening blunts its hits", {{WEAKENER, 2}, {SURE_HITTER, 1}}, 0, 120, 12, 2.0f, 0.8f},
        {"a medic keeps the team up", {{MEDIC, 1}, {SURE_HITTER, 1}}, 0, 150, 16, 2.0f, 0.7f},
        {"burns wear it down", {{BURNER, 2}}, 0, 150, 14, 2.0f, 0.7f},
    };
    // With 20 battles one win moves the real chance by 0.05, so the tolerance of 0.2 below is
    // worth four battles: 15 wins make 0.75, and a forecast of about 0.55 to 0.95 agrees.
    constexpr int kSeeds = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int wins = 0;
        double life = 0, seconds = 0;
        fight_odds::Outcome odds;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            BattleScene battle(c.party);
            if (seed == 1) {
                // The forecast is made before the first battle is played, so it reads the party as
                // the scene set it up. The SaveCheck is gone again by the time playOut runs.
                SaveCheck save(savePath(battle));
                fight_odds::Team team = fight_odds::carriage(save);
                ASSERT_FALSE(team.heroes.empty());
                team.rations = 0; // nobody taps the bread button here
                odds = fight_odds::forecast(team, foeOf(c, save));
            }
            // For a row without a monster id the battle's monster is built from the same four
            // figures that foeOf hands to the forecast, so both sides face the same foe.
            const platform::VariantMap row = c.mid ? data::Monster::getInstance()->getMonsterByMID(c.mid).asMap()
                                                   : BattleScene::monster(c.blood, c.power, c.cd, c.accuracy);
            const Played played = playOut(battle, row, static_cast<unsigned>(seed));
            wins += played.won;
            // Lost battles count in this average too, so it is the mean over all seeds, not over
            // the wins.
            life += played.lifeLeft;
            seconds += played.seconds;
        }
        const double realChance = static_cast<double>(wins) / kSeeds;
        const double realLife = life / kSeeds;
        // The seconds are only printed for comparison; no check rests on them.
        std::printf("%-45s real %.2f life %.2f %.1f s   forecast %.2f life %.2f %.1f s\n", c.name, realChance, realLife,
                    seconds / kSeeds, odds.winChance, odds.lifeLeft, odds.seconds);
        EXPECT_NEAR(odds.winChance, realChance, 0.2);
        EXPECT_NEAR(odds.lifeLeft, realLife, 0.1);
    }
}

TEST(FightForecast, PickTeamFillsTheSeatsWithWhatBeatsTheGuard) {
    using fight_odds::Hero;
    // The last figure of each hero is how many are at hand: three recruits, two guards, one medic.
    const Hero recruit{80, 6, 1.0f, 0.75f, 0, 0, 3};
    const Hero guard{110, 9, 1.0f, 0.8f, 0, 0, 2};
    const Hero medic{90, 4, 1.0f, 0.8f, battle_rules::HEAL, 10, 1};
    const fight_odds::Foe lairGuard{167, 17, 3.1f, 0.64f}; // 铁锈巢穴守卫
    struct Case {
        const char *name;
        std::vector<Hero> atHand;
        int seats;
        int guards, medics, recruits; // in the team picked
    };
    // In the first row both guards are taken and one recruit fills the third seat. In the second,
    // four seats get only the two guards there are. In the third the single medic takes the seat
    // the recruit had in the first.
    const Case cases[] = {
        {"the stronger kind first, recruits fill the rest", {recruit, guard}, 3, 2, 0, 1},
        {"no more seats than heroes at hand", {guard}, 4, 2, 0, 0},
        {"a medic's heals outweigh a recruit's hits", {recruit, guard, medic}, 3, 2, 1, 0},
        {"no seats, no team", {recruit, guard}, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fight_odds::Team team = fight_odds::pickTeam(c.atHand, {}, lairGuard, c.seats);
        int guards = 0, medics = 0, recruits = 0;
        for (const Hero &h : team.heroes) {
            // Each seat is an entry of its own with a count of 1, so counting entries counts
            // heroes.
            EXPECT_EQ(1, h.count);
            // Guards and recruits are told apart by their life, 110 against 80, and the medic by
            // its skill, so the kinds above must keep different life figures.
            guards += h.life == guard.life;
            medics += h.skillType == battle_rules::HEAL;
            recruits += h.life == recruit.life;
        }
        EXPECT_EQ(c.guards, guards);
        EXPECT_EQ(c.medics, medics);
        EXPECT_EQ(c.recruits, recruits);
    }
}
