// The manor's strip of panels on a running scene: where the main panel's buttons sit, swipes, the sudden-event
// timer, and the description bubble.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/data/ButtonIds.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/ManorMainLayer.h"
#include "Classes/shell/LayerBase.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/Summary.h"
#include "platform/scene/Action.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

#include <string>

using platform::testing::Player;
using testing_support::ShellScene;
namespace button = data::button;

namespace {

// Completes, in the save, the tasks that unlock these buttons.
void unlock(ShellScene &shell, std::initializer_list<int> buttons) {
    data::Task::getInstance(); // its tables
    // Each button is unlocked through the tasks whose result is that button. IGNORE leaves a task
    // row that is already in the save as it is.
    for (int id : buttons)
        shell.save.db()->query("INSERT OR IGNORE INTO user_task (uid, tid, complete) SELECT 1, tid, 1 FROM task_result "
                               "WHERE type = " +
                               std::to_string(data::Task::RES_BUTTON) + " AND type_id = " + std::to_string(id));
}

// The two seconds stepped here count towards the time spent on the first screen, which the
// sudden-event test includes in its sum.
Manor *openManor(ShellScene &shell) {
    Manor *manor = Manor::getInstance(GoManorType::kEnterFromElsewhere);
    shell.scene()->addChild(manor->self());
    Player::stepSeconds(2);
    return manor;
}

// A widget for a description bubble to hang from, with its bottom-left corner at (430, y).
platform::ui::Layout *anchorAt(ShellScene &shell, float y) {
    auto anchor = platform::ui::Layout::create();
    anchor->setContentSize({100, 60});
    anchor->setPosition(430, y);
    shell.scene()->addChild(anchor);
    // The scene holds the anchor from here on, so the plain pointer stays good while the anchor is
    // its child.
    return anchor.get();
}

} // namespace

TEST(ManorMainLayer, ButtonsSitByHowManyAreShown) {
    struct Case {
        int count;
        int index;
        platform::Vec2 at;
    };
    // Three buttons fill a row, 172 apart around x = 360, and a shorter last row is centred. With
    // 5 buttons, index 3 begins a second row of two: 360 - 86 = 274, and index 4 sits at 446.
    // Index 6 begins the third row at y = 662.
    const Case cases[] = {
        {1, 0, {360, 840}}, {2, 0, {274, 840}}, {2, 1, {446, 840}}, {3, 2, {532, 840}},
        {4, 3, {360, 750}}, {5, 3, {274, 750}}, {5, 4, {446, 750}}, {6, 5, {532, 750}},
        {7, 6, {360, 662}}, {8, 6, {274, 662}}, {8, 7, {446, 662}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.index));
        platform::Vec2 at = ManorMainLayer::buttonPlace(c.count, c.index);
        EXPECT_FLOAT_EQ(c.at.x, at.x);
        EXPECT_FLOAT_EQ(c.at.y, at.y);
    }
}

TEST(ManorMainLayer, FiveShownButtonsTakeTheirPlacesInIdOrder) {
    ShellScene shell;
    Manor *manor = openManor(shell);
    ManorMainLayer *main = manor->getMainLayer();
    const int ids[] = {110100, 110200, 110300, 110400, 110500};
    // All seven are hidden first, so that exactly the five chosen below are counted. They are then
    // shown out of order, so that the order of showing cannot pass for the order of ids.
    for (int id : {110100, 110200, 110300, 110400, 110500, 110600, 110800})
        main->getButton(id)->setVisible(false);
    for (int id : {110500, 110300, 110100, 110400, 110200})
        main->getButton(id)->setVisible(true);
    main->sortBtns();
    // Five buttons make a full row of three and a centred row of two, listed here in the order of
    // ids.
    const platform::Vec2 places[] = {{188, 840}, {360, 840}, {532, 840}, {274, 750}, {446, 750}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(ids[i]);
        ASSERT_TRUE(main->getButton(ids[i])->isVisible());
        EXPECT_FLOAT_EQ(places[i].x, main->getButton(ids[i])->getPositionX());
        EXPECT_FLOAT_EQ(places[i].y, main->getButton(ids[i])->getPositionY());
    }
    // Sorting only places buttons; it must not bring a hidden one back.
    EXPECT_FALSE(main->getButton(110600)->isVisible());
    // The warehouse's arrow aims at the button's centre on screen.
    const platform::Node *warehouse = main->getButton(110300);
    const platform::Size size = warehouse->getContentSize();
    ASSERT_TRUE(main->getWareHouseBtnCentreX().has_value());
    EXPECT_FLOAT_EQ(warehouse->convertToWorldSpace({size.width / 2, 0}).x, *main->getWareHouseBtnCentreX());
}

// A negative dx leads to the collection and a positive one to the expedition. A swipe of 300 is
// too short even with both neighbours unlocked, while 400 is enough. The locked case to the right
// has the collection open, so unlocking one side must not open the other.
TEST(Manor, SwipesMoveOnlyFarEnoughAndOnlyToUnlockedPanels) {
    struct Case {
        const char *name;
        std::initializer_list<int> unlocked;
        float dx;
        int layer;
    };
    const Case cases[] = {
        {"short swipe left", {button::COLLECTION, button::VENTURE}, -300, Manor::MAIN},
        {"left, collection locked", {}, -400, Manor::MAIN},
        {"left, collection open", {button::COLLECTION}, -400, Manor::COLLECTION},
        {"right, expedition locked", {button::COLLECTION}, 400, Manor::MAIN},
        {"right, expedition open", {button::VENTURE}, 400, Manor::VENTURE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellScene shell;
        // Done before the manor is built, so it finds the buttons unlocked from the start.
        unlock(shell, c.unlocked);
        // A tutorial still holding the player would keep the strip still.
        data::Guid::getInstance()->clearAllGuid();
        Manor *manor = openManor(shell);
        Player::dragAt({480, 300}, c.dx, 0);
        Player::stepSeconds(1);
        EXPECT_EQ(c.layer, manor->getCurrentLayer());
    }
}

namespace {
// Climbs from the board through its parents, so the board may sit at any depth inside the panel.
// Without a board the loop does not run and the answer is false.
bool boardIsOn(const platform::Node *panel) {
    for (const platform::Node *n = Notice::getInstance()->peekBoard().get(); n; n = n->getParent())
        if (n == panel) return true;
    return false;
}
} // namespace

// The board is followed on a round trip, from the main panel to the shown one and back, for four
// panels in turn. Bare does nothing about the board itself, so the manor has to move it.
TEST(Manor, EveryPanelShownGetsTheMessageBoard) {
    // A screen that leaves the board to the manor, like one whose refresh shows nothing of its own.
    struct Bare : platform::ui::Layout, LayerBase {
        void removeSelf() override { removeFromParent(false); }
        void updateProperty() override {}
    };
    for (int id : {Manor::SETTINGS, Manor::BUILD, Manor::COLLECTION, Manor::ACHIEVEMENT}) {
        SCOPED_TRACE(id);
        ShellScene shell;
        Manor::registerPanel(id, [] { return std::make_shared<Bare>(); });
        data::Guid::getInstance()->clearAllGuid();
        Manor *manor = openManor(shell);
        ASSERT_TRUE(boardIsOn(manor->getMainLayer()));
        manor->showLayer(id);
        Player::stepSeconds(1);
        EXPECT_TRUE(boardIsOn(manor->getLayer(id)));
        manor->showLayer(Manor::MAIN);
        Player::stepSeconds(1);
        EXPECT_TRUE(boardIsOn(manor->getMainLayer()));
        // Panels are registered on the class and not on this manor, so the entry is overwritten
        // here to keep Bare out of the tests that follow.
        Manor::registerPanel(id, nullptr);
    }
}

TEST(Manor, AScreenThatCannotBeMadeSaysSoAndLeavesAWayBack) {
    ShellScene shell;
    // The shop's screen whose layout is broken: its factory makes nothing.
    Manor::registerPanel(Manor::SHOP, [] { return platform::NodePtr(); });
    data::Guid::getInstance()->clearAllGuid();
    Manor *manor = openManor(shell);
    manor->showLayer(Manor::SHOP);
    Player::stepSeconds(1);
    std::vector<std::string> tips;
    // Runs at most once: it takes the first tip found, if there is one. With no tip the list stays
    // empty and the comparison below fails.
    for (platform::Node *n = Player::find("tipText"); n; n = nullptr)
        tips.push_back(Player::textOf(n));
    EXPECT_EQ(std::vector<std::string>{data::Lang::getInstance()->getWord(data::text::SCREEN_BROKEN)}, tips);
    // Not an empty screen: the placeholder with its back button.
    std::string why;
    // When the tap cannot be made, the reason is put into the failure message.
    EXPECT_TRUE(Player::tap("backBtnArea", &why)) << why;
    Player::stepSeconds(1);
    EXPECT_EQ(Manor::MAIN, manor->getCurrentLayer());
    Manor::registerPanel(Manor::SHOP, nullptr);
}

TEST(Manor, AManorThatOpensOnTheBuildPanelKeepsTheBoardThere) {
    ShellScene shell;
    data::Guid::getInstance()->clearAllGuid();
    // As a restart resuming a lesson on the build panel does: the panel is shown before the manor enters.
    Manor *manor = Manor::getInstance(GoManorType::kEnterFromElsewhere);
    manor->showLayer(Manor::BUILD);
    shell.scene()->addChild(manor->self());
    // Entering the scene must not take the board back to the main panel, so the check waits until
    // the entry is over.
    Player::stepSeconds(2);
    EXPECT_EQ(Manor::BUILD, manor->getCurrentLayer());
    EXPECT_TRUE(boardIsOn(manor->getLayer(Manor::BUILD)));
}

// The times add up from openManor: 2 + 97 = 99 seconds, just before the check is due. After the
// switch the count restarts, so 5 seconds later it reads 5 and not 104. Another 96 make 101, and
// the timer is gone.
TEST(Manor, ASuddenCheckComesAfterAHundredSecondsOnOneScreen) {
    ShellScene shell;
    unlock(shell, {110100, 110800});
    Manor *manor = openManor(shell);
    // Looked up afresh at each call, because a pointer kept from before the switch could not show
    // that the count began again.
    auto timer = [manor] { return manor->getActionByTag(Manor::SUDDEN_TAG); };
    Player::stepSeconds(97);
    ASSERT_NE(nullptr, timer());
    // Switching screens at 99 s starts the hundred seconds again.
    manor->showLayer(Manor::SETTINGS);
    Player::stepSeconds(5);
    ASSERT_NE(nullptr, timer());
    EXPECT_NEAR(5, std::static_pointer_cast<platform::ActionInterval>(timer())->getElapsed(), 0.1);
    Player::stepSeconds(96);
    EXPECT_EQ(nullptr, timer());
}

TEST(Summary, LongTextsGetTheWidePanel) {
    ShellScene shell;
    struct Case {
        std::size_t bytes;
        bool wide;
    };
    // The two cases sit on either side of the limit: 300 bytes still get the narrow panel, and one
    // more makes it wide.
    const Case cases[] = {{300, false}, {301, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        // The popup is neither added to a scene nor given an anchor; its kind is settled as soon
        // as it is created.
        auto popup = Summary::create(std::string(c.bytes, 'a'), nullptr, 1);
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(c.wide, popup->isWide());
        // The close button belongs to the wide panel only.
        EXPECT_EQ(c.wide, platform::ui::seekByName(popup.get(), "closeBtn") != nullptr);
    }
}

TEST(Summary, ATapOutsideTheFrameClosesItAndInsideDoesNot) {
    ShellScene shell;
    auto popup = Summary::create("一段简短的说明", anchorAt(shell, 900), 1);
    ASSERT_NE(nullptr, popup);
    shell.scene()->addChild(popup, 100, "Textpop");
    Player::stepFrames(1);
    platform::Node *frame = Player::find("outLine");
    ASSERT_NE(nullptr, frame);
    // The tap inside comes first, since the tap outside removes the popup and would leave nothing
    // to test.
    Player::tapAt(Player::centreOf(frame));
    Player::stepFrames(1);
    EXPECT_NE(nullptr, shell.scene()->getChildByName("Textpop"));
    Player::tapAt({20, 20});
    Player::stepFrames(1);
    EXPECT_EQ(nullptr, shell.scene()->getChildByName("Textpop"));
}

// The anchor stands at y = 40 and is 60 high, which leaves little room below it. The bubble is
// then turned upside down by a scale of -1, and the text in it by another -1, which multiply to 1.
TEST(Summary, AnAnchorNearTheBottomOpensTheBubbleAbove) {
    ShellScene shell;
    platform::ui::Layout *anchor = anchorAt(shell, 40);
    auto popup = Summary::create("一段简短的说明\n第二行\n第三行", anchor, 1);
    ASSERT_NE(nullptr, popup);
    shell.scene()->addChild(popup);
    platform::Node *bubble = Player::findAny("posPanle");
    ASSERT_NE(nullptr, bubble);
    EXPECT_FLOAT_EQ(-1, bubble->getScaleY());
    // The text is mirrored back, so it reads upright.
    EXPECT_FLOAT_EQ(-1, Player::findAny("text")->getScaleY());
    // The anchor's top edge is at 40 + 60 = 100, and the bubble has to start above it.
    EXPECT_GT(bubble->getWorldPosition().y, anchor->getWorldPosition().y + 60);
}
