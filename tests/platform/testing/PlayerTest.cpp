// The player-like test driver and the demo scene: taps through the real touch routing, drags, long presses,
// the back key and the screen listing.
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/testing/DemoScene.h"
#include "platform/testing/Player.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;
using platform::testing::DemoScene;
using platform::testing::Player;

class PlayerTest : public ui_test::UiFixture {};

TEST_F(PlayerTest, DemoSceneCountsTapsAndGrowsItsList) {
    ScenePtr scene = DemoScene::create();
    ASSERT_TRUE(scene);
    Director::getInstance()->runWithScene(scene);
    Player::stepFrames(1);
    auto *list = seekByName<ListView>(scene.get(), "demoList");
    ASSERT_TRUE(list);
    EXPECT_EQ(static_cast<size_t>(DemoScene::kStartRows), list->getItems().size());
    EXPECT_EQ("点击次数：0", Player::textOf("tapCount"));
    EXPECT_EQ("太空庄园", Player::textOf("title"));
    ASSERT_TRUE(Player::tap("demoBtn"));
    ASSERT_TRUE(Player::tap("demoBtn"));
    Player::stepFrames(1);
    EXPECT_EQ("点击次数：2", Player::textOf("tapCount"));
    ASSERT_EQ(5u, list->getItems().size());
    EXPECT_EQ("第 5 行", Player::textOf(seekByName(list->getItem(4), "rowText")));
    EXPECT_FALSE(Player::tap("noSuchButton"));
}

TEST_F(PlayerTest, DemoSceneLaysOutForTheDesktopWindow) {
    Director::getInstance()->setFrameSize(500, 720);
    ScenePtr scene = DemoScene::create();
    ASSERT_TRUE(scene);
    Node *title = seekByName(scene.get(), "title");
    EXPECT_NEAR(1382.4f * 0.92f, title->getPositionY(), 0.01f);
}

TEST_F(PlayerTest, DumpListsVisibleNamedNodesIndentedWithTheirTexts) {
    auto root = Layout::create();
    root->setName("Panel");
    root->setContentSize({960, 1280});
    auto gold = Text::create("120");
    gold->setName("goldTxt");
    auto hidden = Text::create("secret");
    hidden->setName("hiddenTxt");
    hidden->setVisible(false);
    auto unnamed = Layout::create();
    auto inner = Text::create("两行\n文字");
    inner->setName("inner");
    unnamed->addChild(inner);
    root->addChild(gold);
    root->addChild(hidden);
    root->addChild(unnamed);
    show(root);
    EXPECT_EQ("Panel [layout]\n  goldTxt [text] \"120\"\n  inner [text] \"两行\\n文字\"\n", Player::dump());
}

TEST_F(PlayerTest, DragAndLongPressGoThroughTheTouchRouting) {
    auto root = Layout::create();
    root->setContentSize({960, 1280});
    auto pad = Layout::create();
    pad->setName("pad");
    pad->setContentSize({200, 200});
    pad->setPosition(100, 100);
    pad->setTouchEnabled(true);
    std::vector<std::string> seen;
    pad->addTouchEventListener([&seen](Widget *w, TouchPhase p) {
        static const char *names[] = {"began", "moved", "ended", "cancelled"};
        seen.push_back(names[static_cast<int>(p)]);
        (void)w;
    });
    root->addChild(pad);
    show(root);
    ASSERT_TRUE(Player::drag("pad", 50, 0, 5));
    EXPECT_EQ((std::vector<std::string>{"began", "moved", "moved", "moved", "moved", "moved", "ended"}), seen);
    EXPECT_EQ(Vec2(250, 200), pad->getTouchEndPosition());
    seen.clear();
    unsigned long long before = Director::getInstance()->getTotalFrames();
    ASSERT_TRUE(Player::longPress("pad", 1.0f));
    EXPECT_EQ(64u, Director::getInstance()->getTotalFrames() - before);
    EXPECT_EQ((std::vector<std::string>{"began", "ended"}), seen);
}

TEST_F(PlayerTest, BackKeyReachesItsListener) {
    show(Layout::create());
    int backs = 0;
    auto l = KeyListener::create();
    l->onBackReleased = [&backs] { ++backs; };
    Director::getInstance()->getEventDispatcher().addListener(l, 1);
    Player::pressBack();
    EXPECT_EQ(1, backs);
}
