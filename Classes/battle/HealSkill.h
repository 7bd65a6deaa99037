// The heal: the owner's hero team gets the skill's value of life back.
#pragma once

#include "Classes/battle/Skill.h"

#include <memory>

class HealSkill : public Skill {
  public:
    static std::shared_ptr<HealSkill> create(CombatBase *owner, const platform::Variant &effect);
    bool init(CombatBase *owner, const platform::Variant &effect) { return Skill::init(owner, effect); }
    void skillEffect() override;
    int getType() const override { return HEAL; }
};
