// A game killed in the middle of an expedition (SIGKILL of the headless runner, as the system kills an app)
// comes back exactly where it was: the same cell, the same pack, and spoils neither lost nor doubled.
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/data/Crusade.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <map>

using platform::testing::Player;
using namespace testing_support;

namespace {

// Item id to units, for the pack and for the spoils.
std::map<int, int> packNow() {
    std::map<int, int> rows;
    for (const platform::Variant &v : data::Crusade::getInstance()->getPackage(true).asList())
        if (v.asMap().at("current").asInt() > 0) rows[v.asMap().at("iid").asInt()] = v.asMap().at("current").asInt();
    return rows;
}

std::map<int, int> spoilsNow() {
    std::map<int, int> rows;
    for (const platform::Variant &v : data::Crusade::getInstance()->getDrops().asList())
        rows[v.asMap().at("iid").asInt()] = v.asMap().at("amount").asInt();
    return rows;
}

std::map<int, int> sum(std::map<int, int> a, const std::map<int, int> &b) {
    for (const auto &[iid, n] : b)
        a[iid] += n;
    return a;
}

std::string cellNow() {
    data::Crusade *crusade = data::Crusade::getInstance();
    return std::to_string(crusade->getX()) + "," + std::to_string(crusade->getY());
}

class AKilledExpedition : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(departFromManor(game, 15, heroes()));
        data::Crusade::getInstance()->encounterSwitch = false;
    }

    // The headless runner on this save: the boot, then `steps`, a dump, and a halt until the kill. Simulated frames
    // and the halt make the moment of the kill the same on a loaded machine as on an idle one.
    void runAndKill(const std::vector<std::string> &steps, const std::string &marker, std::string &out) {
        std::vector<std::string> args{"--data-dir", game.writableDir(), "--seed", "3", "--seconds", "15"};
        args.insert(args.end(), steps.begin(), steps.end());
        for (const char *a : {"--dump", "--test-hang"})
            args.emplace_back(a);
        ASSERT_TRUE(runHeadlessAndKill(args, marker, out)) << out;
    }

    virtual int heroes() const { return 1; }

    GameSession game;
};

// A party strong enough to win a lair's rounds.
class AKilledLairFight : public AKilledExpedition {
  protected:
    int heroes() const override { return 5; }
};

} // namespace

TEST_F(AKilledExpedition, WithTheSpoilsScreenOpenNothingComesBackTwice) {
    walk(pathTo([](const platform::VariantMap &cell) { return cell.at("fid").asInt() == 110102; }));
    ASSERT_TRUE(Player::tap("enterBtnArea"));
    Player::stepSeconds(1);
    ASSERT_NE(nullptr, Player::find("droplist"));
    const std::map<int, int> everything = sum(packNow(), spoilsNow());
    const std::map<int, int> packBefore = packNow();
    const std::string cell = cellNow();
    game.stop();

    // Killed while the spoils screen (shown again at boot) has just packed one unit.
    std::string out;
    runAndKill({"--tap", "dropItem", "--seconds", "1"}, "droplist", out);

    game.startAgain();
    ASSERT_TRUE(waitForMap(20));
    Player::stepSeconds(1);
    EXPECT_EQ(cell, cellNow());
    EXPECT_EQ(cell, shownText("partyCell"));
    // Whatever was packed left the spoils in the same change: pack and spoils hold exactly what there was.
    EXPECT_EQ(everything, sum(packNow(), spoilsNow()));
    auto units = [](const std::map<int, int> &rows) {
        int n = 0;
        for (const auto &[iid, k] : rows)
            n += k;
        return n;
    };
    EXPECT_EQ(units(packBefore) + 1, units(packNow())) << out;
    // What is still on the ground waits on the spoils screen.
    ASSERT_NE(nullptr, Player::find("droplist"));
}

TEST_F(AKilledLairFight, OnARoundsSpoilsScreenTheRoundStaysWon) {
    constexpr int LAIR = 201101; // two rounds
    walk(pathTo([](const platform::VariantMap &cell) { return cell.at("fid").asInt() == LAIR; }));
    ASSERT_TRUE(Player::tap("enterBtnArea")); // into the lair
    Player::stepSeconds(1);
    EXPECT_NE(std::string::npos, shownText("title").find("第1层")) << shownText("title");
    ASSERT_TRUE(Player::tap("enterBtnArea")); // fight its first round
    for (int i = 0; i < 64 * 3 && !Player::find("autoBtn"); ++i)
        Player::stepFrames(1);
    ASSERT_TRUE(Player::tap("autoBtn"));
    for (int i = 0; i < 64 * 180 && !Player::find("droplist"); ++i)
        Player::stepFrames(1);
    ASSERT_NE(nullptr, Player::find("droplist")) << "won, with spoils";
    const std::map<int, int> spoils = spoilsNow();
    game.stop();

    // Killed while the spoils screen, shown again at boot, is still open.
    std::string out;
    runAndKill({"--seconds", "1"}, "droplist", out);

    game.startAgain();
    ASSERT_TRUE(waitForMap(20));
    Player::stepSeconds(1);
    ASSERT_NE(nullptr, Player::find("droplist")) << out;
    EXPECT_EQ(spoils, spoilsNow());
    ASSERT_TRUE(Player::tap("getallArea"));
    ASSERT_TRUE(Player::tap("shutdownArea"));
    Player::stepSeconds(1);
    ASSERT_TRUE(Player::tap("enterBtnArea")); // the lair asks again: its next round
    Player::stepSeconds(1);
    EXPECT_NE(std::string::npos, shownText("title").find("第2层")) << shownText("title");
}

namespace {

// The text a dump shows for a node, e.g. `partyCell [text] "11,10"` gives 11,10.
std::string dumped(const std::string &out, const std::string &name) {
    const std::string key = name + " [text] \"";
    const std::size_t at = out.find(key);
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size();
    return out.substr(from, out.find('"', from) - from);
}

} // namespace

TEST_F(AKilledExpedition, MidStepComesBackOnTheCellItWasStepping) {
    const std::map<int, int> pack = packNow();
    ASSERT_NE(nullptr, CrusadeMap::current());
    game.stop();

    // A tap one cell east of the party (the map centres it in the window), killed while the marker walks.
    std::string out;
    runAndKill({"--tap-at", "596", "691", "--seconds", "0.2"}, "partyCell", out);
    const std::string cell = dumped(out, "partyCell");
    ASSERT_FALSE(cell.empty()) << out;
    const std::string food = dumped(out, "breadnum");

    game.startAgain();
    ASSERT_TRUE(waitForMap(20));
    EXPECT_EQ(cell, cellNow());
    EXPECT_EQ(cell, shownText("partyCell"));
    // The step's meal went with the step: the pack is what the screen showed when the game died.
    EXPECT_EQ(food, std::to_string(data::Crusade::getInstance()->getPackageCurrent(110104)));
    EXPECT_EQ(pack.at(110104) - 1, data::Crusade::getInstance()->getPackageCurrent(110104));
}
