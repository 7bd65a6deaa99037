// One hero of the hero team in battle: its own speed, accuracy, power and skill; the team's life is shared.
#pragma once

#include "Classes/battle/CombatBase.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>

class Player;

class Warrior : public CombatBase {
  public:
    static std::shared_ptr<Warrior> create(const platform::Variant &row);
    bool init(const platform::Variant &row);

    // The hit roll against the monster; skills take effect first. A hero whose team has fallen does nothing.
    void attack() override;
    bool isCanAttack() const override;

    void setMissFunc(std::function<void()> f) { missFunc = std::move(f); }
    int getIndex() const { return index; }
    void setIndex(int i) { index = i; }
    int getSkillType() const { return skillType; }
    Player *getOwner() const { return owner; }
    void setOwner(Player *p) { owner = p; }

  private:
    using CombatBase::init;
    int index = 0;
    int skillType = 0;
    std::function<void()> missFunc;
    Player *owner = nullptr;
};
