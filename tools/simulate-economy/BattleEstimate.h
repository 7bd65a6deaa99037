// A quick stand-in for the battle screen: one fight of the hero team against a monster, played by the battle's own
// rules (cool-downs of 10 / speed, hit rolls, the four hero skills, talent buffs, rations from the bread button),
// so the economy simulator can tell which stage a party can take.
#pragma once

#include "platform/base/Random.h"

#include <vector>

namespace sim {

struct Fighter {
    double life = 0;
    double power = 0;
    double speed = 1;
    double accuracy = 1;
    int skillType = 0; // 110101 stun, 110201 weaken, 110301 heal, 110401 lasting damage; 0 none
    double skillValue = 0;
};

struct Foe {
    double blood = 0;
    double power = 0;
    double speed = 1;
    double accuracy = 0;
};

// The talent buffs that the battle reads (0 when the player lacks them).
struct Buffs {
    double monsterMiss = 0; // 110101
    double heroAim = 0;     // 110201
    double teamLife = 0;    // 210101
    double heroDamage = 0;  // 210201
    double damageTaken = 0; // 210301
};

struct BattleOutcome {
    bool won = false;
    double lifeLeft = 0; // of the team's shared pool
    int rationsEaten = 0;
    double seconds = 0;
};

class BattleEstimate {
  public:
    // `rations` is what the pack holds for the bread button; each heals `rationHeal`.
    BattleEstimate(std::vector<Fighter> team, Buffs buffs, double rationHeal, int rations);

    // One fight rolled with `rng`. A fight still undecided after ten minutes counts as lost.
    BattleOutcome fight(const Foe &foe, platform::Random &rng) const;
    // The share of `tries` fights won, rolled with a generator of its own so the game's rolls stay untouched.
    double winRate(const Foe &foe, uint64_t seed, int tries) const;

    double teamLife() const;
    bool empty() const { return team.empty(); }

  private:
    std::vector<Fighter> team;
    Buffs buffs;
    double rationHeal;
    int rations;
};

} // namespace sim
