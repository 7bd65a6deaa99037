// A hero's skill: what happens besides the damage each time the hero's attack hits. The hero that carries it
// is its owner; the skill types are the four classes below it.
#pragma once

#include "Classes/battle/Rules.h"
#include "platform/scene/Node.h"
#include "platform/value/Variant.h"

#include <functional>

class CombatBase;

class Skill : public platform::Node {
  public:
    // The skill types of the hero table's `effect`.
    static constexpr int STUN = battle_rules::STUN;
    static constexpr int WEAKEN = battle_rules::WEAKEN;
    static constexpr int HEAL = battle_rules::HEAL;
    static constexpr int LAST_HURT = battle_rules::LAST_HURT;

    virtual bool init(CombatBase *owner);
    virtual void skillEffect() = 0;
    // The skill type this class stands for.
    virtual int getType() const = 0;

    float getValue() const { return value; }
    CombatBase *getOwner() const { return owner; }
    void setEndCall(std::function<void()> f) { endCall = std::move(f); }

  protected:
    bool init(CombatBase *owner, const platform::Variant &effect);

    float value = 0;
    CombatBase *owner = nullptr;
    std::function<void()> endCall;
};
