// Battles played headless as a player plays them: an encounter met while walking the first stage, won with
// auto battle and ending on the spoils screen; a strong monster that wipes the party out and sends it home to
// the manor once; a ration eaten in the middle of a fight; the hero buttons as a new player reads them.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/SettlementLayer.h"
#include "Classes/data/Board.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Finger = platform::testing::Player;
using namespace testing_support;

namespace {

constexpr int RECRUIT = 110001;

bool battleOnScreen() {
    return Finger::find("breadBtn") != nullptr && !platform::Director::getInstance()->isInTransition();
}

// Walks the first stage step by step toward a far corner (`corner` 0: bottom left, 1: top right) until a
// monster is met.
bool walkUntilEncounter(int corner, int maxSteps) {
    const std::vector<float> out = pathTo([corner](const platform::VariantMap &cell) {
        const int x = cell.at("x").asInt(), y = cell.at("y").asInt();
        return cell.at("fid").asInt() == 0 && (corner == 0 ? x <= 1 && y <= 1 : x >= 12 && y >= 12);
    });
    for (int i = 0; i < maxSteps && i < static_cast<int>(out.size()); ++i) {
        tapBesideParty(out[static_cast<std::size_t>(i)]);
        for (int f = 0; f < 64 * 2; ++f) {
            Finger::stepFrames(1);
            if (battleOnScreen()) return true;
        }
    }
    return false;
}

void switchAutoBattleOn() {
    auto *box = dynamic_cast<platform::ui::CheckBox *>(Finger::find("autoBtn"));
    ASSERT_NE(nullptr, box);
    if (!box->isSelected()) {
        ASSERT_TRUE(Finger::tap("autoBtn"));
    }
}

int shownSpoilRows() {
    int rows = 0;
    std::function<void(platform::Node *)> visit = [&](platform::Node *n) {
        if (!n->isVisible()) return;
        if (dynamic_cast<SettlementLayer::ListItem *>(n)) ++rows;
        for (const auto &child : n->getChildren())
            visit(child.get());
    };
    if (platform::Node *list = Finger::find("droplist")) visit(list);
    return rows;
}

int rationsInPack() { return data::Crusade::getInstance()->getPackageCurrent(data::Crusade::FOOD_IID); }

// The life the team's label shows ("170/200" gives 170).
int shownTeamLife() { return std::atoi(Finger::textOf("ourLife").c_str()); }

class ABattle : public ::testing::Test {
  protected:
    GameSession game;
};

} // namespace

TEST_F(ABattle, MetOnTheMapIsWonByAutoBattleAndEndsOnTheSpoilsScreen) {
    ASSERT_TRUE(departFromManor(game, 20, 3));
    // Some monsters drop nothing (the battle then goes straight back to the map): walk on to the next one.
    for (int fight = 0; fight < 6 && !Finger::find("droplist"); ++fight) {
        ASSERT_TRUE(walkUntilEncounter(fight % 2, 14));
        if (fight == 0) screenshot("encounter");
        switchAutoBattleOn();
        for (int i = 0; i < 64 * 180 && !Finger::find("droplist") && !CrusadeMap::current(); ++i)
            Finger::stepFrames(1);
        ASSERT_TRUE(Finger::find("droplist") || waitForMap()) << "won";
    }
    ASSERT_NE(nullptr, Finger::find("droplist")) << "won, with spoils";
    EXPECT_NE(std::string::npos, Finger::textOf("monsterlife").find("0/")) << Finger::textOf("monsterlife");
    const int spoils = static_cast<int>(data::Crusade::getInstance()->getDrops().asList().size());
    EXPECT_GT(spoils, 0);
    EXPECT_EQ(spoils, shownSpoilRows());
    screenshot("battle-spoils");
    // Closing the spoils goes back to walking the map.
    ASSERT_TRUE(Finger::tap("getallArea"));
    ASSERT_TRUE(Finger::tap("shutdownArea"));
    ASSERT_TRUE(waitForMap());
    EXPECT_EQ(3, data::Crusade::getInstance()->getCarriageCurrent());
}

TEST_F(ABattle, LostToAStrongMonsterSendsThePartyHomeOnceAndARationHealsOnce) {
    ASSERT_TRUE(departFromManor(game, 6, 3));
    // The walk draws the rift walker (300 life, 30 a hit): far too strong for three recruits.
    platform::Variant strong = data::Monster::getInstance()->getMonsterByMID(110116);
    data::Crusade::getInstance()->dispatch(data::Crusade::ENCOUNTER, strong);
    for (int i = 0; i < 64 * 3 && !battleOnScreen(); ++i)
        Finger::stepFrames(1);
    ASSERT_TRUE(battleOnScreen());
    switchAutoBattleOn();
    // Wait for the monster's first blow, then eat one ration.
    const int full = shownTeamLife();
    for (int i = 0; i < 64 * 10 && shownTeamLife() == full; ++i)
        Finger::stepFrames(1);
    const int hurt = shownTeamLife();
    ASSERT_LT(hurt, full);
    ASSERT_GT(hurt, 0);
    const int rations = rationsInPack();
    ASSERT_TRUE(Finger::tap("breadBtn"));
    EXPECT_EQ(hurt + 10, shownTeamLife());
    EXPECT_EQ(rations - 1, rationsInPack());
    EXPECT_EQ(std::to_string(rations - 1), Finger::textOf("breadNum"));

    game.audio().clearCalls();
    ASSERT_TRUE(waitForManor(60));
    Finger::stepSeconds(3);
    const auto &calls = game.audio().calls();
    EXPECT_EQ(1, std::count_if(calls.begin(), calls.end(),
                               [](const std::string &c) {
                                   return c.rfind("playMusic", 0) == 0 && c.find("bgmap") != std::string::npos;
                               }))
        << "one way home";
    EXPECT_EQ(0, data::Crusade::getInstance()->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
    EXPECT_EQ(0, data::Crusade::getInstance()->getCarriageCurrent());
    EXPECT_EQ(3, data::Role::getInstance()->getUserRoleDeadByRID(RECRUIT)) << "the party has fallen";
    std::vector<std::string> lines;
    for (const platform::Variant &row : data::Board::getInstance()->getHistory(10).asList())
        lines.push_back(row.get("content").asString());
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "你被击败了，探险队伍迷失在了茫茫宇宙中......"));
}

// A go-home pressed in the moment between meeting a monster and the battle opening is not taken: the battle
// comes, and once the party falls the way to the manor still opens (a go-home confirmed then used to start the
// way home under the battle, and the defeat found it taken and left the party on the battle screen for good).
TEST_F(ABattle, AGoHomePressedAsAMonsterIsMetWaitsForTheBattle) {
    ASSERT_TRUE(departFromManor(game, 6, 1));
    platform::Variant strong = data::Monster::getInstance()->getMonsterByMID(110116);
    data::Crusade::getInstance()->dispatch(data::Crusade::ENCOUNTER, strong);
    Finger::stepFrames(4);
    ASSERT_FALSE(battleOnScreen());
    Finger::tap("gohomeBtnArea");
    Finger::stepFrames(4);
    if (Finger::findReachable("sureBtnArea")) Finger::tap("sureBtnArea");
    for (int i = 0; i < 64 * 3 && !battleOnScreen(); ++i)
        Finger::stepFrames(1);
    ASSERT_TRUE(battleOnScreen());
    switchAutoBattleOn();
    EXPECT_TRUE(waitForManor(90)) << "the fallen party comes home";
}

// The hero buttons as a new player meets them on the first stage: the skill's short name with the hero's name
// under it (a recruit has no skill and its button says it attacks, never "无"), a tap in the second before the
// fight begins launches nothing, and a finger held on a button shows the whole skill until it lifts.
TEST(TheHeroButtons, SayWhoAttacksHowAndDoNothingBeforeTheFightBegins) {
    struct Case {
        int rid;
        const char *label;
        const char *hero;
        const char *held;
    };
    const Case cases[] = {
        {RECRUIT, "攻击", "星际新兵", "星际新兵\n普通攻击，没有额外效果"},
        {110102, "重击", "突击兵", "突击兵\n重击：使敌人眩晕0.3秒"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hero);
        GameSession game;
        ASSERT_TRUE(departFromManor(game, 20, 2, c.rid));
        ASSERT_TRUE(walkUntilEncounter(0, 14));
        if (auto *box = dynamic_cast<platform::ui::CheckBox *>(Finger::find("autoBtn")); box && box->isSelected()) {
            ASSERT_TRUE(Finger::tap("autoBtn"));
        }
        const std::string full = Finger::textOf("monsterlife");
        ASSERT_TRUE(Finger::tap("skillBtnArea"));
        Finger::stepSeconds(1.6f); // the fight has begun, and a flight launched by the tap would have landed
        EXPECT_EQ(full, Finger::textOf("monsterlife"));
        EXPECT_EQ(nullptr, Finger::find("monsterDecrease")) << "no blow";
        EXPECT_EQ(nullptr, Finger::find("monstermiss")) << "nor a miss";

        const std::string screen = Finger::dump();
        EXPECT_NE(std::string::npos, screen.find(std::string("SkillText [text] \"") + c.label + "\"")) << screen;
        EXPECT_NE(std::string::npos, screen.find(std::string("heroName [text] \"") + c.hero + "\"")) << screen;
        EXPECT_EQ(std::string::npos, screen.find("\"无\"")) << screen;

        platform::Node *area = Finger::findReachable("skillBtnArea");
        ASSERT_NE(nullptr, area);
        const int finger = Finger::nextTouchId();
        platform::Director::getInstance()->dispatchTouchBegan(finger, Finger::tapPoint(area));
        Finger::stepSeconds(0.6f);
        EXPECT_EQ(c.held, Finger::textOf("skillTipText"));
        EXPECT_TRUE(Finger::isShown(Finger::find("skillTipText")));
        platform::Director::getInstance()->dispatchTouchEnded(finger, Finger::tapPoint(area));
        EXPECT_EQ(nullptr, Finger::find("skillTip")) << "gone with the finger";
    }
}
