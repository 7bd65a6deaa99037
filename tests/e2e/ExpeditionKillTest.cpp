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
        ASSERT_TRUE(departFromManor(game, 15, 1));
        data::Crusade::getInstance()->encounterSwitch = false;
    }

    // The headless runner on this save: the boot, then `steps`, a dump, and a wait it never finishes.
    void runAndKill(const std::vector<std::string> &steps, std::string &out, const char *marker = "partyCell") {
        std::vector<std::string> args{"--data-dir", game.writableDir(), "--seed", "3", "--seconds", "15"};
        args.insert(args.end(), steps.begin(), steps.end());
        for (const char *a : {"--dump", "--realtime", "--seconds", "600"})
            args.emplace_back(a);
        ASSERT_TRUE(runHeadlessAndKill(args, marker, out)) << out;
    }

    GameSession game;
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
    // The spoils screen covers the map, so its list is what the dump shows.
    runAndKill({"--tap", "dropItem", "--seconds", "1"}, out, "droplist");
    EXPECT_NE(std::string::npos, out.find("droplist")) << out;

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

TEST_F(AKilledExpedition, MidWalkComesBackOnTheSameCellWithTheSamePack) {
    walk(pathTo(
        [](const platform::VariantMap &cell) { return cell.at("fid").asInt() == 0 && cell.at("fog").asInt() == 1; }));
    const std::map<int, int> pack = packNow();
    const std::string cell = cellNow();
    ASSERT_NE(nullptr, CrusadeMap::current());
    game.stop();

    std::string out;
    runAndKill({}, out);
    EXPECT_NE(std::string::npos, out.find("partyCell [text] \"" + cell + "\"")) << out;

    game.startAgain();
    ASSERT_TRUE(waitForMap(20));
    EXPECT_EQ(cell, cellNow());
    EXPECT_EQ(cell, shownText("partyCell"));
    EXPECT_EQ(pack, packNow());
}
