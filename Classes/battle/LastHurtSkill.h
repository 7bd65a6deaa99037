// The lasting damage: the owner's enemy loses the skill's value over three hits one second apart.
#pragma once

#include "Classes/battle/Skill.h"

#include <memory>

class LastHurtSkill : public Skill {
  public:
    static std::shared_ptr<LastHurtSkill> create(CombatBase *owner, const platform::Variant &effect);
    bool init(CombatBase *owner, const platform::Variant &effect) { return Skill::init(owner, effect); }
    void skillEffect() override;
    int getType() const override { return LAST_HURT; }
};
