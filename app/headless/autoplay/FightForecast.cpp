// Seeded fights stepped from one event to the next: a cool-down running out, an attack landing, a tick of
// lasting damage, a stun wearing off.
#include "FightForecast.h"

#include "Classes/battle/Rules.h"
#include "platform/base/Random.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace fight_odds {

namespace {

namespace rules = battle_rules;

// A fight still undecided after ten minutes counts as lost.
constexpr double kGiveUp = 600;
// The frames the battle spends between a cool-down's end and the flight's start, and on the landing.
constexpr double kLag = 2.0 / 60;
constexpr double kNever = std::numeric_limits<double>::max();
// What is left of a clock after stepping to its end, in rounding.
constexpr double kDue = 1e-9;

// Where a fighter is in its round: cooling down or its attack flying, and how long that still takes.
struct Clock {
    double left = 0;
    bool flying = false;
};

class Fight {
  public:
    Fight(const Team &team, const Foe &foe, uint64_t seed) : team(team), foe(foe), rng(seed) {
        maxLife = life = teamLife(team);
        blood = foe.blood;
        rations = team.rations;
        for (const Hero &h : team.heroes)
            for (int i = 0; i < h.count; ++i)
                heroes.push_back(&h);
        // The heroes start cooling down with the monster, or fly at once with the talent that readies them.
        for (const Hero *h : heroes)
            clocks.push_back(team.buffs.startReady ? Clock{rules::kFlight + kLag, true}
                                                   : Clock{rules::coolDown(h->speed), false});
        monster = {rules::coolDown(foe.speed), false};
        now = rules::kOpening;
    }

    // The team's life left when the fight ends.
    float play() {
        if (heroes.empty()) return 0;
        while (life > 0 && blood > 0) {
            const double next = nextEvent();
            if (next >= kGiveUp) return 0;
            advance(next - now);
            now = next;
            step();
        }
        return life > 0 ? static_cast<float>(life) : 0;
    }

    double seconds() const { return now; }
    double foeLeft() const { return foe.blood > 0 ? blood / foe.blood : 0; }

  private:
    bool monsterHeld() const { return stunned && !monster.flying; }

    double nextEvent() const {
        double next = monsterHeld() ? kNever : now + monster.left;
        for (const Clock &c : clocks)
            next = std::min(next, now + c.left);
        for (const auto &b : burns)
            next = std::min(next, b.first);
        for (const double end : stunEnds)
            next = std::min(next, end);
        return next;
    }

    void advance(double dt) {
        for (Clock &c : clocks)
            c.left -= dt;
        if (!monsterHeld()) monster.left -= dt;
    }

    // Everything due now, in the battle's order of kinds: ticks, stuns ending, the monster, the heroes.
    void step() {
        for (std::size_t i = 0; i < burns.size() && blood > 0;)
            if (burns[i].first <= now) {
                hurtMonster(burns[i].second);
                burns.erase(burns.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        const auto woken = std::remove_if(stunEnds.begin(), stunEnds.end(), [this](double end) { return end <= now; });
        if (woken != stunEnds.end()) {
            stunEnds.erase(woken, stunEnds.end());
            stunned = false;
        }
        if (!monsterHeld() && monster.left <= kDue && blood > 0) {
            if (monster.flying) monsterLands();
            monster = monster.flying ? Clock{rules::coolDown(foe.speed), false} : Clock{rules::kFlight + kLag, true};
        }
        for (std::size_t i = 0; i < heroes.size() && life > 0 && blood > 0; ++i) {
            Clock &c = clocks[i];
            if (c.left > kDue) continue;
            if (c.flying) heroLands(*heroes[i]);
            c = c.flying ? Clock{rules::coolDown(heroes[i]->speed), false} : Clock{rules::kFlight + kLag, true};
        }
    }

    void monsterLands() {
        if (life <= 0) return;
        const float w = weakened ? weaken : 0;
        weakened = false;
        if (!rules::monsterHits(rng.uniform01(), rules::monsterHitChance(foe.accuracy, team.buffs.dodge))) return;
        life = std::max(0.0, life - rules::damageTaken(rules::monsterDamage(foe.power, w), team.buffs.armour));
        if (life > 0 && life < maxLife / 2 && rations > 0) {
            --rations;
            heal(team.rationHeal);
        }
    }

    void heroLands(const Hero &h) {
        if (!rules::heroHits(rng.uniform01(), rules::heroHitChance(h.accuracy, team.buffs.aim))) return;
        switch (h.skillType) {
        case rules::STUN:
            stunned = true;
            stunEnds.push_back(now + h.skillValue);
            break;
        case rules::WEAKEN:
            weakened = true;
            weaken = h.skillValue;
            break;
        case rules::HEAL:
            heal(h.skillValue);
            break;
        case rules::LAST_HURT: {
            const float each = h.skillValue / static_cast<float>(rules::kBurnTicks);
            hurtMonster(each);
            for (int i = 1; i < rules::kBurnTicks; ++i)
                burns.emplace_back(now + i * rules::kBurnTickSeconds, each);
            break;
        }
        default:
            break;
        }
        if (rules::heroHeals(h.power))
            heal(-h.power);
        else
            hurtMonster(rules::heroDamage(h.power, h.skillType, team.buffs.damage));
    }

    void hurtMonster(float amount) {
        if (blood > 0) blood = std::max(0.0, blood - amount);
    }
    void heal(float amount) { life = std::min(maxLife, life + amount); }

    const Team &team;
    const Foe &foe;
    platform::Random rng;
    double now = 0;
    double maxLife = 0, life = 0, blood = 0;
    int rations = 0;
    bool weakened = false;
    float weaken = 0;
    bool stunned = false;
    std::vector<double> stunEnds;
    std::vector<std::pair<double, float>> burns;
    std::vector<const Hero *> heroes;
    std::vector<Clock> clocks;
    Clock monster;
};

bool better(const Outcome &a, const Outcome &b) {
    if (a.winChance != b.winChance) return a.winChance > b.winChance;
    if (a.lifeLeft != b.lifeLeft) return a.lifeLeft > b.lifeLeft;
    return a.foeLeft < b.foeLeft;
}

} // namespace

float teamLife(const Team &team) {
    float life = 0;
    for (const Hero &h : team.heroes)
        life += h.life * static_cast<float>(h.count);
    return life + team.buffs.teamLife;
}

Outcome fightOnce(const Team &team, const Foe &foe, uint64_t seed) {
    Fight fight(team, foe, seed);
    const float left = fight.play();
    const float whole = teamLife(team);
    Outcome out;
    out.winChance = left > 0;
    out.lifeLeft = whole > 0 ? left / whole : 0;
    out.foeLeft = fight.foeLeft();
    out.seconds = fight.seconds();
    return out;
}

Outcome forecast(const Team &team, const Foe &foe, int tries, uint64_t seed) {
    Outcome out;
    if (tries <= 0 || teamLife(team) <= 0) return out;
    for (int i = 0; i < tries; ++i) {
        const Outcome one = fightOnce(team, foe, seed + static_cast<uint64_t>(i));
        out.winChance += one.winChance;
        out.lifeLeft += one.lifeLeft;
        out.foeLeft += one.foeLeft;
        out.seconds += one.seconds;
    }
    out.winChance /= tries;
    out.lifeLeft /= tries;
    out.foeLeft /= tries;
    out.seconds /= tries;
    return out;
}

Team pickTeam(const std::vector<Hero> &atHand, const Buffs &buffs, const Foe &foe, int seats) {
    Team team;
    team.buffs = buffs;
    std::vector<int> left;
    for (const Hero &h : atHand)
        left.push_back(h.count);
    for (int seat = 0; seat < seats; ++seat) {
        int best = -1;
        Outcome bestOutcome;
        for (std::size_t i = 0; i < atHand.size(); ++i) {
            if (left[i] <= 0) continue;
            Team trial = team;
            Hero one = atHand[i];
            one.count = 1;
            trial.heroes.push_back(one);
            const Outcome o = forecast(trial, foe, 100);
            if (best < 0 || better(o, bestOutcome)) best = static_cast<int>(i), bestOutcome = o;
        }
        if (best < 0) break;
        --left[static_cast<std::size_t>(best)];
        Hero one = atHand[static_cast<std::size_t>(best)];
        one.count = 1;
        team.heroes.push_back(one);
    }
    return team;
}

} // namespace fight_odds
