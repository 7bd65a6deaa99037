// What a fight would likely bring, from the fighters' figures alone: seeded fights played event by event by the
// battle's rulebook and its timing (the opening second, the cool-downs, the flights, the skills, the talents),
// on a generator of their own so the game's rolls stay untouched. The bot asks it which team to send and
// whether a fight is worth taking.
#pragma once

#include <cstdint>
#include <vector>

namespace fight_odds {

// One kind of hero in the team, `count` of it.
struct Hero {
    float life = 0;
    float power = 0;
    float speed = 0;
    float accuracy = 0;
    int skillType = 0; // battle_rules::STUN and the others; 0 for none
    float skillValue = 0;
    int count = 1;
};

// The talents' values the battle reads (0 when the player lacks them).
struct Buffs {
    float dodge = 0;         // the monster's hit chance down
    float aim = 0;           // the heroes' hit chance up
    bool startReady = false; // the heroes attack at once when the fight begins
    float teamLife = 0;
    float damage = 0; // added to every hero's hit
    float armour = 0; // taken off every hit on the team
};

struct Team {
    std::vector<Hero> heroes;
    Buffs buffs;
    int rations = 0; // eaten one at a time when the team is down to half its life
    float rationHeal = 0;
};

struct Foe {
    float blood = 0;
    float power = 0;
    float speed = 0;
    float accuracy = 0;
};

struct Outcome {
    double winChance = 0;
    double lifeLeft = 0; // the share of the team's life left on average, 0 counted for a fight lost
    double foeLeft = 0;  // the share of the monster's blood left on average (what tells hopeless teams apart)
    double seconds = 0;  // how long a fight takes on average
};

// The team's shared life at the start of a fight.
float teamLife(const Team &team);
// One fight rolled from `seed`: its outcome as a forecast of a single try (life left 0 when the team fell or the
// fight ran past ten minutes).
Outcome fightOnce(const Team &team, const Foe &foe, uint64_t seed);
// `tries` fights from seeds seed, seed + 1, ...
Outcome forecast(const Team &team, const Foe &foe, int tries = 200, uint64_t seed = 1);

// The strongest team of at most `seats` heroes from those at hand (each with the count the manor holds)
// against `foe`: seats filled one at a time by the hero that raises the win chance most, then the life left, then
// the harm done.
Team pickTeam(const std::vector<Hero> &atHand, const Buffs &buffs, const Foe &foe, int seats);

} // namespace fight_odds
