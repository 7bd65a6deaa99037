// The weakening skill.
#include "Classes/battle/WeakenSkill.h"

#include "Classes/battle/CombatBase.h"

// Makes the weakening skill, failing on a null owner; the enemy is looked up at each hit, and
// without one nothing happens.
std::shared_ptr<WeakenSkill> WeakenSkill::create(CombatBase *owner, const platform::Variant &effect) {
    auto skill = std::make_shared<WeakenSkill>();
    return skill->init(owner, effect) ? skill : nullptr;
}

void WeakenSkill::skillEffect() {
    if (CombatBase *enemy = owner->getEnemy()) enemy->nextAttackWeaken(value);
}
