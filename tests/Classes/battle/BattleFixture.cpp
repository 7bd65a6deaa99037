// Set-up of the battle tests.
#include "tests/Classes/battle/BattleFixture.h"

#include "Classes/battle/BattleLayer.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Role.h"
#include "Classes/data/User.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

constexpr int kLargestCarriage = 110502;

// The constructor appends its test rows straight after this text, so the last shipped row must end
// in a newline or the first test hero would be glued onto it.
std::string shippedRoles() {
    std::ifstream in(shippedSqlDir() + "/role.csv");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    if (!s.empty() && s.back() != '\n') s += '\n';
    return s;
}

} // namespace

BattleScene::BattleScene(const std::vector<std::pair<int, int>> &heroes, int rations, bool autoBattle, int stage) {
    // Each test hero's English name, skill and summary follow its Chinese row, as in the shipped file.
    const std::string summary = ",A test hero who never misses\n";
    // The test heroes are written ahead of the addRole calls, which may be given their ids.
    shell.save.writeCsv(
        "role",
        shippedRoles() + "190001,测试射手,1,100,10,2,1,无,必中的测试英雄,0,r110101.png,Test Gunner,None" + summary +
            "190002,测试爆破手,1,100,5,2,1,灼烧,必中的测试英雄,110401,r110401.png,Test Demolisher,Burn" + summary +
            "190003,测试医疗兵,1,100,-20,2,1,治疗,必中的测试英雄,0,r110301.png,Test Medic,Heal" + summary +
            "190004,测试突击兵,1,100,1,2,1,重击,必中的测试英雄,110104,r110102.png,Test Trooper,Bash" + summary +
            "190005,测试游骑兵,1,100,1,2,1,削弱,必中的测试英雄,110201,r110202.png,Test Ranger,Weaken" + summary);
    data::User::getInstance()->setGuide(true);
    data::User::getInstance()->setAutoBattle(autoBattle);
    data::Crusade *crusade = data::Crusade::getInstance();
    data::Item::getInstance()->userItemPlus(kLargestCarriage, 1); // room for six heroes
    // Each hero is added to the user one by one, then the whole count is loaded in a single
    // carriageIn, where 0 means success. A failed expectation is recorded but does not stop the
    // set-up.
    for (const auto &[rid, count] : heroes) {
        for (int i = 0; i < count; ++i)
            data::Role::getInstance()->addRole(rid);
        EXPECT_EQ(0, crusade->carriageIn(rid, count));
    }
    // The user gets five more than the pack takes. With `rations` at 0 the loading is skipped, so
    // the battle starts with an empty pack although five are owned.
    data::Item::getInstance()->userItemPlus(data::Crusade::FOOD_IID, rations + 5);
    if (rations > 0) {
        EXPECT_EQ(0, crusade->packageIn(data::Crusade::FOOD_IID, rations));
    }
    // Departure comes last, once heroes and rations are loaded; here success is 1, not 0.
    EXPECT_EQ(1, crusade->depart(stage));
}

// Speed is the inverse of the cool-down: `cd` 2 gives speed 5 and `cd` 100 gives 0.1, so `cd` must
// not be 0.
platform::VariantMap BattleScene::monster(float blood, float power, float cd, float accuracy, int mid) {
    return {{"mid", platform::Variant(mid)},           {"blood", platform::Variant(blood)},
            {"power", platform::Variant(power)},       {"speed", platform::Variant(10.0f / cd)},
            {"accuracy", platform::Variant(accuracy)}, {"img", platform::Variant("m110101.png")},
            {"name", platform::Variant("荒芜游荡者")}, {"summary", platform::Variant("出没于荒芜星野的游荡者。")}};
}

BattleLayer *BattleScene::open(const platform::VariantMap &row) {
    BattleLayer::gotoBattleScene(row, false);
    platform::testing::Player::stepFrames(1);
    return layer();
}

// Null when no scene runs, or when its child of that name is missing or of another type. The
// pointer carries no ownership, so a caller that steps past the battle's end has to hold the layer
// itself.
BattleLayer *BattleScene::layer() const {
    platform::Scene *scene = platform::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<BattleLayer *>(scene->getChildByName("BattleLayer")) : nullptr;
}

int stepCountingSceneChanges(float seconds) {
    platform::Director *director = platform::Director::getInstance();
    int changes = 0;
    // Adding 0.5 rounds to the nearest frame; plain truncation would lose one whenever the
    // quotient falls just under a whole number.
    const int frames = static_cast<int>(seconds / platform::testing::Player::kFrame + 0.5f);
    platform::Scene *last = director->getRunningScene();
    for (int i = 0; i < frames; ++i) {
        platform::testing::Player::stepFrames(1);
        // Scenes are compared by address once a frame, so two changes within one frame count as
        // one. `last` is never dereferenced and may outlive its scene.
        if (director->getRunningScene() != last) {
            ++changes;
            last = director->getRunningScene();
        }
    }
    return changes;
}

} // namespace testing_support
