// The settings page played through: volumes set on the sliders reach the sound and survive a restart, the
// language chosen shows at once and at the next start, and the reset of the save, pressed while background work is
// still under way, brings the game back to a first start on a fresh save.db with nothing of the old one left beside it.
#include "tests/e2e/GameSession.h"
#include "tests/e2e/SavePrep.h"

#include "Classes/data/Achievement.h"
#include "Classes/data/Task.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Board.h"
#include "Classes/shell/SoundManager.h"
#include "LoopbackHttpServer.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/net/console/Console.h"
#include "platform/net/http/HttpClient.h"
#include "platform/scene/Director.h"
#include "platform/tasks/MainQueue.h"
#include "platform/testing/Player.h"
#include "platform/ui/TextBase.h"
#include "tests/support/LoopbackClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using platform::testing::Player;
using testing_support::fromTheSave;
using testing_support::GameSession;
using testing_support::onTheSave;

namespace {

// Boots, then gives the save the first hours' unlocks and a purse, and starts the game again on it.
void playerWithAManor(GameSession &game, const std::string &extra = "") {
    game.launch();
    ASSERT_TRUE(game.bootToManor());
    game.stop();
    ASSERT_TRUE(onTheSave(game.saveFile(), testing_support::manorButtonsUnlocked() +
                                               "REPLACE INTO user_item (uid, iid, amount) VALUES (1, 100101, 5000);" +
                                               extra));
    game.startAgain();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
}

bool exists(const std::string &path) { return std::filesystem::exists(path); }

// Every text the player sees that holds a Chinese character, but the Chinese language's own name and the
// board's history (its lines stay as they were said).
void chineseUnder(const platform::Node *node, std::vector<std::string> &found) {
    if (!node->isVisible() || dynamic_cast<const Board *>(node)) return;
    if (auto *text = dynamic_cast<const platform::ui::TextBase *>(node); text && Player::isShown(node)) {
        const std::string &s = text->getString();
        const bool chinese = std::any_of(s.begin(), s.end(), [](char c) { return (c & 0xF0) == 0xE0; });
        if (chinese && s != "中文") found.push_back(node->getName() + ": " + s);
    }
    for (const platform::NodePtr &child : node->getChildren())
        chineseUnder(child.get(), found);
}

std::vector<std::string> chineseShown() {
    std::vector<std::string> found;
    if (const platform::Node *scene = platform::Director::getInstance()->getRunningScene()) chineseUnder(scene, found);
    return found;
}

} // namespace

TEST(SettingsPlay, VolumesSetOnTheSlidersReachTheSoundAndSurviveARestart) {
    GameSession game;
    playerWithAManor(game);
    ASSERT_TRUE(Player::tap("settingsBtnArea"));
    Player::stepSeconds(1);
    platform::Node *music = Player::find("musicSlider");
    ASSERT_NE(nullptr, music);
    const float width = music->getContentSize().width;
    Player::drag("musicSlider", -width, 0);
    // From the middle, three tenths of the track to the right: 80.
    Player::drag("effectSlider", 0.3f * width, 0);
    EXPECT_FLOAT_EQ(0, game.audio().musicVolume());
    EXPECT_FLOAT_EQ(SoundManager::volumeFactorHelp(80), game.audio().effectsVolume());
    EXPECT_EQ("80%", Player::textOf("effectpercent"));

    game.restart();
    ASSERT_TRUE(game.bootToManor());
    EXPECT_FLOAT_EQ(0, game.audio().musicVolume());
    EXPECT_FLOAT_EQ(SoundManager::volumeFactorHelp(80), game.audio().effectsVolume());
    EXPECT_EQ(0, fromTheSave(game.saveFile(), "SELECT bgm FROM user_setting WHERE uid = 1"));
    EXPECT_EQ(80, fromTheSave(game.saveFile(), "SELECT se FROM user_setting WHERE uid = 1"));
    Player::stepSeconds(3);
    ASSERT_TRUE(Player::tap("settingsBtnArea"));
    Player::stepSeconds(1);
    EXPECT_EQ("0%", Player::textOf("musicPercent"));
}

TEST(SettingsPlay, AResetUnderWayBringsBackAFirstStartOnAFreshSave) {
    GameSession game;
    playerWithAManor(game, "INSERT OR REPLACE INTO user_role (uid, rid, amount, dead) VALUES (1, 110001, 3, 0);");
    const std::string save = game.saveFile();
    ASSERT_TRUE(exists(save + "-wal"));
    // A journal left over from some earlier crash must not outlive the reset either.
    std::ofstream(save + "-journal").put('\0');

    net_testing::LoopbackHttpServer server;
    server.reply({net_testing::CannedReply{200, "{\"code\":0}", {}}});
    ASSERT_TRUE(platform::Console::shared().start(0));
    net_testing::LoopbackClient console(platform::Console::shared().port());
    ASSERT_TRUE(console.connected());

    ASSERT_TRUE(Player::tap("settingsBtnArea"));
    Player::stepSeconds(1);
    ASSERT_TRUE(Player::tap("recoverBtnArea"));
    Player::stepFrames(2);
    ASSERT_TRUE(Player::tap("sureBtn"));
    // Still in the frame of the tap: counter writes and task checks queued, a ranking reply on its way, a
    // console line coming in.
    for (int i = 0; i < 50; ++i)
        data::Achievement::getInstance()->count(110101, 1);
    data::Task::getInstance()->buttonCheck(110601);
    bool replied = false;
    platform::HttpRequest request;
    request.url = server.url("/rank.php?ac=getRankList");
    platform::HttpClient::shared().send(request, [&replied](const platform::HttpResponse &) { replied = true; });
    console.send("help\n");
    // The frame starts on the reset at once, as a real frame would with the jobs still running.
    platform::MainQueue::drain();

    bool storyShown = false;
    bool manorBack = false;
    for (int i = 0; i < 64 * 60 && !manorBack; ++i) {
        Player::stepFrames(1);
        storyShown = storyShown || Player::find("storyPage1") != nullptr;
        manorBack = Player::find("ManorMainLayer") != nullptr && Manor::hasInstance();
    }
    ASSERT_TRUE(manorBack);
    EXPECT_TRUE(storyShown);
    EXPECT_FALSE(replied);
    EXPECT_FALSE(exists(save + "-journal"));
    Player::stepSeconds(3);

    game.stop();
    // Nothing of the old save came back: no hero, no gold, no tasks of the first hours, no counts written by
    // the jobs queued before the reset.
    EXPECT_EQ(0, fromTheSave(save, "SELECT COUNT(*) FROM user_role"));
    EXPECT_EQ(0, fromTheSave(save, "SELECT COUNT(*) FROM user_item WHERE iid = 100101 AND amount > 0"));
    EXPECT_EQ(0, fromTheSave(save, "SELECT COUNT(*) FROM user_task WHERE tid BETWEEN 100102 AND 100112"));
    EXPECT_EQ(0, fromTheSave(save, "SELECT COUNT(*) FROM user_counter WHERE cid = 110101"));
    EXPECT_EQ(50, fromTheSave(save, "SELECT bgm FROM user_setting WHERE uid = 1"));
    EXPECT_EQ(0, fromTheSave(save, "SELECT first FROM user_setting WHERE uid = 1"));
    platform::HttpClient::resetShared();
}

TEST(SettingsPlay, TheLanguageChosenShowsAtOnceAndAtTheNextStart) {
    GameSession game;
    playerWithAManor(game);
    ASSERT_TRUE(Player::tap("settingsBtnArea"));
    Player::stepSeconds(1);
    ASSERT_FALSE(chineseShown().empty());

    ASSERT_TRUE(Player::tap("languageEnBtn"));
    Player::stepSeconds(1);
    // The manor is made again under the page, which stays open: everything on it is English now.
    EXPECT_TRUE(Player::isShown(Player::find("settingsLayer")));
    EXPECT_EQ(std::vector<std::string>{}, chineseShown());
    EXPECT_EQ(1, fromTheSave(game.saveFile(), "SELECT language = 'en-us' FROM user_setting WHERE uid = 1"));
    ASSERT_TRUE(Player::tap("backBtnArea"));
    Player::stepSeconds(1);
    EXPECT_TRUE(Player::isShown(Player::find("ManorMainLayer")));

    game.restart();
    ASSERT_TRUE(game.bootToManor());
    Player::stepSeconds(3);
    ASSERT_TRUE(Player::tap("settingsBtnArea"));
    Player::stepSeconds(1);
    EXPECT_EQ(std::vector<std::string>{}, chineseShown());
    ASSERT_TRUE(Player::tap("languageZhBtn"));
    Player::stepSeconds(1);
    EXPECT_FALSE(chineseShown().empty());
    EXPECT_EQ(1, fromTheSave(game.saveFile(), "SELECT language = 'zh-cn' FROM user_setting WHERE uid = 1"));
}
