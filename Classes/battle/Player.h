// The hero team in battle: one shared life pool over the heroes the expedition carries, each hero a Warrior
// with its own cool-down and skill.
#pragma once

#include "Classes/battle/CombatBase.h"

#include <functional>
#include <memory>
#include <vector>

class Warrior;

class Player : public CombatBase {
  public:
    static std::shared_ptr<Player> create();
    // Builds the team from the expedition's carriage.
    bool init() override;
    // Builds the team from these hero rows (each with `current`, `life`, `power`, `speed`, `accuracy`, `effect`).
    bool init(const platform::VariantList &rows);
    static std::shared_ptr<Player> createWithRows(const platform::VariantList &rows);

    void setEnemy(CombatBase *e);
    void attack() override;
    // Hero i, from 1; past the team's size nothing happens.
    void attack(int i);
    bool isCanAttack(int i) const;
    using CombatBase::isCanAttack;
    void attackCDAll();
    void attackCD(int i);
    using CombatBase::attackCD;

    void setWarriorsCDBeganFunc(CombatFunc f);
    void setAttackCDEnd(CombatFunc f) override;
    void setAttackEnd(CombatFunc f) override;
    void setMissFunc(std::function<void()> f);

    // Damage taken less the talent's reduction, never below 1.
    void hurt(float amount) override;
    // The team's fall also stops every hero's timers.
    void died() override;

    const std::vector<std::shared_ptr<Warrior>> &getWarriors() const { return warriors; }
    Warrior *getWarrior(int i) const;

  private:
    std::vector<std::shared_ptr<Warrior>> warriors;
};
