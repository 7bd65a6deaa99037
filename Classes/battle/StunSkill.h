// The stun: the owner's enemy stands still for the skill's seconds (its cool-down frozen).
#pragma once

#include "Classes/battle/Skill.h"

#include <memory>

class StunSkill : public Skill {
  public:
    static std::shared_ptr<StunSkill> create(CombatBase *owner, const platform::Variant &effect);
    bool init(CombatBase *owner, const platform::Variant &effect) { return Skill::init(owner, effect); }
    void skillEffect() override;
    int getType() const override { return STUN; }
};
