// How a battle ends: whatever the order of the last blows, exactly one outcome, one report to the expedition
// and one way out.
#include "tests/Classes/battle/BattleFixture.h"

#include "Classes/battle/BattleController.h"
#include "Classes/battle/BattleLayer.h"
#include "Classes/battle/Monster.h"
#include "Classes/battle/Player.h"
#include "Classes/data/Achievement.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using testing_support::BattleScene;

namespace {

constexpr int kKills = 110707;

int countOf(const BattleController &c, const std::string &what) {
    const auto &log = c.getLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto &e) { return e.what == what; }));
}

// How often the manor and map music was started.
int mapMusicStarts(BattleScene &battle) {
    const auto &calls = battle.shell.audio().calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string &call) {
        return call.rfind("playMusic", 0) == 0 && call.find("bgmap") != std::string::npos;
    }));
}

} // namespace

TEST(BattleOutcome, EndsOnceWhateverTheOrderOfTheLastBlows) {
    using Outcome = BattleController::Outcome;
    struct Case {
        const char *name;
        int hero;
        float blood, power, cd;
        Outcome outcome;
        const char *absent; // what must not happen after the end
    };
    const Case cases[] = {
        // The burner's first tick (5) kills before its own hit lands on the dead monster.
        {"a lasting-damage tick kills", testing_support::BURNER, 5, 1, 100, Outcome::Won, "lost"},
        // Hero lands at 6.5 s and kills; the monster's hit was launched at 6.2 s and would land at 6.7 s.
        {"the monster dies with its hit in flight", testing_support::SURE_HITTER, 10, 1000, 5.2f, Outcome::Won,
         "hurt_team"},
        // The monster's hit lands at 6.3 s and kills; the medic's heal was launched at 6 s and lands at 6.5 s.
        {"the team dies with a heal in flight", testing_support::MEDIC, 1000, 1000, 4.8f, Outcome::Lost, "heal_team"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene battle({{c.hero, 1}});
        BattleLayer *layer = battle.open(BattleScene::monster(c.blood, c.power, c.cd));
        const platform::NodePtr keep = layer ? layer->self() : nullptr; // the controller outlives the scene change
        ASSERT_NE(nullptr, layer);
        BattleController *controller = layer->getController();
        const int kills = data::Achievement::getInstance()->getCounterAmountByCid(kKills);
        battle.shell.audio().clearCalls();

        int sceneChanges = testing_support::stepCountingSceneChanges(12);
        // After a victory with spoils the player closes the spoils screen, and the battle goes on to the map.
        if (platform::testing::Player::tap("shutdownArea"))
            sceneChanges += testing_support::stepCountingSceneChanges(3);

        ASSERT_EQ(c.outcome, controller->getOutcome());
        EXPECT_EQ(1, countOf(*controller, "won") + countOf(*controller, "lost"));
        EXPECT_EQ(0, countOf(*controller, c.absent));
        EXPECT_EQ(c.outcome == Outcome::Won ? 1 : 0,
                  data::Achievement::getInstance()->getCounterAmountByCid(kKills) - kills);
        EXPECT_EQ(1, sceneChanges);
        if (c.outcome == Outcome::Lost) {
            EXPECT_EQ(1, mapMusicStarts(battle)) << "the way to the manor is taken once";
            EXPECT_EQ(0, data::Crusade::getInstance()->getCarriageCurrent(c.hero)) << "the party has fallen";
            EXPECT_EQ(0.0f, controller->getPlayer()->getBaseData().currentLife) << "no heal after the fall";
        } else {
            EXPECT_EQ(100.0f, controller->getPlayer()->getBaseData().currentLife);
        }
    }
}

TEST(BattleOutcome, OnTheRiftNoMonsterHitFinishesTheTeam) {
    struct Case {
        float power;
        float lifeAfter;
        bool lost;
    };
    const Case cases[] = {{150, 100, false}, {100, 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.power);
        BattleScene battle({{testing_support::SURE_HITTER, 1}}, 5, true, 110401); // a stage with the rift
        data::Crusade *crusade = data::Crusade::getInstance();
        const platform::VariantList rows = crusade->getStageMap();
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].asList().size()); ++x)
                if (crusade->getCoord(x, y).get("fid").asInt() == data::Crusade::TAI_FID)
                    crusade->move(x, y, true, data::Guid::getInstance()->expeditionLessons());
        ASSERT_TRUE(crusade->isInTAI());
        BattleLayer *layer = battle.open(BattleScene::monster(1000, c.power, 100));
        ASSERT_NE(nullptr, layer);
        const platform::NodePtr keep = layer->self();
        layer->getController()->getMonster()->attack();
        EXPECT_EQ(c.lifeAfter, layer->getController()->getPlayer()->getBaseData().currentLife);
        EXPECT_EQ(c.lost, layer->getController()->getOutcome() == BattleController::Outcome::Lost);
    }
}
