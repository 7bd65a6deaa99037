// The go-home question answered in the moment a monster shows up (the party's last step met it while the
// question was open): the party is home, and no fight follows it there to leave spoils or the dead at the manor.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"

#include "Classes/data/Crusade.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <vector>

using platform::testing::Player;
using namespace testing_support;

namespace {

constexpr int RECRUIT = 110001;

bool openGoHomeQuestion() {
    if (!Player::tap("gohomeBtnArea")) return false;
    Player::stepFrames(1);
    return Player::find("sureBtnArea") || Player::find("csureBtnArea");
}

bool answer(bool goHome) {
    for (const char *id : goHome ? std::vector<const char *>{"sureBtnArea", "csureBtnArea"}
                                 : std::vector<const char *>{"quitBtnArea", "cquitBtnArea"})
        if (Player::find(id) && Player::tap(id)) return true;
    return false;
}

} // namespace

TEST(AnExpeditionGoingHome, AsAMonsterShowsUpFightsNoBattleAtTheManor) {
    GameSession game;
    ASSERT_TRUE(departFromManor(game, 15, 2, RECRUIT));
    data::Crusade *crusade = data::Crusade::getInstance();
    ASSERT_TRUE(openGoHomeQuestion());
    // The party's last step meets a monster while the question is open (the map then waits a moment before the
    // fight); the player answers in that moment.
    platform::Variant monster = data::Monster::getInstance()->getMonsterBySID(crusade->getSid());
    ASSERT_NE(0, monster.get("mid").asInt());
    crusade->dispatch(data::Crusade::ENCOUNTER, monster);
    Player::stepFrames(2);
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(waitForManor());
    Player::stepSeconds(3);
    EXPECT_NE(nullptr, Player::find("ManorMainLayer"));
    EXPECT_EQ(nullptr, Player::find("BattleLayer"));
    EXPECT_EQ(0, crusade->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
    EXPECT_TRUE(crusade->getDrops().asList().empty());
    EXPECT_EQ(2, data::Role::getInstance()->getUserRoleAmountByRID(RECRUIT));
}
