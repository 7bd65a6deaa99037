// The hero page as a player uses it: recruiting the basic hero, promoting one into a stronger kind, the red tip
// of a training that cannot be paid or that the save refuses, and how the rows show each hero.
#include "tests/Classes/manor/ManorPage.h"

#include "Classes/data/Lang.h"
#include "Classes/data/Role.h"
#include "Classes/data/Task.h"
#include "Classes/manor/HeroLayer.h"
#include "Classes/shell/Notice.h"
#include "platform/testing/Player.h"
#include "platform/ui/ListView.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::testing::Player;
using testing_support::ManorPage;

namespace {

constexpr int GOLD = 100101;
constexpr int FOOD = 110104;
constexpr int BASIC = 110001;
constexpr int GUARD = 110101; // trained from the basic hero: 200 gold, 10 food and one basic hero

platform::ui::ListView *heroList() {
    // The manor is fetched only when one exists. Without a manor or a hero page the result is
    // null, so callers must be ready for that; rowsShown turns it into an empty list.
    platform::Node *page =
        Manor::hasInstance() ? Manor::getInstance(GoManorType::kFetch)->getLayer(Manor::HERO) : nullptr;
    return page ? platform::ui::seekByName<platform::ui::ListView>(page, "list") : nullptr;
}

// The names and counts the rows show, from the top.
std::vector<std::string> rowsShown() {
    std::vector<std::string> rows;
    platform::ui::ListView *list = heroList();
    if (!list) return rows;
    for (const platform::ui::WidgetPtr &item : list->getItems())
        if (dynamic_cast<HeroLayer::HeroListItem *>(item.get()))
            rows.push_back(Player::textOf(platform::ui::seekByName(item.get(), "name")) + " " +
                           Player::textOf(platform::ui::seekByName(item.get(), "num")));
    return rows;
}

// The tasks that a training completes are done already, so a reward does not mix into the purse we check.
void tasksOfTrainingDone(ManorPage &page) {
    data::Task::getInstance(); // its tables
    // Marks each task that task_cause lists under this type as complete for user 1. REPLACE makes
    // the statement overwrite a conflicting row instead of failing on it. Call this before the
    // training, as a reward paid afterwards would change the stock the test compares.
    page.shell.save.db()->query("INSERT OR REPLACE INTO user_task (uid, tid, date, complete) SELECT 1, tid, "
                                "'2015-06-01 08:00:00', 1 FROM task_cause WHERE type = 410301");
}

int heroes(int rid) { return data::Role::getInstance()->getUserRoleAmountByRID(rid); }

bool contains(const std::vector<std::string> &texts, const std::string &text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

// The price follows from the stock before and after: 100 - 60 = 40 gold and 12 - 7 = 5 food. The
// failing trainings below rely on the same price.
TEST(HeroLayer, RecruitingTheBasicHeroPaysItsItemsAndAddsItsRow) {
    ManorPage page;
    page.shell.save.setStock(GOLD, 100);
    page.shell.save.setStock(FOOD, 12);
    tasksOfTrainingDone(page);
    page.open(Manor::HERO);
    EXPECT_TRUE(rowsShown().empty());

    ASSERT_TRUE(Player::tap("recruitBtnArea"));
    Player::stepFrames(2);
    // A second tap lands on the popup's mask: still one popup.
    Player::tap("recruitBtnArea");
    Player::stepFrames(2);
    EXPECT_EQ("训练一个 星际新兵", Player::textOf("askTitle"));
    ASSERT_TRUE(Player::tap("sureBtnArea"));
    Player::stepSeconds(0.5f);

    // One confirmation has to leave no popup at all. Had the extra tap opened a second one, its
    // title would still be found here.
    EXPECT_EQ(nullptr, Player::find("askTitle"));
    EXPECT_EQ(60, testing_support::stock(GOLD));
    EXPECT_EQ(7, testing_support::stock(FOOD));
    EXPECT_EQ(1, heroes(BASIC));
    EXPECT_EQ(std::vector<std::string>{"星际新兵 1"}, rowsShown());
    EXPECT_NE(std::string::npos, page.shell.save.dump("user_board").find("训练了一个 星际新兵"));
}

// Two popups are stacked here: a tap on the hero's row names the stronger kind and its price, and
// the button in it asks for confirmation. A single confirmation must close both. The price shows
// in three places: gold 1000 - 200 = 800, food 100 - 10 = 90, and the one basic hero is used up.
TEST(HeroLayer, APromotionTakesOneHeroAndClosesBothPopups) {
    ManorPage page;
    page.shell.save.setStock(GOLD, 1000);
    page.shell.save.setStock(FOOD, 100);
    tasksOfTrainingDone(page);
    data::Role::getInstance()->addRole(BASIC);
    page.open(Manor::HERO);
    // The row must be there before the tap, since the promotion starts from it.
    ASSERT_EQ(std::vector<std::string>{"星际新兵 1"}, rowsShown());

    ASSERT_TRUE(Player::tap("nameback"));
    Player::stepFrames(2);
    EXPECT_EQ("护卫兵", Player::textOf("heroname"));
    EXPECT_EQ("金币x200  太空能量x10", Player::textOf("condition"));
    ASSERT_TRUE(Player::tap("targetHeroBtn"));
    Player::stepFrames(2);
    EXPECT_EQ("训练一个 护卫兵", Player::textOf("askTitle"));
    ASSERT_TRUE(Player::tap("sureBtnArea"));
    Player::stepSeconds(0.5f);

    EXPECT_EQ(nullptr, Player::find("askTitle"));
    EXPECT_EQ(nullptr, Player::find("heroname"));
    EXPECT_EQ(800, testing_support::stock(GOLD));
    EXPECT_EQ(90, testing_support::stock(FOOD));
    EXPECT_EQ(0, heroes(BASIC));
    EXPECT_EQ(1, heroes(GUARD));
    // The basic hero's row went with its last hero.
    EXPECT_EQ(std::vector<std::string>{"护卫兵 1"}, rowsShown());
}

// Both items are short of the price of 40 gold and 5 food: 40 - 38 leaves 2 gold missing and 5 - 2
// leaves 3 food. Having both fall short shows that the check does not stop at the first missing
// item.
TEST(HeroLayer, ATrainingThatCannotBePaidNamesEveryMissingItemAndChangesNothing) {
    ManorPage page;
    page.shell.save.setStock(GOLD, 38);
    page.shell.save.setStock(FOOD, 2);
    page.open(Manor::HERO);
    // Taken after the page has opened, so that whatever opening it writes is not counted as a
    // change made by the refused training.
    const std::string before = page.shell.save.dumpAll({"user_item", "user_role"});

    Player::tap("recruitBtnArea");
    Player::stepFrames(2);
    Player::tap("sureBtnArea");
    // Collecting starts straight after the tap, with no frames stepped in between, because a tip
    // is noticed only while it is on screen.
    const std::vector<std::string> tips = page.tipsSeenWithin(3);

    data::Lang *lang = data::Lang::getInstance();
    EXPECT_TRUE(contains(tips, "缺少: 2个  金币")) << ::testing::PrintToString(tips);
    EXPECT_TRUE(contains(tips, "缺少: 3个  太空能量")) << ::testing::PrintToString(tips);
    // Besides the missing amount, each item brings up its own hint text, so four different texts
    // are looked for. Their order is left open.
    EXPECT_TRUE(contains(tips, lang->getTipsByIID(GOLD)));
    EXPECT_TRUE(contains(tips, lang->getTipsByIID(FOOD)));
    EXPECT_EQ(before, page.shell.save.dumpAll({"user_item", "user_role"}));
    EXPECT_EQ(nullptr, Player::find("askTitle"));
}

// The stock covers the price here, so the only obstacle is the save. The hero's insert is refused,
// and the items must then be unpaid as well: payment and new hero stand or fall together.
TEST(HeroLayer, ATrainingTheSaveRefusesShowsTheFailureAndLeavesEverythingAsItWas) {
    ManorPage page;
    page.shell.save.setStock(GOLD, 100);
    page.shell.save.setStock(FOOD, 12);
    page.open(Manor::HERO);
    // The refusal is set up once the page is open, so it meets only the training and not the
    // preparation of the page.
    ASSERT_TRUE(page.shell.save.refuseWrites("BEFORE INSERT ON user_role"));
    const std::string before = page.shell.save.dumpAll({"user_item", "user_role"});

    Player::tap("recruitBtnArea");
    Player::stepFrames(2);
    Player::tap("sureBtnArea");
    const std::vector<std::string> tips = page.tipsSeenWithin(2);

    // The whole list is compared, not just searched: the failure text must be the only tip, with
    // no word of missing items beside it.
    EXPECT_EQ(std::vector<std::string>{data::Lang::getInstance()->getWord(190301)}, tips);
    EXPECT_EQ(before, page.shell.save.dumpAll({"user_item", "user_role"}));
    EXPECT_TRUE(rowsShown().empty());
}

TEST(HeroLayer, RowsShowStarsUpToTheLevelAndThePowerWithItsSign) {
    struct Case {
        int level;
        bool stars[5];
    };
    // The star of the hero's own level stays as the layout has it (shown).
    const Case cases[] = {{1, {true, false, false, false, false}},
                          {3, {true, true, true, false, false}},
                          {5, {true, true, true, true, true}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        // Built anew for each level, so the hero added in one case is not counted in the next.
        ManorPage page;
        data::Role::getInstance(); // its tables
        // The order matters: the role tables have to exist before the update, and the update has
        // to come before the hero is added and the page reads its figures.
        page.shell.save.db()->query("UPDATE role SET level = " + std::to_string(c.level) +
                                    ", power = '-30' WHERE rid = 110001");
        data::Role::getInstance()->addRole(BASIC);
        page.open(Manor::HERO);
        // The stars are named from 1 and the array counts from 0, so star 3 is compared with
        // stars[2].
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(c.stars[k - 1], Player::find("star" + std::to_string(k)) != nullptr) << "star " << k;
        EXPECT_EQ("攻击: -30", Player::textOf("powerInfo"));
        // The training popup shows the figure without its sign.
        Player::tap("recruitBtnArea");
        Player::stepFrames(2);
        EXPECT_EQ("生命: 80  攻击: 30  速度: 1", Player::textOf("attribute"));
    }
}

TEST(HeroLayer, TheListEndsAtTheBoardAndFollowsItsFold) {
    ManorPage page;
    page.open(Manor::HERO);
    platform::ui::ListView *list = heroList();
    ASSERT_NE(nullptr, list);
    const float unfolded = list->getContentSize().height;
    ASSERT_TRUE(Player::tap("foldBtn"));
    Player::stepFrames(1);
    // One frame after the tap the list must have its full new height. It is compared with its own
    // height before the fold, so the test does not depend on how tall the list starts.
    EXPECT_FLOAT_EQ(unfolded + 414, list->getContentSize().height);
}

TEST(HeroLayer, ShowingThePageAgainKeepsTheRowsOfHeroesStillThere) {
    ManorPage page;
    data::Role::getInstance()->addRole(BASIC);
    page.open(Manor::HERO);
    platform::ui::ListView *list = heroList();
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2u, list->getItems().size());
    // Kept only to compare addresses. If the page rebuilt its rows when shown again, the item at
    // this place would be a different object.
    const platform::ui::Widget *row = list->getItem(1);
    page.open(Manor::MAIN);
    page.open(Manor::HERO);
    // The list itself has to be the same one first, as the checks below go on using the old
    // pointer.
    ASSERT_EQ(list, heroList());
    EXPECT_EQ(row, list->getItem(1));
    // A new kind comes in at its place in the list; the old row stays.
    data::Role::getInstance()->addRole(GUARD);
    page.open(Manor::MAIN);
    page.open(Manor::HERO);
    EXPECT_EQ((std::vector<std::string>{"护卫兵 1", "星际新兵 1"}), rowsShown());
    // The guard's row went in above, so the old row moved from item 1 to item 2 without being made
    // again.
    EXPECT_EQ(row, list->getItem(2));
}

TEST(HeroLayer, TheInfoButtonOpensTheDescriptionAndASecondTapClosesIt) {
    ManorPage page;
    data::Role::getInstance()->addRole(BASIC);
    page.open(Manor::HERO);
    ASSERT_TRUE(Player::tap("infoBtnArea"));
    Player::stepFrames(2);
    platform::Node *bubble = Player::find("Textpop");
    ASSERT_NE(nullptr, bubble);
    const std::string shown = Player::textOf(platform::ui::seekByName(bubble, "text"));
    // Only this part is searched for, since the bubble may hold more text around it.
    EXPECT_NE(std::string::npos, shown.find("技能: 无\n生命: 80  攻击: 6  速度: 1")) << shown;
    Player::tap("infoBtnArea");
    Player::stepFrames(2);
    EXPECT_EQ(nullptr, Player::find("Textpop"));
}

TEST(HeroLayer, FiguresShowAsWholeNumbersUnlessTheyHaveAFraction) {
    // The catalogue keeps life, power and speed as real numbers; a player reads 110, not 110.0.
    ManorPage page;
    data::Role::getInstance(); // its tables
    // One whole figure and two with a fraction, so both ways of writing them are covered. The same
    // three values are then read in the row, the description bubble and the training popup, which
    // must all agree.
    page.shell.save.db()->query("UPDATE role SET life = 110, power = 12.5, speed = 1.1 WHERE rid = 110001");
    data::Role::getInstance()->addRole(BASIC);
    page.open(Manor::HERO);
    EXPECT_EQ("生命: 110", Player::textOf("lifeinfo"));
    EXPECT_EQ("攻击: 12.5", Player::textOf("powerInfo"));
    EXPECT_EQ("速度: 1.1", Player::textOf("speedInfo"));
    ASSERT_TRUE(Player::tap("infoBtnArea"));
    Player::stepFrames(2);
    const std::string shown = Player::textOf(platform::ui::seekByName(Player::find("Textpop"), "text"));
    EXPECT_NE(std::string::npos, shown.find("生命: 110  攻击: 12.5  速度: 1.1")) << shown;
    // The bubble is closed again before the recruit button is tapped, so the popup is opened from
    // the plain page.
    Player::tap("infoBtnArea");
    Player::stepFrames(2);
    Player::tap("recruitBtnArea");
    Player::stepFrames(2);
    EXPECT_EQ("生命: 110  攻击: 12.5  速度: 1.1", Player::textOf("attribute"));
}
