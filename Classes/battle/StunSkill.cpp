// The stun skill.
#include "Classes/battle/StunSkill.h"

#include "Classes/battle/CombatBase.h"

// Makes the stun skill, failing on a null owner, which lets skillEffect() use the owner unchecked;
// without an enemy nothing happens.
std::shared_ptr<StunSkill> StunSkill::create(CombatBase *owner, const platform::Variant &effect) {
    auto skill = std::make_shared<StunSkill>();
    return skill->init(owner, effect) ? skill : nullptr;
}

void StunSkill::skillEffect() {
    if (CombatBase *enemy = owner->getEnemy()) enemy->stun(value);
}
