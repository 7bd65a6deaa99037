// The spoils screen's rules, played with the fingers over the map: take-all packs what fits (items that take no
// room whole), a key may not be left behind, and every move changes the pack and the spoils table together.
#include "tests/Classes/crusade/CrusadeScreenFixture.h"
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/crusade/SettlementLayer.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using platform::testing::Player;
using namespace testing_support;

namespace {

constexpr int CRYSTAL = 119004; // space 2
constexpr int KEY = 119006;     // space 0
constexpr int GOLD = 100101;

int spoil(int iid) {
    for (const platform::Variant &v : data::Crusade::getInstance()->getDrops().asList())
        if (v.asMap().at("iid").asInt() == iid) return v.asMap().at("amount").asInt();
    return 0;
}

bool tipShown(const std::string &text) {
    // Tips come out one every half second, newest first.
    for (int i = 0; i < 6; ++i) {
        const std::vector<std::string> tips = shownTexts("tipText");
        if (std::find(tips.begin(), tips.end(), text) != tips.end()) return true;
        Player::stepSeconds(0.5f);
    }
    return false;
}

// The row of the spoils screen that shows `name` in the list `list`.
platform::Node *rowIn(const std::string &list, const std::string &name) {
    return testing_support::firstShown(Player::find(list), [&name](platform::Node *n) {
        return dynamic_cast<SettlementLayer::ListItem *>(n) &&
               Player::textOf(platform::ui::seekByName(n, "name")) == name;
    });
}

} // namespace

TEST(SettlementLayerRules, TakeAllKeysAndThrowingAway) {
    data::Lang *lang = nullptr;
    struct Case {
        const char *name;
        int food; // rations in the pack (each takes one of 20)
        std::vector<std::pair<int, int>> drops;
        std::function<void()> play;
        int crystalPack, crystalSpoil, keyPack;
        int tip;   // text id expected as a tip (0: none of the two)
        bool open; // the screen is still open afterwards
    };
    const Case cases[] = {
        {"five of space 2 with 7 free: three packed, two left, no tip",
         13,
         {{CRYSTAL, 5}},
         [] { Player::tap("getallArea"); },
         3,
         2,
         0,
         0,
         true},
        {"space 2 with 1 free: nothing packed and the pack-full tip",
         19,
         {{CRYSTAL, 5}},
         [] { Player::tap("getallArea"); },
         0,
         5,
         0,
         data::text::PACK_FULL,
         true},
        {"a key that takes no room is packed whole even into a full pack",
         20,
         {{KEY, 3}},
         [] { Player::tap("getallArea"); },
         0,
         0,
         3,
         0,
         true},
        {"a key left behind keeps the screen open",
         10,
         {{KEY, 1}},
         [] { Player::tap("shutdownArea"); },
         0,
         1,
         0,
         data::text::KEEP_FREE_ITEMS,
         true},
        {"gold left behind does not, and closing forgets the spoils",
         10,
         {{GOLD, 50}},
         [] { Player::tap("shutdownArea"); },
         0,
         0,
         0,
         0,
         false},
        {"the last unit thrown away leaves the pack list for the spoils list",
         10,
         {{CRYSTAL, 1}},
         [] {
             Player::settle();
             Player::tapAt(Player::centreOf(rowIn("droplist", "外星晶核")));
             Player::stepFrames(2);
             Player::tapAt(Player::centreOf(rowIn("packagelist", "外星晶核")));
         },
         0,
         1,
         0,
         0,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GameSession game;
        ASSERT_TRUE(departFromManor(game, c.food, 1));
        lang = data::Lang::getInstance();
        data::Crusade *crusade = data::Crusade::getInstance();
        for (const auto &[iid, n] : c.drops)
            crusade->drop(iid, n);
        CrusadeMap::current()->getPopupManager()->showShelter();
        Player::stepFrames(2);
        c.play();
        Player::stepFrames(2);
        EXPECT_EQ(c.crystalPack, crusade->getPackageCurrent(CRYSTAL));
        EXPECT_EQ(c.keyPack, crusade->getPackageCurrent(KEY));
        if (c.open) {
            EXPECT_EQ(c.crystalSpoil, spoil(CRYSTAL) + spoil(KEY));
            ASSERT_NE(nullptr, Player::find("droplist"));
            // The lists show what the save holds.
            EXPECT_EQ(c.crystalPack > 0, rowIn("packagelist", "外星晶核") != nullptr);
            EXPECT_EQ(spoil(CRYSTAL) > 0, rowIn("droplist", "外星晶核") != nullptr);
        } else {
            EXPECT_EQ(nullptr, Player::find("droplist"));
            EXPECT_TRUE(crusade->getDrops().asList().empty());
        }
        if (c.tip) {
            EXPECT_TRUE(tipShown(lang->getWord(c.tip)));
        }
        if (!c.tip) {
            const std::vector<std::string> tips = shownTexts("tipText");
            EXPECT_EQ(tips.end(), std::find(tips.begin(), tips.end(), lang->getWord(data::text::PACK_FULL)));
        }
    }
}
