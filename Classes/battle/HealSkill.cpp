// The heal skill: it heals the team the hero belongs to.
#include "Classes/battle/HealSkill.h"

#include "Classes/battle/Player.h"
#include "Classes/battle/Warrior.h"

std::shared_ptr<HealSkill> HealSkill::create(CombatBase *owner, const platform::Variant &effect) {
    auto skill = std::make_shared<HealSkill>();
    return skill->init(owner, effect) ? skill : nullptr;
}

void HealSkill::skillEffect() {
    auto *warrior = dynamic_cast<Warrior *>(owner);
    if (Player *team = warrior ? warrior->getOwner() : nullptr) team->heal(value);
}
