// Taps meant for what was under a popup, and the back key, played by finger on a grown manor: a popup that
// opens under a finger already down, or that a quick tap meets in its first half second, does not answer; the
// back key closes the screen or popup on top and arms the exit only on the main panel.
#include "tests/e2e/GrownManor.h"

#include "Classes/manor/Manor.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::GrownManorTest;

namespace {

constexpr int kWood = 110101;

class PopupTouch : public GrownManorTest {
  protected:
    // The shop with the batch popup of wood opened by a hold that lifts `lift` seconds after the finger went
    // down (the popup comes at 0.3 s); where its "ten" button is.
    platform::Vec2 batchOfWood(float lift) {
        start();
        openFromMain("storeBtnArea");
        Player::longPressAt(Player::tapPoint(inRow(screen(Manor::SHOP), "木材", "namebackArea")), lift);
        platform::Node *ten = Player::find("tenBtnArea");
        EXPECT_NE(nullptr, ten) << Player::dump();
        return ten ? Player::tapPoint(ten) : platform::Vec2{};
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
    for (const char *button : {"buildBtnArea", "storeBtnArea", "produceBtnArea", "warehouseBtnArea"}) {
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

TEST_F(PopupTouch, TheBackKeyClosesAPopupAndLeavesTheScreenUnderIt) {
    batchOfWood(0.35f);
    const int wood = stock(kWood);
    Player::settle();
    Player::pressBack();
    Player::stepSeconds(0.5f);
    EXPECT_EQ(nullptr, Player::find("tenBtnArea"));
    EXPECT_EQ(wood, stock(kWood));
    EXPECT_EQ(Manor::SHOP, currentLayer());
    EXPECT_FALSE(Manor::getInstance(GoManorType::kFetch)->isBackArmed());
    Player::pressBack();
    Player::stepSeconds(1);
    EXPECT_EQ(Manor::MAIN, currentLayer());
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
