// A battle on a running scene: the shipped data with a few test heroes added (sure hits, a healer, a burner),
// the tutorial done, an expedition under way with the chosen heroes and rations, and the way to open a battle
// against a monster row as the map does.
#pragma once

#include "tests/Classes/shell/ShellFixture.h"

#include "platform/value/Variant.h"

#include <string>
#include <utility>
#include <vector>

class BattleLayer;

namespace testing_support {

// Test heroes: every one hits (accuracy 1), 100 life, speed 2 (a 5 s cool-down).
constexpr int SURE_HITTER = 190001; // power 10
constexpr int BURNER = 190002;      // power 5, lasting damage 15 over three ticks
constexpr int MEDIC = 190003;       // power -20: heals the team by 20 on each hit
constexpr int STUNNER = 190004;     // power 1, stuns for 1 s
constexpr int WEAKENER = 190005;    // power 1, weakens the monster's next hit by 5

class BattleScene {
  public:
    // Heroes as (rid, how many); `rations` loaded into the pack before departure.
    explicit BattleScene(const std::vector<std::pair<int, int>> &heroes, int rations = 5, bool autoBattle = true,
                         int stage = 110101);

    // A monster row: `blood` life, `power` per hit, a cool-down of `cd` seconds, hit chance `accuracy`.
    static platform::VariantMap monster(float blood, float power, float cd, float accuracy = 1.0f, int mid = 110101);

    // Opens the battle as the map does and steps one frame so it is on screen.
    BattleLayer *open(const platform::VariantMap &monster);
    BattleLayer *layer() const;

    ShellScene shell;
};

// Steps frames one at a time for `seconds`, counting how often the running scene changed.
int stepCountingSceneChanges(float seconds);

} // namespace testing_support
