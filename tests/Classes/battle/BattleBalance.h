// How often a party beats a monster of the shipped tables in the real battle: seeded battles played to their end
// on a running scene, auto battle, no rations eaten and no talents.
#pragma once

#include <utility>
#include <vector>

namespace testing_support {

// Heroes as (rid, how many), as BattleScene takes them.
using Party = std::vector<std::pair<int, int>>;

// Plays one battle of `party` against the shipped monster `mid` with seed `seed`; true when the party won.
bool partyBeats(const Party &party, int mid, unsigned seed);

// How many of the seeds first, first + 1, ... first + seeds - 1 the party wins.
int winsOver(const Party &party, int mid, int seeds, unsigned first = 1);

} // namespace testing_support
