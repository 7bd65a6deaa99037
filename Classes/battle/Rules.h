// The battle's rulebook: how long a fighter cools down, whether a roll hits, what a hit takes off and what each
// hero skill does, as pure functions of the fighters' figures. The battle plays by it and every reckoning of a
// fight made before one (the bot's fight odds) reads it, so the two cannot drift apart.
#pragma once

#include <cmath>

namespace battle_rules {

// The skill types of the hero table's `effect`.
constexpr int STUN = 110101;
constexpr int WEAKEN = 110201;
constexpr int HEAL = 110301;
constexpr int LAST_HURT = 110401;

// Seconds between the battle screen opening and the first cool-downs.
constexpr float kOpening = 1.0f;
// Seconds an attack flies before it lands; the attacker's next cool-down starts when it has landed.
constexpr float kFlight = 0.5f;
// Lasting damage lands in equal ticks a second apart, the first at once.
constexpr int kBurnTicks = 3;
constexpr float kBurnTickSeconds = 1.0f;

// A fighter without speed still attacks, every ten seconds.
inline float coolDown(float speed) { return speed > 0 ? 10.0f / speed : 10.0f; }

// A hero's hit chance; each point of the aiming talent adds 5 % of the hero's accuracy.
inline float heroHitChance(float accuracy, float aimBuff) {
    return static_cast<float>(accuracy * (1.0 + 0.05 * static_cast<double>(aimBuff)));
}
// A hero hits on a roll up to its chance, the monster only below its chance.
inline bool heroHits(float roll, float chance) { return roll <= chance; }

// The monster's hit chance; each point of the dodging talent takes 5 % off the monster's accuracy.
inline double monsterHitChance(float accuracy, float dodgeBuff) {
    return static_cast<double>(accuracy) * (1.0 - 0.05 * static_cast<double>(dodgeBuff));
}
inline bool monsterHits(float roll, double chance) { return roll < chance; }

// A hero of negative power heals its team on a hit instead of harming the monster.
inline bool heroHeals(float power) { return power < 0; }
// What a hero's hit takes off the monster: the whole points of its power (a healer pays one for its skill)
// and the damage talent's bonus.
inline float heroDamage(float power, int skillType, float damageBuff) {
    return std::trunc(skillType == HEAL ? power - 1 : power) + damageBuff;
}

// The monster's hit, less the weakening a hero's skill put on it (the weakening goes with that one attack,
// hit or miss).
inline float monsterDamage(float power, float weaken) { return power - weaken; }
// What the team loses of a hit: less the armour talent's reduction, never below 1.
inline float damageTaken(float amount, float reduction) {
    const float taken = amount - reduction;
    return taken < 1 ? 1 : taken;
}

// A stun holds the fighter's cool-down (one begun while it holds waits too), not an attack already flying; the
// end of any stun on it wakes it, so stuns do not add up and a short one can cut a long one short.

} // namespace battle_rules
