// Playing on the manor headless: tips and board lines over the main panel, the back key, swipes, the mint and
// the buttons that lead to screens still to come; and the headless runner itself driven by a chain of flags.
#include "tests/e2e/GameSession.h"

#include "Classes/data/ButtonIds.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/ManorMainLayer.h"
#include "Classes/shell/Notice.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/ListView.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

using platform::testing::Player;
using testing_support::GameSession;
using testing_support::runHeadless;
using testing_support::shownText;
using testing_support::shownTexts;

namespace {

// googletest builds a new fixture for each test, so every test here plays its own freshly booted
// game and no purse, tip or board line carries over.
class OnTheManor : public ::testing::Test {
  protected:
    void SetUp() override {
        game.launch();
        // A fatal failure in SetUp makes googletest skip the test body, so no test taps at a game
        // that never reached the manor.
        ASSERT_TRUE(game.bootToManor());
        // Let the panel's opening animation and the first reports pass.
        Player::stepSeconds(5);
    }
    GameSession game;
};

// The tip bubble's text node showing `text` (null when none is on show).
const platform::Node *tipNamed(const std::string &text) {
    std::function<const platform::Node *(const platform::Node *)> seek = [&](const platform::Node *n) {
        if (n->getName() == "tipText" && Player::textOf(n) == text) return n;
        for (const platform::NodePtr &child : n->getChildren())
            if (const platform::Node *found = seek(child.get())) return found;
        return static_cast<const platform::Node *>(nullptr);
    };
    return seek(platform::Director::getInstance()->getRunningScene());
}

// Compares whole strings: a label that merely contains the text is not counted, so expected texts
// must match to the last space.
int count(const std::vector<std::string> &texts, const std::string &text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// The board's lines from the top of its list down.
std::vector<std::string> boardLines() {
    std::vector<std::string> lines;
    // The cast of a null pointer is null too, so the one check below covers both a missing node
    // and a node that is no list view. Callers then get an empty vector and must check its size
    // before indexing.
    auto *list = dynamic_cast<platform::ui::ListView *>(Player::find("list"));
    if (!list) return lines;
    for (const platform::ui::WidgetPtr &row : list->getItems())
        lines.push_back(Player::textOf(platform::ui::seekByName(row.get(), "item")));
    return lines;
}

} // namespace

TEST_F(OnTheManor, TipsShowOverTheMainPanelNewestWaitingFirst) {
    Notice::getInstance()->postTips("甲\n乙\n丙", 0);
    Player::stepFrames(1);
    // A message's lines come last first, as the bubbles drift down; half a second apart (to the frame).
    EXPECT_EQ(std::vector<std::string>{"丙"}, shownTexts("tipText"));
    Player::stepSeconds(0.55f);
    EXPECT_EQ(1, count(shownTexts("tipText"), "乙"));
    EXPECT_EQ(0, count(shownTexts("tipText"), "甲"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(1, count(shownTexts("tipText"), "甲"));
    // A newer message waiting goes before the rest of an older one.
    Notice::getInstance()->postTips("子\n丑", 0);
    Notice::getInstance()->postTips("寅", 0);
    Player::stepSeconds(0.5f);
    EXPECT_EQ(1, count(shownTexts("tipText"), "寅"));
    EXPECT_EQ(0, count(shownTexts("tipText"), "丑"));
    // All three in view now, and they read top to bottom.
    const float first = Player::centreOf(tipNamed("甲")).y, second = Player::centreOf(tipNamed("乙")).y,
                third = Player::centreOf(tipNamed("丙")).y;
    EXPECT_GT(first, second);
    EXPECT_GT(second, third);
    // Each bubble drifts away within three seconds (the last of them came at about 2.5 s).
    Player::stepSeconds(5);
    EXPECT_TRUE(shownTexts("tipText").empty());
}

// The board spaces its lines half a second apart as well: the second line must still be missing at
// about 0.4 s and present at about 0.55 s, so the two checks bracket the moment from both sides.
TEST_F(OnTheManor, BoardLinesShowOverTheMainPanelAndAreKept) {
    Notice::getInstance()->postBoard("第一行");
    Notice::getInstance()->postBoard("第二行");
    Player::stepFrames(1);
    EXPECT_EQ(1, count(shownTexts("item"), "第一行"));
    EXPECT_EQ(0, count(shownTexts("item"), "第二行"));
    Player::stepSeconds(0.4f);
    EXPECT_EQ(0, count(shownTexts("item"), "第二行"));
    Player::stepSeconds(0.15f);
    std::vector<std::string> lines = boardLines();
    // Fatal on purpose: the two lines below index the vector, which is empty if the list was not
    // found.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("第二行", lines[0]);
    EXPECT_EQ("第一行", lines[1]) << ::testing::PrintToString(lines);
    // On the main panel the board is open and has no fold button.
    EXPECT_EQ(nullptr, Player::find("foldBtn"));
}

// The presses are 1.5 s apart, inside the two-second window. The first alone must only show the
// tip, which the checks between the two presses establish.
TEST_F(OnTheManor, BackTwiceWithinTwoSecondsAsksTheGameToEnd) {
    Player::pressBack();
    Player::stepSeconds(1.5f);
    EXPECT_FALSE(platform::Director::getInstance()->isEndRequested());
    EXPECT_EQ(1, count(shownTexts("tipText"), "再按一次退出"));
    Player::pressBack();
    // No frame is stepped after the second press, so the request has to be made while the key is
    // being handled.
    EXPECT_TRUE(platform::Director::getInstance()->isEndRequested());
}

TEST_F(OnTheManor, BackTwiceFurtherApartOnlyShowsTheTipAgain) {
    Player::pressBack();
    Player::stepSeconds(2.5f);
    Player::pressBack();
    Player::stepFrames(1);
    EXPECT_FALSE(platform::Director::getInstance()->isEndRequested());
    // The first tip is about 2.5 s old here and still within its three seconds, so both bubbles
    // are counted. A longer wait between the presses would let the first one go and leave a single
    // tip.
    EXPECT_EQ(2, count(shownTexts("tipText"), "再按一次退出"));
}

TEST_F(OnTheManor, MintingPutsGoldInThePurse) {
    const int before = data::Item::getInstance()->getUserItemAmountByIID(100101);
    ASSERT_TRUE(Player::tap("alchemyBtnArea"));
    Player::stepSeconds(0.5f);
    const int after = data::Item::getInstance()->getUserItemAmountByIID(100101);
    EXPECT_GT(after, before);
    EXPECT_EQ(std::to_string(after), shownText("goldTxt"));
    EXPECT_EQ(1, count(shownTexts("tipText"),
                       "得到了: 金币x" + std::to_string(after - before) + ", 库存: " + std::to_string(after)));
}

TEST_F(OnTheManor, AMintThatCannotBeSavedShowsItsFailureNotAGain) {
    const int before = data::Item::getInstance()->getUserItemAmountByIID(100101);
    sqlite3 *save = DBConnector::shared()->handle();
    // The disk is full from here: every commit fails.
    sqlite3_commit_hook(
        save, [](void *) { return 1; }, nullptr);
    ASSERT_TRUE(Player::tap("alchemyBtnArea"));
    Player::stepSeconds(0.5f);
    sqlite3_commit_hook(save, nullptr, nullptr);
    EXPECT_EQ(before, data::Item::getInstance()->getUserItemAmountByIID(100101));
    EXPECT_EQ(std::to_string(before), shownText("goldTxt"));
    const std::vector<std::string> tips = shownTexts("tipText");
    EXPECT_EQ(1, count(tips, data::Lang::getInstance()->getWord(data::text::MINT_FAILED)))
        << ::testing::PrintToString(tips);
    for (const std::string &tip : tips)
        EXPECT_EQ(std::string::npos, tip.find("得到了")) << tip;
}

TEST_F(OnTheManor, EveryUnlockedButtonLeadsSomewhereAndBack) {
    // Unlock every button, as the tasks would over a long game (by then the tutorial is long done).
    data::Guid::getInstance()->clearAllGuid();
    namespace button = data::button;
    for (int id : {button::BUILD, button::WAREHOUSE, button::STORE, button::PRODUCE, button::HERO, button::SETTINGS,
                   button::COLLECTION, button::VENTURE}) {
        platform::VariantMap result{{"type", data::Task::RES_BUTTON}, {"type_id", id}};
        platform::VariantMap task{{"result", platform::VariantList{platform::Variant(result)}}};
        data::Task::getInstance()->dispatch(data::Task::TASK_COMPLETE, task);
    }
    Player::stepSeconds(2);
    for (const char *area : {"buildBtnArea", "storeBtnArea", "produceBtnArea", "heroBtnArea", "settingsBtnArea",
                             "collectionTextArea", "ventureTextArea", "warehouseBtnArea"}) {
        SCOPED_TRACE(area);
        std::string why;
        ASSERT_TRUE(Player::tap(area, &why)) << why << "\n" << Player::dump();
        Player::stepSeconds(1);
        EXPECT_NE(Manor::MAIN, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
        // Screens name their back button after their layout; the warehouse, a popup, closes with the back key.
        bool tapped = false;
        for (const char *back : {"gobackBtnArea", "gobackBtnAra", "gobacktBtnArea", "backBtnArea", "gobackArea"})
            if (!tapped) tapped = Player::tap(back);
        if (!tapped) Player::pressBack();
        Player::stepSeconds(1);
        EXPECT_NE(nullptr, Player::findReachable("alchemyBtnArea")) << Player::dump();
    }
}

// Buttons not yet tried call with their glow; the buttons themselves never fade (a faded button reads as locked).
TEST_F(OnTheManor, NewButtonsGlowBehindButStayAtFullStrength) {
    namespace button = data::button;
    for (int id : {button::BUILD, button::WAREHOUSE, button::STORE, button::PRODUCE, button::HERO, button::SETTINGS}) {
        platform::VariantMap result{{"type", data::Task::RES_BUTTON}, {"type_id", id}};
        platform::VariantMap task{{"result", platform::VariantList{platform::Variant(result)}}};
        data::Task::getInstance()->dispatch(data::Task::TASK_COMPLETE, task);
    }
    Player::stepSeconds(1);
    const char *areas[] = {"alchemyBtnArea", "buildBtnArea",   "warehouseBtnArea",
                           "storeBtnArea",   "produceBtnArea", "settingsBtnArea"};
    bool glowMoved = false;
    for (int frame = 0; frame < 12; ++frame) {
        Player::stepSeconds(0.1f);
        for (const char *area : areas) {
            const platform::Node *visual = Player::find(area)->getParent();
            EXPECT_EQ(255, visual->getOpacity()) << area << " at frame " << frame;
            glowMoved = glowMoved || visual->getChildByName("btnback")->getOpacity() != 255;
        }
    }
    EXPECT_TRUE(glowMoved);
}

TEST(HeadlessRunner, RunsAChainOfStepsAndDumpsTheScreen) {
    testing_support::TempDir dir;
    std::string out;
    EXPECT_EQ(0,
              runHeadless("--data-dir '" + dir.dir() +
                              "' --now '2015-06-01 08:30:00' --seed 3 --seconds 25 --tap alchemyBtnArea "
                              "--seconds 1 --background --seconds 3600 --foreground --seconds 1 --back --back --dump",
                          false, out));
    EXPECT_NE(std::string::npos, out.find("ManorMainLayer [layout]"));
    EXPECT_NE(std::string::npos, out.find("goldTxt [text] \"3\"")) << out;
    EXPECT_NE(std::string::npos, out.find("the game asked to end"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "save.db"));
}

TEST(HeadlessRunner, RefusesToTapWhatIsNotOnScreen) {
    testing_support::TempDir dir;
    std::string err;
    EXPECT_NE(0, runHeadless("--data-dir '" + dir.dir() + "' --seconds 2 --tap noSuchButton --dump", true, err));
    EXPECT_NE(std::string::npos, err.find("headless: --tap noSuchButton: no visible node of that name"));
}

TEST(HeadlessRunner, RefusesToTapAPanelOffTheWindowAndSaysWhy) {
    testing_support::TempDir dir;
    std::string err;
    // The expedition panel lies a window's width to the left of the main panel, out of any finger's reach.
    EXPECT_NE(0, runHeadless("--data-dir '" + dir.dir() + "' --seconds 25 --tap gobacktBtnArea", true, err));
    EXPECT_NE(std::string::npos, err.find("--tap gobacktBtnArea: gobacktBtnArea is outside the visible window")) << err;
    err.clear();
    // The collection panel lies to the right.
    EXPECT_NE(0, runHeadless("--data-dir '" + dir.dir() + "' --seconds 25 --tap gobackArea", true, err));
    EXPECT_NE(std::string::npos, err.find("gobackArea is outside the visible window")) << err;
}

TEST(HeadlessRunner, DumpListsOnlyWhatIsOnScreen) {
    testing_support::TempDir dir;
    std::string out;
    ASSERT_EQ(0, runHeadless("--data-dir '" + dir.dir() + "' --seconds 25 --dump", false, out));
    EXPECT_NE(std::string::npos, out.find("alchemyBtnArea [layout]")) << out;
    // These panels sit beside the main one, so the dump has to leave out nodes by position and not
    // only by whether they exist.
    EXPECT_EQ(std::string::npos, out.find("ventureLayer")) << out;
    EXPECT_EQ(std::string::npos, out.find("collectionLayer")) << out;
    EXPECT_EQ(std::string::npos, out.find("carriageNum")) << out;
}

TEST(HeadlessRunner, FingerGesturesReachTheGame) {
    // Where the mint sits on the desktop window's shape, found as the runner finds it.
    platform::Vec2 mint;
    {
        GameSession game;
        game.launch();
        ASSERT_TRUE(game.bootToManor());
        Player::stepSeconds(5);
        platform::Node *area = Player::findReachable("alchemyBtnArea");
        ASSERT_NE(nullptr, area);
        mint = Player::tapPoint(area);
    }
    testing_support::TempDir dir;
    std::string out;
    const std::string at = std::to_string(static_cast<int>(mint.x)) + " " + std::to_string(static_cast<int>(mint.y));
    // The mint rests 0.3 s after each coin.
    EXPECT_EQ(0, runHeadless("--data-dir '" + dir.dir() + "' --seconds 25 --tap-at " + at +
                                 " --seconds 0.5 --long-press alchemyBtnArea --seconds 0.5 --hold alchemyBtnArea 0.5"
                                 " --seconds 0.5 --long-press alchemyBtnArea 2 --drag 100 600 800 600"
                                 " --drag 800 600 100 600 0.2 --pinch 1.5 --pinch 0.5 1 --seconds 1 --dump",
                             false, out));
    // A press of the mint however long is a tap of it: four of three gold each.
    EXPECT_NE(std::string::npos, out.find("goldTxt [text] \"12\"")) << out;
}

TEST(HeadlessRunner, RefusesFingersOutsideTheWindowAndBadGestureValues) {
    testing_support::TempDir dir;
    std::string err;
    EXPECT_NE(0, runHeadless("--data-dir '" + dir.dir() + "' --seconds 2 --tap-at 2000 5", true, err));
    EXPECT_NE(std::string::npos, err.find("--tap-at 2000 5: (2000, 5) is outside the visible window")) << err;
    err.clear();
    // Badly formed flags end with exit code 2, whereas a step that fails during play is only
    // required to be non-zero. Here a drag has three numbers and lacks its fourth.
    EXPECT_EQ(2, runHeadless("--data-dir '" + dir.dir() + "' --drag 1 2 3", true, err));
    EXPECT_NE(std::string::npos, err.find("--drag needs X1 Y1 X2 Y2 [SECONDS]")) << err;
    err.clear();
    EXPECT_EQ(2, runHeadless("--data-dir '" + dir.dir() + "' --hold alchemyBtnArea soon", true, err));
    EXPECT_NE(std::string::npos, err.find("--hold: wants a number of seconds")) << err;
    err.clear();
    EXPECT_EQ(2, runHeadless("--data-dir '" + dir.dir() + "' --pinch 0", true, err));
    EXPECT_NE(std::string::npos, err.find("--pinch: wants a scale")) << err;
}
