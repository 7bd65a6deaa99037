// The manor's sub screens on a grown manor leave the message board its room: every button, row control and
// label a player needs lies above the board and its fold button, and a list's last row can be scrolled into
// view there and pressed.
#include "tests/e2e/GrownManor.h"

#include "Classes/manor/Manor.h"
#include "Classes/shell/Board.h"
#include "Classes/shell/Notice.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::testing::Player;
using testing_support::GrownManorTest;

namespace {

// The task whose result shows the expedition panel's 出征.
constexpr const char *kDepartShown =
    "INSERT OR REPLACE INTO user_task (uid, tid, date, complete) VALUES (1, 100112, '2015-06-01 08:00:00', 1);";

bool insideBoard(const platform::Node *node) {
    for (; node; node = node->getParent())
        if (dynamic_cast<const Board *>(node)) return true;
    return false;
}

bool endsWith(const std::string &s, const std::string &end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool overlaps(const platform::Rect &a, const platform::Rect &b) {
    const platform::Rect both = a.intersection(b);
    return both.size.width > 0.5f && both.size.height > 0.5f;
}

// "name @x,y" of every shown touch area (or label named `extra`) whose visible part overlaps one of `covers`.
void collectCovered(const platform::Node *node, const std::vector<platform::Rect> &covers, const std::string &extra,
                    std::vector<std::string> &out) {
    if (!node || !node->isVisible() || insideBoard(node)) return;
    const std::string &name = node->getName();
    if ((endsWith(name, "Area") || (!extra.empty() && name == extra)) && Player::isShown(node)) {
        const platform::Rect r = Player::onScreenRect(node);
        for (const platform::Rect &cover : covers)
            if (overlaps(r, cover)) {
                out.push_back(name + " @" + std::to_string(static_cast<int>(r.minX())) + "," +
                              std::to_string(static_cast<int>(r.minY())));
                break;
            }
    }
    for (const platform::NodePtr &child : node->getChildren())
        collectCovered(child.get(), covers, extra, out);
}

class ScreenRoom : public GrownManorTest {};

} // namespace

TEST_F(ScreenRoom, NothingAPlayerNeedsLiesUnderTheBoardOrItsFoldButton) {
    struct Case {
        const char *opener;
        const char *back;
        const char *label; // a label that must stay in view too ("" for none)
    };
    const Case cases[] = {{"collectionTextArea", "gobackArea", ""}, {"ventureTextArea", "gobacktBtnArea", ""},
                          {"storeBtnArea", "gobackBtnArea", ""},    {"buildBtnArea", "gobackBtnArea", ""},
                          {"produceBtnArea", "gobackBtnArea", ""},  {"settingsBtnArea", "backBtnArea", "version"}};
    start(kDepartShown);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opener);
        openFromMain(c.opener);
        Player::stepSeconds(1);
        ASSERT_NE(Manor::MAIN, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
        // The board's panel across the bottom, and its fold button standing above the board's right end.
        const float boardTop = Notice::getInstance()->getBoardHeight();
        EXPECT_GT(boardTop, 0);
        const platform::Node *fold = Player::find("foldBtn");
        ASSERT_NE(nullptr, fold);
        const std::vector<platform::Rect> covers = {{0, 0, Player::window().size.width, boardTop},
                                                    Player::onScreenRect(fold)};
        std::vector<std::string> covered;
        collectCovered(platform::Director::getInstance()->getRunningScene(), covers, c.label, covered);
        EXPECT_EQ(std::vector<std::string>{}, covered) << Player::dump();
        ASSERT_TRUE(Player::tap(c.back)) << Player::dump();
        Player::stepSeconds(1);
        ASSERT_EQ(Manor::MAIN, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
    }
}

TEST_F(ScreenRoom, TheCollectionShowsMoreThanThreeWorkersAndItsLastRowCanBePressed) {
    start();
    openFromMain("collectionTextArea");
    platform::Node *panel = screen(Manor::COLLECTION);
    // The window is as tall as the runner's 500 x 720: four whole rows fit between the header and 采集.
    int whole = 0;
    for (const char *worker : {"农夫", "伐木工", "矿工", "能量技师", "汲水员"}) {
        platform::Node *plus = inRow(panel, worker, "increaseBtnArea");
        ASSERT_NE(nullptr, plus) << worker;
        const platform::Rect r = Player::onScreenRect(plus);
        if (r.size.height >= plus->getContentSize().height - 0.5f) ++whole;
    }
    EXPECT_GE(whole, 4);
    platform::Node *last = inRow(panel, "汲水员", "increaseBtnArea");
    scrollTo(last);
    EXPECT_EQ("", Player::whyUnreachable(last));
    const int before = workers(110107);
    tapNode(last);
    Player::stepSeconds(0.5f);
    EXPECT_EQ(before + 1, workers(110107));
}
