// The skills one fighter carries: they all take effect together when the fighter's attack hits.
#pragma once

#include "platform/scene/Node.h"

#include <functional>
#include <memory>
#include <vector>

class CombatBase;
class Skill;

class SkillManager : public platform::Node {
  public:
    static std::shared_ptr<SkillManager> create(CombatBase *owner);
    bool init(CombatBase *owner);

    virtual void addNewSkill(const std::shared_ptr<Skill> &skill);
    void allSkillsUse();
    // Stores a callback on skill `index` (from 0); an index past the end is ignored.
    void setSkillEndCall(std::size_t index, std::function<void()> f);
    // Heard once for every skill that takes effect, before its effect (the battle's record of events).
    void setSkillUsedFunc(std::function<void(Skill *)> f) { skillUsed = std::move(f); }

    const std::vector<std::shared_ptr<Skill>> &getSkills() const { return skills; }
    CombatBase *getOwner() const { return owner; }

  private:
    std::vector<std::shared_ptr<Skill>> skills;
    CombatBase *owner = nullptr;
    std::function<void(Skill *)> skillUsed;
};
