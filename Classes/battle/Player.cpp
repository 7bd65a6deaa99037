// The hero team: its shared life and the heroes in team order.
#include "Classes/battle/Player.h"

#include "Classes/battle/Rules.h"
#include "Classes/battle/TalentBuff.h"
#include "Classes/battle/Warrior.h"
#include "Classes/data/Crusade.h"

// Builds one Warrior per carried hero and pools their life in the team's own data, so damage and
// healing act on the team while attacks and cool-downs belong to the heroes. The callback setters
// here pass the function on to the heroes, so it receives the hero concerned, not the team. They
// reach just the heroes present at the call, so the team must be built first.
std::shared_ptr<Player> Player::create() {
    auto team = std::make_shared<Player>();
    return team->init() ? team : nullptr;
}

std::shared_ptr<Player> Player::createWithRows(const platform::VariantList &rows) {
    auto team = std::make_shared<Player>();
    return team->init(rows) ? team : nullptr;
}

bool Player::init() { return init(data::Crusade::getInstance()->getCarriage().asList()); }

bool Player::init(const platform::VariantList &rows) {
    if (!CombatBase::init()) return false;
    data.minLife = 0;
    for (const platform::Variant &row : rows) {
        const int current = row.get("current").asInt();
        if (current <= 0) continue;
        // `current` is the number of heroes in the row: life 100 with current 3 adds 300 to the
        // pool and makes three warriors.
        data.maxLife += row.get("life").asFloat() * static_cast<float>(current);
        data.currentLife = data.maxLife;
        for (int i = 0; i < current; ++i) {
            auto warrior = Warrior::create(row);
            if (!warrior) continue;
            warrior->setOwner(this);
            addChild(warrior);
            warriors.push_back(warrior);
            // Taken after the push, so indexes start at 1 and match getWarrior.
            warrior->setIndex(static_cast<int>(warriors.size()));
        }
    }
    // Added once for the whole team, not per hero, and the team starts with the raised maximum
    // full.
    if (battle_buff::has(battle_buff::TEAM_LIFE_UP)) {
        data.maxLife += battle_buff::value(battle_buff::TEAM_LIFE_UP);
        data.currentLife = data.maxLife;
    }
    return true;
}

Warrior *Player::getWarrior(int i) const {
    if (i < 1 || i > static_cast<int>(warriors.size())) return nullptr;
    return warriors[static_cast<std::size_t>(i - 1)].get();
}

void Player::setEnemy(CombatBase *e) {
    CombatBase::setEnemy(e);
    // Each hero aims through its own enemy pointer, so the team's alone would leave them without a
    // target.
    for (const auto &w : warriors)
        w->setEnemy(e);
}

void Player::attack() {
    for (const auto &w : warriors)
        w->attack();
}

void Player::attack(int i) {
    if (Warrior *w = getWarrior(i)) w->attack();
}

bool Player::isCanAttack(int i) const {
    const Warrior *w = getWarrior(i);
    return w && w->isCanAttack();
}

void Player::attackCDAll() {
    for (const auto &w : warriors)
        w->attackCD();
}

void Player::attackCD(int i) {
    if (Warrior *w = getWarrior(i)) w->attackCD();
}

void Player::setWarriorsCDBeganFunc(CombatFunc f) {
    for (const auto &w : warriors)
        w->setAttackCDBegan(f);
}

void Player::setAttackCDEnd(CombatFunc f) {
    for (const auto &w : warriors)
        w->setAttackCDEnd(f);
}

void Player::setAttackEnd(CombatFunc f) {
    for (const auto &w : warriors)
        w->setAttackEnd(f);
}

void Player::setMissFunc(std::function<void()> f) {
    for (const auto &w : warriors)
        w->setMissFunc(f);
}

void Player::hurt(float amount) {
    // The reduction applies to each call, so every tick of lasting damage is reduced separately,
    // and hurtFunc hears the reduced figure. With a reduction of 3, 10 costs 7 and 2 costs 1.
    CombatBase::hurt(battle_rules::damageTaken(amount, battle_buff::value(battle_buff::DAMAGE_TAKEN_DOWN)));
}

void Player::died() {
    if (dead) return;
    // Heroes fall before the team, so the team's diedFunc runs when their timers have stopped.
    for (const auto &w : warriors)
        w->died();
    CombatBase::died();
}
