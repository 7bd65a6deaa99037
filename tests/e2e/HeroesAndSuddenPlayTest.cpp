// The hero page and the sudden events played through from the main panel: a hero recruited and one promoted
// with the purse and stock that follow in save.db, a training the purse cannot pay, and a sudden event that
// comes after a hundred seconds on one screen, is granted once and keeps a second one from stacking on it.
#include "tests/e2e/GameSession.h"
#include "tests/e2e/SavePrep.h"

#include "Classes/data/Task.h"
#include "Classes/manor/Manor.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using platform::testing::Player;
using testing_support::fromTheSave;
using testing_support::GameSession;
using testing_support::onTheSave;
using testing_support::shownTexts;

namespace {

void playerWithAManor(GameSession &game, int gold, int food, const std::string &extra = "") {
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    game.stop();
    ASSERT_TRUE(onTheSave(game.saveFile(), testing_support::manorButtonsUnlocked() +
                                               "REPLACE INTO user_item (uid, iid, amount) VALUES (1, 100101, " +
                                               std::to_string(gold) + "), (1, 110104, " + std::to_string(food) + ");" +
                                               extra));
    game.startAgain();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
}

long long stockIn(const GameSession &game, int iid) {
    return fromTheSave(game.saveFile(), "SELECT amount FROM user_item WHERE uid = 1 AND iid = " + std::to_string(iid));
}

long long heroesIn(const GameSession &game, int rid) {
    return fromTheSave(game.saveFile(), "SELECT amount FROM user_role WHERE uid = 1 AND rid = " + std::to_string(rid));
}

bool tapAndWait(const std::string &name, float seconds = 0.5f) {
    if (!Player::tap(name)) return false;
    Player::stepSeconds(seconds);
    return true;
}

// The hero names the rows of the hero page show, from the top.
std::vector<std::string> heroRows() {
    std::vector<std::string> names;
    platform::Node *page =
        Manor::hasInstance() ? Manor::getInstance(GoManorType::kFetch)->getLayer(Manor::HERO) : nullptr;
    std::function<void(platform::Node *)> collect = [&](platform::Node *node) {
        if (!node || !node->isVisible()) return;
        if (node->getName() == "name") names.push_back(Player::textOf(node));
        for (const platform::NodePtr &child : node->getChildren())
            collect(child.get());
    };
    collect(page);
    return names;
}

platform::Node *suddenPopup() {
    platform::Scene *scene = platform::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName("sudden") : nullptr;
}

int suddenPopups() {
    int n = 0;
    for (const platform::NodePtr &child : platform::Director::getInstance()->getRunningScene()->getChildren())
        n += child->getName() == "sudden";
    return n;
}

} // namespace

TEST(HeroesPlay, ARecruitAndAPromotionPayTheirCostsInTheSave) {
    GameSession game;
    playerWithAManor(game, 1000, 100);
    ASSERT_TRUE(tapAndWait("heroBtnArea", 1));
    ASSERT_TRUE(tapAndWait("recruitBtnArea"));
    ASSERT_TRUE(tapAndWait("sureBtnArea"));
    EXPECT_EQ(std::vector<std::string>{"星际新兵"}, heroRows());
    EXPECT_EQ(960, stockIn(game, 100101));
    EXPECT_EQ(95, stockIn(game, 110104));
    EXPECT_EQ(1, heroesIn(game, 110001));

    ASSERT_TRUE(tapAndWait("nameback"));
    ASSERT_TRUE(tapAndWait("targetHeroBtn"));
    ASSERT_TRUE(tapAndWait("sureBtnArea"));
    EXPECT_EQ(std::vector<std::string>{"护卫兵"}, heroRows());
    // Its figures as the player reads them: whole numbers, not "110.0".
    EXPECT_EQ((std::vector<std::string>{"生命: 110", "攻击: 9", "速度: 1"}),
              (std::vector<std::string>{Player::textOf("lifeinfo"), Player::textOf("powerInfo"),
                                        Player::textOf("speedInfo")}));
    EXPECT_EQ(760, stockIn(game, 100101));
    EXPECT_EQ(85, stockIn(game, 110104));
    EXPECT_EQ(0, heroesIn(game, 110001));
    EXPECT_EQ(1, heroesIn(game, 110101));

    // The heroes are there after a restart too.
    game.restart();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
    // The tutorial may bring the player back onto the hero page by itself.
    if (Manor::getInstance(GoManorType::kFetch)->getCurrentLayer() != Manor::HERO) {
        ASSERT_TRUE(tapAndWait("heroBtnArea", 1));
    }
    EXPECT_EQ(std::vector<std::string>{"护卫兵"}, heroRows()) << Player::dump();
}

TEST(HeroesPlay, ARecruitThePurseCannotPayShowsWhatIsMissingAndSpendsNothing) {
    GameSession game;
    playerWithAManor(game, 30, 100);
    ASSERT_TRUE(tapAndWait("heroBtnArea", 1));
    ASSERT_TRUE(tapAndWait("recruitBtnArea"));
    ASSERT_TRUE(Player::tap("sureBtnArea"));
    // The message's first line comes last, half a second after its second.
    Player::stepSeconds(0.6f);
    const std::vector<std::string> tips = shownTexts("tipText");
    EXPECT_NE(tips.end(), std::find(tips.begin(), tips.end(), "缺少: 10个  金币")) << ::testing::PrintToString(tips);
    Player::stepSeconds(0.4f);
    EXPECT_EQ(30, stockIn(game, 100101));
    EXPECT_EQ(100, stockIn(game, 110104));
    EXPECT_EQ(0, heroesIn(game, 110001));
    EXPECT_TRUE(heroRows().empty());
}

TEST(SuddenPlay, AnEventAfterAHundredSecondsIsGrantedOnceAndNeverStacks) {
    GameSession game;
    // Every other event but the field mice was answered this morning, the traveller last: the next kind is the
    // merchants', and of them only the wheat buyer (20 in every 100) is left.
    playerWithAManor(game, 1000, 100,
                     "INSERT OR REPLACE INTO user_task (uid, tid, date, complete) SELECT 1, tid, "
                     "'2015-06-01 08:00:00', 1 FROM task_sudden WHERE tid NOT IN (160302, 160304);"
                     "REPLACE INTO user_item (uid, iid, amount) VALUES (1, 110102, 100);");
    ASSERT_EQ(nullptr, suddenPopup());
    Player::stepSeconds(101);
    ASSERT_NE(nullptr, suddenPopup());
    EXPECT_EQ("麦子商人", Player::textOf("cueText"));
    EXPECT_EQ("20麦子", Player::textOf(platform::ui::seekByName(Player::find("confirm"), "text")));

    // The manor's next check raises another event while this one waits: it does not open a second popup.
    data::Task::getInstance()->suddenCheck();
    Player::stepFrames(2);
    EXPECT_EQ(1, suddenPopups());
    EXPECT_EQ("麦子商人", Player::textOf("cueText"));

    platform::Node *accept = platform::ui::seekByName(Player::find("confirm"), "btn");
    ASSERT_NE(nullptr, accept);
    const platform::Vec2 at = Player::centreOf(accept);
    Player::tapAt(at);
    Player::tapAt(at);
    Player::stepSeconds(1);
    EXPECT_EQ(0, suddenPopups());
    // Sold once: 20 of the 100 wheat, at 1 gold each.
    EXPECT_EQ(80, stockIn(game, 110102));
    EXPECT_EQ(1020, stockIn(game, 100101));
    EXPECT_EQ(1, fromTheSave(game.saveFile(), "SELECT complete FROM user_task WHERE uid = 1 AND tid = 160302"));
    // Within a hundred seconds of the answer no other event comes (the field mice would be next).
    EXPECT_EQ(0, data::Task::getInstance()->suddenCheck());
    Player::stepFrames(2);
    EXPECT_EQ(0, suddenPopups());
}
