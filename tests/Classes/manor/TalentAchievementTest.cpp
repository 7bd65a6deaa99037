// The talent and achievement pages show what the modules hold: the talents the player has (a long name on the
// wide row), every achievement with its quality, stars and completion, the points, and the popups of both.
#include "tests/Classes/manor/ManorPage.h"

#include "Classes/data/Achievement.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Achievement.h"
#include "Classes/manor/Talent.h"
#include "Classes/shell/QuilUtils.h"
#include "platform/testing/Player.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::ManorPage;

namespace {

// The stock item that holds the achievement points; the page shows its amount in "pointText".
constexpr int POINTS = 100103;

// Two talents (the first renamed to five characters, 15 bytes) and one achievement done.
void holdTwoTalentsAndOneAchievement(ManorPage &page) {
    // These calls are made for their side effect: the modules set up the tables that the queries
    // below write to. The tests call this helper before they open a page, so the page is built
    // from these rows.
    data::Talent::getInstance();
    data::Achievement::getInstance();
    data::Task::getInstance();
    DBSqlite *db = page.shell.save.db();
    db->query("UPDATE talent SET name = '灵巧的身法' WHERE talent_id = 510101");
    db->query("INSERT INTO user_talent (uid, talent_id) VALUES (1, 510101), (1, 510102)");
    db->query("INSERT INTO user_achievement (uid, aid) VALUES (1, 120101)");
    // Its task done too, as in a real save: the manor's check of the counters has nothing left to grant.
    db->query("INSERT INTO user_task (uid, tid, date) VALUES (1, 140101, '2015-06-01 08:00:00')");
    // The progress that the first achievement's bubble shows as 42.
    db->query("INSERT INTO user_counter (uid, cid, amount) VALUES (1, 110101, 42)");
    page.shell.save.setStock(POINTS, 5);
}

// Needs a manor that is already open. The tests name their ManorPage "manor" because a local
// called "page" would hide this function.
platform::Node *page(int layer) { return Manor::getInstance(GoManorType::kFetch)->getLayer(layer); }

// The picture behind a talent row: "row_wide.png" for the wide one.
std::string rowPicture(platform::Node *row) {
    // Goes down from first child to first child and returns the texture of the first ImageView it
    // meets. The row itself is not tested; a null row, or a chain that ends without a picture,
    // gives "".
    for (platform::Node *n = row; n && !n->getChildren().empty(); n = n->getChildren().front().get())
        if (auto *image = dynamic_cast<platform::ui::ImageView *>(n->getChildren().front().get()))
            return image->getTextureFile();
    return "";
}

} // namespace

TEST(TalentPage, ListsTheTalentsHeldWithALongNameOnTheWideRow) {
    ManorPage manor;
    holdTwoTalentsAndOneAchievement(manor);
    manor.open(Manor::TALENT);
    auto *list = platform::ui::seekByName<platform::ui::ListView>(page(Manor::TALENT), "list");
    ASSERT_NE(nullptr, list);
    // The head, checked below as "panel_0", and the two talents held.
    ASSERT_EQ(3u, list->getItems().size());
    EXPECT_EQ("panel_0", list->getItem(0)->getName());
    struct Row {
        const char *name;
        const char *picture;
    };
    // The first name takes 15 bytes in UTF-8 and gets the wide picture; the second takes 6 and
    // gets the normal one.
    const Row rows[] = {{"灵巧的身法", "row_wide.png"}, {"鹰眼", "row.png"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].name);
        // Item 0 is the head, so talent i is item i + 1.
        platform::Node *row = list->getItem(i + 1);
        EXPECT_EQ(rows[i].name, Player::textOf(platform::ui::seekByName(row, "name")));
        EXPECT_EQ(rows[i].picture, rowPicture(row));
    }
    EXPECT_EQ("英雄的攻击更加精准", Player::textOf(platform::ui::seekByName(list->getItem(2), "summary")));
}

TEST(TalentPage, WithNoTalentsTheListSaysWhyUnderItsHeadAndTheBackButtonLeadsToThePreparation) {
    ManorPage manor;
    manor.open(Manor::TALENT);
    auto *list = platform::ui::seekByName<platform::ui::ListView>(page(Manor::TALENT), "list");
    ASSERT_NE(nullptr, list);
    // The head is there without talents too; the second item carries the note in place of the
    // rows.
    ASSERT_EQ(2u, list->getItems().size());
    EXPECT_EQ(data::Lang::getInstance()->getWord(data::text::NO_TALENT),
              Player::textOf(platform::ui::seekByName(list->getItems()[1].get(), "emptyNote")));
    ASSERT_TRUE(Player::tap("goBackBtnArea"));
    // Gives the change of page time to finish before the current layer is read.
    Player::stepSeconds(0.5f);
    EXPECT_EQ(Manor::VENTURE, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
}

TEST(TalentPage, TheInfoButtonShowsNameAndSummaryAndASecondTapHidesThem) {
    ManorPage manor;
    holdTwoTalentsAndOneAchievement(manor);
    manor.open(Manor::TALENT);
    ASSERT_TRUE(Player::tap("infoBtnArea"));
    Player::stepFrames(2);
    // The tap went by name alone, and the text below shows that it reached the first talent's
    // button.
    platform::Node *bubble = Player::find("Textpop");
    ASSERT_NE(nullptr, bubble);
    EXPECT_EQ("灵巧的身法\n怪物更难命中你的队伍", Player::textOf(platform::ui::seekByName(bubble, "text")));
    Player::tap("infoBtnArea");
    Player::stepFrames(2);
    // This is the real check of the second tap, whose own result is not looked at.
    EXPECT_EQ(nullptr, Player::find("Textpop"));
}

TEST(AchievementPage, ShowsEveryAchievementWithItsStarsCompletionAndThePoints) {
    ManorPage manor;
    holdTwoTalentsAndOneAchievement(manor);
    manor.open(Manor::ACHIEVEMENT);
    platform::Node *screen = page(Manor::ACHIEVEMENT);
    auto *scroll = platform::ui::seekByName<platform::ui::ScrollView>(screen, "scroll");
    ASSERT_NE(nullptr, scroll);
    const auto rows = data::Achievement::getInstance()->getUserAchievements().asList();
    // There is a cell for each achievement the module lists, done or not, so the count comes from
    // the module and not from the one row in user_achievement.
    ASSERT_EQ(rows.size(), scroll->getChildrenCount());
    EXPECT_EQ("5", Player::textOf(platform::ui::seekByName(screen, "pointText")));

    // The first cell is "第一枚金币" (level 1, done), the second "铸币能手" (level 2, not done).
    platform::Node *first = scroll->getChildren()[0].get();
    platform::Node *second = scroll->getChildren()[1].get();
    EXPECT_EQ("第一枚金币", Player::textOf(platform::ui::seekByName(first, "name")));
    EXPECT_TRUE(platform::ui::seekByName(first, "compeleticon")->isVisible());
    EXPECT_FALSE(platform::ui::seekByName(second, "compeleticon")->isVisible());
    // Stars are shown up to the level: the second achievement is level 2, so star2 is visible and
    // star3 is not.
    EXPECT_TRUE(platform::ui::seekByName(second, "star2")->isVisible());
    EXPECT_FALSE(platform::ui::seekByName(second, "star3")->isVisible());
    // The expected colour comes from the same helper by level, so the test does not fix the
    // colour's value, just that the name is drawn in the one for level 2.
    const platform::Color3B green = QuilUtils::hexToColor3BByLevel(2);
    const platform::Color3B shown = platform::ui::seekByName(second, "name")->getColor();
    EXPECT_EQ(green.r, shown.r);
    EXPECT_EQ(green.g, shown.g);
    EXPECT_EQ(green.b, shown.b);
}

TEST(AchievementPage, ACellTellsItsProgressAndPointsAndASecondTapClosesIt) {
    ManorPage manor;
    holdTwoTalentsAndOneAchievement(manor);
    manor.open(Manor::ACHIEVEMENT);
    auto *scroll = platform::ui::seekByName<platform::ui::ScrollView>(page(Manor::ACHIEVEMENT), "scroll");
    ASSERT_NE(nullptr, scroll);
    // Sought inside the first cell and tapped by its place, since a search of the whole page by
    // name could not say which cell is meant.
    platform::Node *cell = platform::ui::seekByName(scroll->getChildren()[0].get(), "btnback");
    Player::tapAt(Player::centreOf(cell));
    Player::stepFrames(2);
    platform::Node *bubble = Player::find("Textpop");
    ASSERT_NE(nullptr, bubble);
    // The 42 is the amount the helper put into user_counter, so the text is filled from the save.
    EXPECT_EQ("铸造一次金币\n当前进度  42\n完成后可得成就点数  5",
              Player::textOf(platform::ui::seekByName(bubble, "text")));
    Player::tapAt(Player::centreOf(cell));
    Player::stepFrames(2);
    EXPECT_EQ(nullptr, Player::find("Textpop"));
    ASSERT_TRUE(Player::tap("gobackBtnArea"));
    Player::stepSeconds(0.5f);
    EXPECT_EQ(Manor::VENTURE, Manor::getInstance(GoManorType::kFetch)->getCurrentLayer());
}

// cellPlace is called on the class and takes all its sizes as arguments, so no manor has to be
// opened.
TEST(AchievementPage, CellsSitThreeToALineFromTheTop) {
    struct Case {
        int index;
        int column;
        int line;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 1, 1}, {5, 2, 1}, {6, 0, 2}};
    const float w = 900, h = 348, cell = 270;
    // The outer columns lie 0.65 of a cell in from the edges: 175.5 and 724.5 for a width of 900,
    // with the middle one at 450.
    const float xs[] = {1.3f * cell / 2, w / 2, w - 1.3f * cell / 2};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        const platform::Vec2 at = Achievement::cellPlace(c.index, w, h, cell);
        EXPECT_FLOAT_EQ(xs[c.column], at.x);
        EXPECT_FLOAT_EQ(h - 100 * c.line - 100, at.y);
    }
}
