// The preparation panel as a player uses it: plus and minus on the supply and hero rows (a hold repeats ever
// faster), their refusals, and the departure's checks, each a tip with nothing written.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"

#include "Classes/data/Crusade.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using platform::testing::Player;
using namespace testing_support;

namespace {

constexpr int FOOD = 110104;
constexpr int RECRUIT = 110001;

// A player with the expedition open, `heroes` recruits and `food` rations at home, on the preparation panel.
void onThePanel(GameSession &game, int heroes, int food) {
    // The stock is set up in a first run and the game is then restarted, so the panel is reached
    // from a saved state. Callers fetch the Crusade instance after this helper, not before,
    // because of that restart.
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    openExpedition(heroes, food);
    game.restart();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
    swipeToVenture();
}

// Looks at once and then every half second, giving up after eight looks (4 seconds), so a tip that
// has to wait its turn is still found. The whole text must match.
bool tipShown(const std::string &text) {
    for (int i = 0; i < 8; ++i) {
        const std::vector<std::string> tips = shownTexts("tipText");
        if (std::find(tips.begin(), tips.end(), text) != tips.end()) return true;
        Player::stepSeconds(0.5f);
    }
    return false;
}

void tapRow(const char *row, const char *button, int times) {
    for (int i = 0; i < times; ++i) {
        // The row is looked up again for every tap, so the helper does not depend on a row node
        // surviving the previous one.
        ASSERT_TRUE(tapInRow(rowNamed("ventureLayer", row), button)) << row;
        Player::stepSeconds(0.4f);
    }
}

} // namespace

// With 40 rations at home and room for 20, it is the pack and not the stock that ends the run.
// Five single units give 5, then 5 + 6 = 11 and 11 + 7 = 18; the next step would make 26, so the
// last two units go in one by one.
TEST(VentureLayerHold, PlusRepeatsOneFiveTimesThenSixSevenEightUntilThePackIsFull) {
    GameSession game;
    onThePanel(game, 1, 40);
    platform::Node *row = rowNamed("ventureLayer", "太空能量");
    // A missing row also leaves plus null, so the one assertion below covers both lookups.
    platform::Node *plus = row ? platform::ui::seekByName(row, "increaseBtnArea") : nullptr;
    ASSERT_NE(nullptr, plus);
    data::Crusade *crusade = data::Crusade::getInstance();
    platform::Director *d = platform::Director::getInstance();
    const int finger = Player::nextTouchId();
    const platform::Vec2 at = Player::centreOf(plus);
    // A touch that begins without ending is a hold. The same finger id and point are used again to
    // release it after the loop.
    d->dispatchTouchBegan(finger, at);
    std::vector<int> seen;
    for (int i = 0; i < 64 * 4; ++i) {
        Player::stepFrames(1);
        const int n = crusade->getPackageCurrent(FOOD);
        // Only changes are recorded, and the empty pack at the start is skipped, so seen lists the
        // total after each step and not one entry per frame.
        if (seen.empty() ? n != 0 : n != seen.back()) seen.push_back(n);
    }
    d->dispatchTouchEnded(finger, at);
    // Time passes after the release so that a repeat still running would have a chance to show in
    // the checks below.
    Player::stepSeconds(1);
    // Capacity 20: the step of 8 that no longer fits is followed by single units until one fails.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 11, 18, 19, 20}), seen);
    EXPECT_EQ(20, crusade->getPackageCurrent(FOOD));
    EXPECT_EQ("20", Player::textOf(platform::ui::seekByName(rowNamed("ventureLayer", "太空能量"), "number")));
    EXPECT_EQ("20/20", shownText("packageNum"));
}

TEST(VentureLayerRefusals, EachIsATipAndWritesNothing) {
    struct Case {
        const char *name;
        int heroes, food;
        // The refused action comes last in each play; the taps before it are accepted and do
        // count. Four taps with four recruits therefore leave 3 in the carriage, the fourth being
        // turned away.
        std::function<void()> play;
        const char *tip;    // its first line
        int carriage, pack; // what the expedition holds afterwards
    };
    const Case cases[] = {
        {"plus on a hero kind that is all loaded", 1, 5, [] { tapRow("星际新兵", "increaseBtnArea", 2); }, "没有更多",
         1, 0},
        {"plus on a hero with the carriage full", 4, 5, [] { tapRow("星际新兵", "increaseBtnArea", 4); }, "人数已满", 3,
         0},
        {"plus on food with the whole stock loaded", 1, 2, [] { tapRow("太空能量", "increaseBtnArea", 3); },
         "没有更多资源了", 0, 2},
        {"minus on a supply with none in the pack", 1, 5, [] { tapRow("太空能量", "decreaseBtnArea", 1); },
         "背包中没有了", 0, 0},
        {"departing with nobody in the carriage", 1, 5,
         [] {
             // A ration is loaded first, so the empty carriage is what stops the departure and not
             // the missing food.
             tapRow("太空能量", "increaseBtnArea", 1);
             Player::tap("crusadeBtnArea");
         },
         "探险队伍一个人也没有!", 0, 1},
        {"departing without rations in the pack", 1, 5,
         [] {
             // The hero satisfies the carriage check while all 5 rations stay at home, which
             // brings up the tip about carrying them.
             tapRow("星际新兵", "increaseBtnArea", 1);
             Player::tap("crusadeBtnArea");
         },
         "必须携带太空能量才可以出发!", 1, 0},
        {"departing with no rations at home at all", 1, 0,
         [] {
             // The same taps as in the case before, but with no rations at home the player gets a
             // different tip.
             tapRow("星际新兵", "increaseBtnArea", 1);
             Player::tap("crusadeBtnArea");
         },
         "现在一个太空能量都没有!", 1, 0},
        {"departing without a living hero", 0, 5, [] { Player::tap("crusadeBtnArea"); }, "现在一个士兵都没有!", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game;
        onThePanel(game, c.heroes, c.food);
        c.play();
        EXPECT_TRUE(tipShown(c.tip));
        data::Crusade *crusade = data::Crusade::getInstance();
        EXPECT_EQ(c.carriage, crusade->getCarriageCurrent());
        EXPECT_EQ(c.pack, crusade->getPackageCurrent(FOOD));
        // A refused departure must leave the record at home and the panel in place, whatever was
        // already loaded.
        EXPECT_EQ(0, crusade->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
        EXPECT_NE(nullptr, Player::find("ventureLayer"));
    }
}

TEST(VentureLayerDeparture, TheManorTakesItsLeaveAndTheMapFadesIn) {
    GameSession game;
    onThePanel(game, 1, 5);
    // One recruit and one ration are enough to pass the departure checks that the refusal cases
    // above run into.
    tapRow("星际新兵", "increaseBtnArea", 1);
    tapRow("太空能量", "increaseBtnArea", 1);
    Player::tap("crusadeBtnArea");
    platform::Director *director = platform::Director::getInstance();
    float beforeFade = 0;
    // Time is counted in stepped frames, not by the clock. The 3 second limit ends the loop if no
    // transition ever starts, and the range check below then fails instead of the test hanging.
    while (!director->isInTransition() && beforeFade < 3) {
        Player::stepFrames(1);
        beforeFade += Player::kFrame;
    }
    float fade = 0;
    // Starts on the frame where the first loop saw the transition begin, so the fade is measured
    // apart from the farewell.
    while (director->isInTransition() && fade < 3) {
        Player::stepFrames(1);
        fade += Player::kFrame;
    }
    EXPECT_NEAR(1.0f, beforeFade, 0.2f) << "the manor's farewell plays first";
    EXPECT_NEAR(0.7f, fade, 0.1f);
    EXPECT_NE(nullptr, Player::find("CrusadeMap"));
    EXPECT_EQ(1, data::Crusade::getInstance()->getUserCrusadeWithoutInit().asMap().at("depart").asInt());
}
