// One battle between the hero team and a monster, stepped event by event.
#include "BattleEstimate.h"

#include <algorithm>
#include <limits>

namespace sim {

namespace {
constexpr double GIVE_UP_AFTER = 600.0;
// The battle opens a second after the screen shows; every attack flies 0.5 s before it lands, and the next
// cool-down starts when it has landed. Frame by frame the battle adds about three frames to each attack.
constexpr double OPENING = 1.0;
constexpr double FLIGHT = 0.5 + 3.0 / 64.0;
// The player taps the bread button when the team falls below this share of its life.
constexpr double EAT_BELOW = 0.35;
constexpr int STUN = 110101, WEAKEN = 110201, HEAL = 110301, LASTING = 110401;
} // namespace

BattleEstimate::BattleEstimate(std::vector<Fighter> team, Buffs buffs, double rationHeal, int rations)
    : team(std::move(team)), buffs(buffs), rationHeal(rationHeal), rations(rations) {}

double BattleEstimate::teamLife() const {
    double life = buffs.teamLife;
    for (const Fighter &f : team)
        life += f.life;
    return life;
}

BattleOutcome BattleEstimate::fight(const Foe &foe, platform::Random &rng) const {
    BattleOutcome out;
    if (team.empty()) return out;
    const double maxLife = teamLife();
    double life = maxLife;
    double blood = foe.blood;
    int pantry = rations;
    std::vector<double> heroNext(team.size());
    for (std::size_t i = 0; i < team.size(); ++i)
        heroNext[i] = OPENING + 10.0 / std::max(0.1, team[i].speed) + FLIGHT;
    const double monsterCD = 10.0 / std::max(0.1, foe.speed) + FLIGHT;
    double monsterNext = OPENING + monsterCD;
    double weaken = 0;
    // Stuns do not add up: the first stun's timer ends the pause, so a stun landing on a stunned monster is lost.
    double stunnedUntil = 0;
    // Lasting damage still to land: (time, amount).
    std::vector<std::pair<double, double>> burns;

    double now = 0;
    while (now < GIVE_UP_AFTER) {
        std::size_t hero = 0;
        for (std::size_t i = 1; i < team.size(); ++i)
            if (heroNext[i] < heroNext[hero]) hero = i;
        double burnAt = std::numeric_limits<double>::max();
        std::size_t burn = 0;
        for (std::size_t i = 0; i < burns.size(); ++i)
            if (burns[i].first < burnAt) burnAt = burns[i].first, burn = i;
        now = std::min({heroNext[hero], monsterNext, burnAt});
        if (now == burnAt) {
            blood -= burns[burn].second;
            burns.erase(burns.begin() + static_cast<long>(burn));
        } else if (now == monsterNext) {
            const double chance = foe.accuracy * (1.0 - 0.05 * buffs.monsterMiss);
            if (rng.uniform01() < chance) life -= std::max(1.0, foe.power - weaken - buffs.damageTaken);
            weaken = 0;
            monsterNext = now + monsterCD;
            if (life > 0 && life < maxLife * EAT_BELOW && pantry > 0) {
                life = std::min(maxLife, life + rationHeal);
                --pantry;
                ++out.rationsEaten;
            }
        } else {
            const Fighter &f = team[hero];
            heroNext[hero] = now + 10.0 / std::max(0.1, f.speed) + FLIGHT;
            if (rng.uniform01() <= f.accuracy * (1.0 + 0.05 * buffs.heroAim)) {
                switch (f.skillType) {
                case STUN:
                    monsterNext += f.skillValue;
                    break;
                case WEAKEN:
                    weaken = f.skillValue;
                    break;
                case HEAL:
                    life = std::min(maxLife, life + f.skillValue);
                    break;
                case LASTING:
                    for (int tick = 0; tick < 3; ++tick)
                        burns.emplace_back(now + tick, f.skillValue / 3.0);
                    break;
                default:
                    break;
                }
                const double base = f.skillType == HEAL ? f.power - 1 : f.power;
                blood -= static_cast<int>(base) + buffs.heroDamage;
            }
        }
        if (blood <= 0 || life <= 0) break;
    }
    out.won = blood <= 0 && life > 0;
    out.lifeLeft = std::max(0.0, life);
    out.seconds = now;
    return out;
}

double BattleEstimate::winRate(const Foe &foe, uint64_t seed, int tries) const {
    if (tries <= 0 || team.empty()) return 0;
    platform::Random rng(seed);
    int won = 0;
    for (int i = 0; i < tries; ++i)
        won += fight(foe, rng).won;
    return static_cast<double>(won) / tries;
}

} // namespace sim
