// Taps meant for what was under a popup, and the back key, played by finger on a grown manor: a popup that
// opens under a finger already down, or that a quick tap meets in its first half second, does not answer; the
// back key closes the screen or popup on top (on the manor and on the expedition map) and arms the exit only on
// the main panel.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GrownManor.h"
#include "tests/e2e/SavePrep.h"

#include "Classes/data/Crusade.h"
#include "Classes/manor/Manor.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <functional>

using platform::testing::Player;
using testing_support::GrownManor;
using testing_support::GrownManorTest;

namespace {

constexpr int kWood = 110101;

// On a started manor, the shop with the batch popup of wood opened by a hold that lifts `lift` seconds after
// the finger went down (the popup comes at 0.3 s); where its "ten" button is.
platform::Vec2 batchOfWood(GrownManor &manor, float lift) {
    manor.openFromMain("storeBtnArea");
    Player::longPressAt(Player::tapPoint(GrownManor::inRow(GrownManor::screen(Manor::SHOP), "木材", "namebackArea")),
                        lift);
    platform::Node *ten = Player::find("tenBtnArea");
    EXPECT_NE(nullptr, ten) << Player::dump();
    return ten ? Player::tapPoint(ten) : platform::Vec2{};
}

class PopupTouch : public GrownManorTest {
  protected:
    platform::Vec2 batchOfWood(float lift) {
        start();
        return ::batchOfWood(*this, lift);
    }
};

int currentLayer() { return Manor::getInstance(GoManorType::kFetch)->getCurrentLayer(); }

} // namespace

TEST_F(PopupTouch, APopupOpenedUnderAFingerAlreadyDownIgnoresThatTouch) {
    start();
    openFromMain("storeBtnArea");
    const int wood = stock(kWood);
    const platform::Vec2 row = Player::tapPoint(inRow(screen(Manor::SHOP), "木材", "namebackArea"));
    platform::Director *director = platform::Director::getInstance();
    const int finger = Player::nextTouchId();
    director->dispatchTouchBegan(finger, row);
    Player::stepSeconds(0.75f);
    platform::Node *ten = Player::find("tenBtnArea");
    ASSERT_NE(nullptr, ten) << Player::dump();
    // The same finger slides onto the popup's button and lifts there, well after the popup's first moment.
    director->dispatchTouchMoved(finger, Player::tapPoint(ten));
    director->dispatchTouchEnded(finger, Player::tapPoint(ten));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(wood, stock(kWood));
    EXPECT_NE(nullptr, Player::find("tenBtnArea")) << "the popup waits for a touch of its own";
}

TEST_F(PopupTouch, ATapInTheFirstHalfSecondIsIgnoredAndOneAfterLands) {
    const platform::Vec2 ten = batchOfWood(0.35f);
    const int wood = stock(kWood);
    Player::stepSeconds(0.25f);
    Player::tapAt(ten);
    Player::stepSeconds(0.25f);
    EXPECT_EQ(wood, stock(kWood)) << "a tap 0.3 s after the popup came";
    ASSERT_NE(nullptr, Player::find("tenBtnArea"));
    Player::tapAt(ten);
    Player::stepSeconds(0.5f);
    EXPECT_EQ(wood + 10, stock(kWood));
}

TEST_F(PopupTouch, TheBackKeyClosesTheScreenOnTopAndArmsTheExitOnlyOnTheMainPanel) {
    start();
    for (const char *button :
         {"buildBtnArea", "storeBtnArea", "produceBtnArea", "warehouseBtnArea", "settingsBtnArea"}) {
        SCOPED_TRACE(button);
        openFromMain(button);
        ASSERT_NE(Manor::MAIN, currentLayer());
        Player::pressBack();
        Player::stepSeconds(1);
        EXPECT_EQ(Manor::MAIN, currentLayer());
        EXPECT_FALSE(Manor::getInstance(GoManorType::kFetch)->isWarehouseOpen());
        EXPECT_NE(nullptr, Player::findReachable("alchemyBtnArea")) << Player::dump();
        EXPECT_FALSE(Manor::getInstance(GoManorType::kFetch)->isBackArmed());
    }
    Player::pressBack();
    Player::stepFrames(1);
    EXPECT_TRUE(Manor::getInstance(GoManorType::kFetch)->isBackArmed());
    EXPECT_FALSE(platform::Director::getInstance()->isEndRequested());
}

TEST(BackKey, ClosesAPopupAndLeavesTheScreenUnderIt) {
    struct Case {
        const char *name;
        std::function<void(GrownManor &)> open;
        const char *popupPart; // a button of the popup's own
        int screenUnder;
    };
    const Case cases[] = {
        {"the shop's batch sale", [](GrownManor &manor) { batchOfWood(manor, 0.35f); }, "tenBtnArea", Manor::SHOP},
        {"the settings' reset question",
         [](GrownManor &manor) {
             manor.openFromMain("settingsBtnArea");
             ASSERT_TRUE(Player::tap("recoverBtnArea"));
             Player::stepFrames(2);
         },
         "sureBtn", Manor::SETTINGS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GrownManor manor;
        manor.start();
        c.open(manor);
        ASSERT_NE(nullptr, Player::find(c.popupPart)) << Player::dump();
        const int wood = manor.stock(kWood);
        Player::settle();
        Player::pressBack();
        Player::stepSeconds(0.5f);
        EXPECT_EQ(nullptr, Player::find(c.popupPart));
        EXPECT_EQ(wood, manor.stock(kWood)) << "nothing bought, nothing reset";
        EXPECT_EQ(c.screenUnder, currentLayer());
        EXPECT_FALSE(Manor::getInstance(GoManorType::kFetch)->isBackArmed());
        Player::pressBack();
        Player::stepSeconds(1);
        EXPECT_EQ(Manor::MAIN, currentLayer());
    }
}

TEST(BackKey, ClosesTheGoHomeQuestionAndLeavesTheMap) {
    testing_support::GameSession game;
    ASSERT_TRUE(testing_support::departFromManor(game, 5, 1));
    ASSERT_TRUE(Player::tap("gohomeBtnArea"));
    Player::stepSeconds(0.3f);
    ASSERT_NE(nullptr, Player::find("purchasePanel")) << Player::dump();
    Player::settle();
    Player::pressBack();
    Player::stepSeconds(0.5f);
    EXPECT_EQ(nullptr, Player::find("purchasePanel"));
    EXPECT_NE(nullptr, Player::findReachable("gohomeBtnArea")) << "the map is still on, and in reach";
    EXPECT_EQ(1, data::Crusade::getInstance()->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
    EXPECT_EQ(1, testing_support::fromTheSave(game.saveFile(), "SELECT depart FROM user_crusade WHERE uid = 1"));
}

TEST_F(PopupTouch, ATipStaysClearOfTheRowJustPressedAndLetsTheNextTapThrough) {
    start();
    openFromMain("storeBtnArea");
    const int wood = stock(kWood);
    const platform::Vec2 row = Player::tapPoint(inRow(screen(Manor::SHOP), "木材", "namebackArea"));
    Player::tapAt(row);
    Player::stepFrames(2);
    ASSERT_EQ(wood + 1, stock(kWood));
    // The bought wood's tip drifts down from where it starts, and never over the row.
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(second);
        platform::Node *tip = Player::find("tip");
        ASSERT_NE(nullptr, tip) << Player::dump();
        EXPECT_FALSE(Player::onScreenRect(tip).contains(row));
        Player::stepSeconds(1);
    }
    Player::tapAt(row);
    Player::stepFrames(2);
    EXPECT_EQ(wood + 2, stock(kWood));
}
