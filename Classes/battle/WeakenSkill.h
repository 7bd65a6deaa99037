// The weakening: the owner's enemy's next attack does the skill's value less damage.
#pragma once

#include "Classes/battle/Skill.h"

#include <memory>

class WeakenSkill : public Skill {
  public:
    static std::shared_ptr<WeakenSkill> create(CombatBase *owner, const platform::Variant &effect);
    bool init(CombatBase *owner, const platform::Variant &effect) { return Skill::init(owner, effect); }
    void skillEffect() override;
    int getType() const override { return WEAKEN; }
};
