// The battle screen as the player uses it: the hero buttons, the ration button, auto battle, the floating
// numbers and what the board says after a defeat.
#include "tests/Classes/battle/BattleFixture.h"

#include "Classes/battle/BattleController.h"
#include "Classes/battle/BattleLayer.h"
#include "Classes/battle/BattleTextManager.h"
#include "Classes/battle/BattleViewController.h"
#include "Classes/battle/Player.h"
#include "Classes/data/Board.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Talent.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Finger = platform::testing::Player;
using testing_support::BattleScene;

namespace {

// Plays the battle screen through simulated taps and stepped frames, then compares what it shows
// with the controller's log, the fighters' life and the shared data. Every test builds its own
// BattleScene and opens a monster whose life, power and cool-down are picked so that only the
// wanted events fall inside the stepped time. The timings add up from a 1 s wait, the fighter's
// cool-down and about half a second from launch to landing, so changing a cool-down or a step
// length shifts what has happened by the next check. Labels and buttons are looked up by node
// name.
int rationsInPack() { return data::Crusade::getInstance()->getPackageCurrent(data::Crusade::FOOD_IID); }

// False also when no node has that name or the node is not a Widget, so the lookup never
// dereferences null.
bool enabled(const char *name) {
    auto *w = dynamic_cast<platform::ui::Widget *>(Finger::find(name));
    return w && w->isEnabled();
}

int logged(BattleLayer *layer, const char *what) {
    const auto &log = layer->getController()->getLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [what](const auto &e) { return e.what == what; }));
}

int monsterHits(BattleLayer *layer) { return logged(layer, "hurt_monster"); }
int misses(BattleLayer *layer) { return logged(layer, "miss_hero"); }

// Gives the talent whose buff makes every hero ready the moment the fight begins.
constexpr int kStartReadyTalent = 510105;

} // namespace

TEST(BattleLayer, HeroButtonsTakeTheirSlotsInTeamOrder) {
    BattleScene battle({{110401, 1}, {110202, 2}});
    BattleLayer *layer = battle.open(BattleScene::monster(100, 1, 100));
    ASSERT_NE(nullptr, layer);
    const auto &buttons = layer->getSkillButtons();
    ASSERT_EQ(3u, buttons.size());
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, buttons[static_cast<std::size_t>(i - 1)]->getIndex());
        EXPECT_EQ(layer->slotOf(i).x, buttons[static_cast<std::size_t>(i - 1)]->getPositionX());
    }
    EXPECT_FLOAT_EQ(buttons[0]->getPositionY() - 152, buttons[1]->getPositionY());
    EXPECT_FLOAT_EQ(buttons[0]->getPositionY(), buttons[2]->getPositionY());
}

// Each button says its skill in two characters a player can read, with its hero's name under it; a hero with
// no skill attacks from its button, and says that rather than "无".
TEST(BattleLayer, AHeroButtonShowsItsSkillsShortNameAndItsHero) {
    struct Case {
        int rid;
        const char *skill;
        const char *hero;
    };
    const Case cases[] = {
        {110401, "灼烧", "爆破手"}, {110202, "削弱", "游骑兵"},   {110103, "重击", "精英突击兵"},
        {110301, "治疗", "医疗兵"}, {110001, "攻击", "星际新兵"},
    };
    std::vector<std::pair<int, int>> heroes;
    for (const Case &c : cases)
        heroes.emplace_back(c.rid, 1);
    BattleScene battle(heroes);
    BattleLayer *layer = battle.open(BattleScene::monster(100, 1, 100));
    ASSERT_NE(nullptr, layer);
    const auto &buttons = layer->getSkillButtons();
    // The buttons follow the carriage's order: each case is looked up by the hero its button names.
    std::map<std::string, std::string> shown;
    for (const auto &button : buttons) {
        EXPECT_TRUE(Finger::isShown(button->findByName("heroName")));
        shown[Finger::textOf(button->findByName("heroName"))] = Finger::textOf(button->findByName("SkillText"));
    }
    ASSERT_EQ(std::size(cases), shown.size());
    for (const Case &c : cases)
        EXPECT_EQ(c.skill, shown[c.hero]) << c.hero;
    EXPECT_EQ(std::string::npos, Finger::dump().find("\"无\"")) << Finger::dump();
}

// A finger kept on a button shows the hero's whole skill until it lifts, and that press launches nothing.
TEST(BattleLayer, AHeldHeroButtonShowsTheWholeSkillUntilTheFingerLifts) {
    struct Case {
        int rid;
        const char *shown;
    };
    const Case cases[] = {
        {110103, "精英突击兵\n重击：使敌人眩晕0.5秒"},
        {110001, "星际新兵\n普通攻击，没有额外效果"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        BattleScene battle({{c.rid, 1}}, 1, false);
        BattleLayer *layer = battle.open(BattleScene::monster(10000, 1, 100));
        ASSERT_NE(nullptr, layer);
        Finger::stepSeconds(12); // past the start and the hero's cool-down: a tap would attack now
        platform::Node *area = Finger::findReachable("skillBtnArea");
        ASSERT_NE(nullptr, area);
        EXPECT_EQ(nullptr, Finger::find("skillTip"));

        platform::Director *director = platform::Director::getInstance();
        const int finger = Finger::nextTouchId();
        director->dispatchTouchBegan(finger, Finger::tapPoint(area));
        Finger::stepSeconds(0.25f);
        EXPECT_EQ(nullptr, Finger::find("skillTip")) << "not yet: a tap must stay a tap";
        Finger::stepSeconds(0.5f);
        ASSERT_NE(nullptr, Finger::find("skillTip"));
        EXPECT_TRUE(Finger::isShown(Finger::find("skillTipText")));
        EXPECT_EQ(c.shown, Finger::textOf("skillTipText"));
        director->dispatchTouchEnded(finger, Finger::tapPoint(area));
        EXPECT_EQ(nullptr, Finger::find("skillTip")) << "gone with the finger";
        Finger::stepSeconds(0.6f);
        EXPECT_EQ(0, monsterHits(layer) + misses(layer)) << "reading the skill launched no attack";

        ASSERT_TRUE(Finger::tap("skillBtnArea"));
        Finger::stepSeconds(0.6f);
        EXPECT_EQ(1, monsterHits(layer) + misses(layer)) << "a tap still attacks";
    }
}

// In the second before the fight begins neither a hero button nor the auto switch launches anything, and the
// button pressed then is still ready when the fight begins (a start-ready talent lets it attack at once).
TEST(BattleLayer, NothingAttacksBeforeTheFightBegins) {
    struct Case {
        const char *name;
        const char *control;
        bool startReady;
    };
    const Case cases[] = {
        {"hero button", "skillBtnArea", false},
        {"hero button, heroes ready at the start", "skillBtnArea", true},
        {"auto switch", "autoBtn", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene battle({{testing_support::SURE_HITTER, 1}}, 1, false);
        if (c.startReady) data::Talent::getInstance()->addTalent(kStartReadyTalent);
        BattleLayer *layer = battle.open(BattleScene::monster(100, 1, 100));
        ASSERT_NE(nullptr, layer);
        Finger::stepSeconds(0.3f);
        ASSERT_TRUE(Finger::tap(c.control));
        Finger::stepSeconds(1.3f); // past the start, and long enough for a flight launched by the tap to land
        EXPECT_EQ(0, monsterHits(layer));
        EXPECT_EQ("100/100", Finger::textOf("monsterlife"));
        if (!c.startReady) continue;
        ASSERT_TRUE(Finger::tap(c.control));
        Finger::stepSeconds(0.6f);
        EXPECT_EQ(1, monsterHits(layer)) << "the button pressed too early works once the fight is on";
    }
}

TEST(BattleLayer, ARationTakenMidBattleHealsOnce) {
    BattleScene battle({{testing_support::SURE_HITTER, 1}}, 1);
    BattleLayer *layer = battle.open(BattleScene::monster(10000, 30, 2));
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ("1", Finger::textOf("breadNum"));
    // 1 s wait, 2 s cool-down and 0.5 s to land put the first hit at 3.5 s, which leaves 100 - 30
    // = 70.
    Finger::stepSeconds(3.7f); // the monster's first hit has landed
    EXPECT_EQ("70/100", Finger::textOf("ourLife"));

    ASSERT_TRUE(Finger::tap("breadBtn"));
    // One ration gives back 10, and label, counter and pack must all agree before another frame is
    // stepped by the test.
    EXPECT_EQ("80/100", Finger::textOf("ourLife"));
    EXPECT_EQ("0", Finger::textOf("breadNum"));
    EXPECT_EQ(0, rationsInPack());
    Finger::stepSeconds(2.5f);
    EXPECT_FALSE(enabled("breadBtn")) << "the last ration is gone";
    // Read afresh because the monster, on its 2 s cool-down, goes on hitting during the 2.5 s
    // above; comparing with the earlier 80 would mix its damage with the effect of the button.
    const float life = layer->getController()->getPlayer()->getBaseData().currentLife;
    Finger::tap("breadBtn");
    EXPECT_EQ(life, layer->getController()->getPlayer()->getBaseData().currentLife);
}

TEST(BattleLayer, WithNoRationTheBreadButtonIsOffAndHealsNothing) {
    BattleScene battle({{testing_support::SURE_HITTER, 1}}, 0);
    BattleLayer *layer = battle.open(BattleScene::monster(10000, 30, 2));
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ("0", Finger::textOf("breadNum"));
    EXPECT_FALSE(enabled("breadBtn"));
    Finger::stepSeconds(3.7f);
    Finger::tap("breadBtn");
    layer->getController()->onTouchBreadBtn(); // even if asked directly, nothing was eaten
    EXPECT_EQ("70/100", Finger::textOf("ourLife"));
}

TEST(BattleLayer, WithoutAutoBattleAReadyHeroWaitsForItsButton) {
    BattleScene battle({{testing_support::SURE_HITTER, 1}}, 1, false);
    // 10000 life keeps the hero from ending the battle, and a 100 s cool-down keeps the monster
    // from striking within the test.
    BattleLayer *layer = battle.open(BattleScene::monster(10000, 1, 100));
    ASSERT_NE(nullptr, layer);
    Finger::stepSeconds(8); // 1 s wait, 5 s cool-down, and then some
    EXPECT_EQ(0, monsterHits(layer));
    ASSERT_TRUE(Finger::tap("skillBtnArea"));
    // A launched attack needs about half a second to land, so the count is only checked after 0.6
    // s.
    Finger::stepSeconds(0.6f);
    EXPECT_EQ(1, monsterHits(layer));
    Finger::tap("skillBtnArea"); // cooling down: nothing
    Finger::stepSeconds(0.6f);
    EXPECT_EQ(1, monsterHits(layer));
}

TEST(BattleLayer, SwitchingAutoBattleOnLaunchesTheReadyHeroes) {
    BattleScene battle({{testing_support::SURE_HITTER, 2}}, 1, false);
    BattleLayer *layer = battle.open(BattleScene::monster(10000, 1, 100));
    ASSERT_NE(nullptr, layer);
    // Both heroes are ready at 6 s and, without auto battle, stay ready until the switch below.
    Finger::stepSeconds(7);
    ASSERT_TRUE(Finger::tap("autoBtn"));
    Finger::stepSeconds(0.6f);
    EXPECT_EQ(2, monsterHits(layer));
    // 6.2 s after the tap in all: enough for one more 5 s cool-down and landing, too short for
    // two, so each of the two heroes adds exactly one hit.
    Finger::stepSeconds(5.6f); // their next cool-downs end: they attack by themselves now
    EXPECT_EQ(4, monsterHits(layer));
}

TEST(BattleLayer, FloatingNumbersQueueAndSpeedUpWithoutCrowding) {
    BattleScene battle({{testing_support::SURE_HITTER, 1}});
    BattleLayer *layer = battle.open(BattleScene::monster(10000, 1, 100));
    ASSERT_NE(nullptr, layer);
    BattleTextManager *texts = layer->getViewController()->getTextManager();
    // All ten are added before a frame is stepped, so the next frame shows that just one leaves
    // the queue at a time.
    for (int i = 0; i < 10; ++i)
        texts->addMonsterHurt(-float(i + 1));
    Finger::stepFrames(1);
    EXPECT_EQ(1u, texts->activeMonster());
    EXPECT_EQ(9u, texts->queuedMonster());
    int frames = 0;
    // The cap turns a queue that never empties into a failed frame count below instead of an
    // endless loop.
    while ((texts->queuedMonster() || texts->activeMonster()) && frames < 2000) {
        Finger::stepFrames(1);
        ++frames;
        std::vector<float> ys;
        for (const auto &child : texts->getChildren())
            ys.push_back(child->getPositionY());
        // Once sorted by height, checking neighbours is enough to prove that no two labels are
        // closer than 20; with fewer than two labels the loop below compares nothing.
        std::sort(ys.begin(), ys.end());
        for (std::size_t k = 1; k < ys.size(); ++k)
            ASSERT_GE(ys[k] - ys[k - 1], 20.0f) << "frame " << frames;
    }
    // At a constant 2 px a frame ten labels would need well over 1,000 frames.
    EXPECT_LT(frames, 1000);
    // Finished labels must leave the node, not merely turn invisible.
    EXPECT_EQ(0u, texts->getChildrenCount());
}

TEST(BattleLayer, ADefeatPostsTwoBoardLines) {
    BattleScene battle({{testing_support::SURE_HITTER, 2}}, 0);
    battle.open(BattleScene::monster(10000, 500, 2));
    Finger::stepSeconds(6);
    std::vector<std::string> lines;
    for (const platform::Variant &row : data::Board::getInstance()->getHistory(10).asList())
        lines.push_back(row.get("content").asString());
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "你被击败了，探险队伍迷失在了茫茫宇宙中......"));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "探险死亡: 测试射手x2"));
}

TEST(BattleLayer, TheTeamBarRisesSlowlyAndFallsAtOnce) {
    BattleScene battle({{testing_support::MEDIC, 1}, {testing_support::SURE_HITTER, 1}});
    BattleLayer *layer = battle.open(BattleScene::monster(10000, 50, 4));
    ASSERT_NE(nullptr, layer);
    auto *bar = dynamic_cast<platform::ui::LoadingBar *>(Finger::find("ourLifeBar"));
    ASSERT_NE(nullptr, bar);
    Finger::stepSeconds(5.7f); // the monster's first hit (5.5 s): 50 of 200
    // 150 of 200 left is 75 percent.
    EXPECT_FLOAT_EQ(75, bar->getPercent()) << "damage shows at once";
    Finger::stepSeconds(0.85f); // the medic's heal of 20 has just landed (6.5 s)
    EXPECT_EQ("170/200", Finger::textOf("ourLife"));
    // The label already shows the healed 170, but the bar is still on its way from 75 to 85, only
    // about 0.05 s after the heal.
    EXPECT_LT(bar->getPercent(), 85);
    // Long enough for the bar to finish, and still before the monster, with its 4 s cool-down, can
    // strike again and pull it down.
    Finger::stepSeconds(0.6f);
    EXPECT_FLOAT_EQ(85, bar->getPercent()) << "a heal fills the bar over half a second";
}
