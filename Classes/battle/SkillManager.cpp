// The skill list of a fighter.
#include "Classes/battle/SkillManager.h"

#include "Classes/battle/Skill.h"

std::shared_ptr<SkillManager> SkillManager::create(CombatBase *owner) {
    auto manager = std::make_shared<SkillManager>();
    manager->init(owner);
    return manager;
}

bool SkillManager::init(CombatBase *o) {
    owner = o;
    return true;
}

void SkillManager::addNewSkill(const std::shared_ptr<Skill> &skill) {
    if (!skill) return;
    skills.push_back(skill);
    addChild(skill);
}

void SkillManager::allSkillsUse() {
    // A copy: an effect may end the battle, and nothing must change the list under the loop.
    const auto list = skills;
    for (const auto &skill : list) {
        if (skillUsed) skillUsed(skill.get());
        skill->skillEffect();
    }
}

void SkillManager::setSkillEndCall(std::size_t index, std::function<void()> f) {
    if (index < skills.size()) skills[index]->setEndCall(std::move(f));
}
