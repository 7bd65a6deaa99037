// The lasting-damage skill.
#include "Classes/battle/LastHurtSkill.h"

#include "Classes/battle/CombatBase.h"
#include "Classes/battle/Rules.h"

// Hands the skill's value to whichever enemy the owner has when the hit lands; LastHurt then
// splits it, 9 becoming three ticks of 3.
std::shared_ptr<LastHurtSkill> LastHurtSkill::create(CombatBase *owner, const platform::Variant &effect) {
    auto skill = std::make_shared<LastHurtSkill>();
    return skill->init(owner, effect) ? skill : nullptr;
}

void LastHurtSkill::skillEffect() {
    if (CombatBase *enemy = owner->getEnemy()) enemy->LastHurt(value, battle_rules::kBurnTicks);
}
