// The battle as it is painted: mid-fight (floating numbers, a cool-down ring half full), a hero button held
// (its whole skill shown) and the result.
// MANOR_SCREENSHOT_DIR=docs/screenshots keeps the three pictures for the documentation.
#include "tests/Classes/battle/BattleFixture.h"

#include "Classes/battle/BattleLayer.h"
#include "Classes/battle/BattleViewController.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/ProgressTimer.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using Finger = platform::testing::Player;
using testing_support::BattleScene;

namespace {

std::string picture(const testing_support::TempDir &dir, const char *name) {
    const char *keep = std::getenv("MANOR_SCREENSHOT_DIR");
    const std::string path = (keep ? std::string(keep) : dir.path().string()) + "/" + name;
    EXPECT_TRUE(platform::Screenshot::save(path)) << path;
    return path;
}

} // namespace

TEST(BattlePicture, MidFightAndResult) {
    testing_support::TempDir dir;
    BattleScene battle({{110102, 2}, {110202, 1}, {110301, 1}, {110401, 2}}, 3);
    BattleLayer *layer = battle.open(BattleScene::monster(900, 25, 4, 0.7f, 110113));
    ASSERT_NE(nullptr, layer);
    Finger::stepSeconds(11.0f);
    platform::ui::ProgressTimer *ring = layer->getViewController()->getMonsterRing();
    // On to the moment the monster's ring is half full.
    for (int i = 0; i < 400 && !(ring->getPercentage() >= 48 && ring->getPercentage() <= 55); ++i)
        Finger::stepFrames(1);
    EXPECT_NEAR(50, ring->getPercentage(), 5);
    EXPECT_TRUE(std::filesystem::file_size(picture(dir, "battle.png")) > 10000);

    // A finger held on the first hero's button shows its whole skill.
    platform::Node *area = Finger::findReachable("skillBtnArea");
    ASSERT_NE(nullptr, area);
    const int finger = Finger::nextTouchId();
    platform::Director::getInstance()->dispatchTouchBegan(finger, Finger::tapPoint(area));
    Finger::stepSeconds(0.6f);
    ASSERT_NE(nullptr, Finger::find("skillTip"));
    EXPECT_TRUE(std::filesystem::file_size(picture(dir, "battle-skill-tip.png")) > 10000);
    platform::Director::getInstance()->dispatchTouchEnded(finger, Finger::tapPoint(area));

    for (int i = 0; i < 64 * 120 && !Finger::find("settlement") && !Finger::find("resultFlag"); ++i)
        Finger::stepFrames(1);
    ASSERT_NE(nullptr, Finger::find("resultFlag"));
    EXPECT_TRUE(std::filesystem::file_size(picture(dir, "battle-result.png")) > 10000);
}
