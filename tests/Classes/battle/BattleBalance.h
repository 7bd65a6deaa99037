// How often a party beats a monster of the shipped tables in the real battle: seeded battles played to their end
// on a running scene, auto battle, no rations eaten and no talents.
#pragma once

#include "platform/value/Variant.h"

#include <utility>
#include <vector>

namespace testing_support {

// Heroes as (rid, how many), as BattleScene takes them.
using Party = std::vector<std::pair<int, int>>;

class BattleScene;

// How one battle ended: won or not, the share of the team's life left, the seconds it took.
struct Played {
    bool won = false;
    float lifeLeft = 0;
    float seconds = 0;
};

// Plays the battle against the monster row `row` on `battle` to its end with seed `seed`.
Played playOut(BattleScene &battle, const platform::VariantMap &row, unsigned seed);

// Plays one battle of `party` against the shipped monster `mid` with seed `seed`; true when the party won.
bool partyBeats(const Party &party, int mid, unsigned seed);

// How many of the seeds first, first + 1, ... first + seeds - 1 the party wins.
int winsOver(const Party &party, int mid, int seeds, unsigned first = 1);

} // namespace testing_support
