// What every fighter of a battle shares, the monster and the hero team alike: its fighting values, the attack
// cool-down, stuns, lasting damage, the weakened next attack and the callbacks through which the battle
// controller hears of everything that happens to it. A fighter draws nothing; the battle screen shows it all.
#pragma once

#include "platform/scene/Node.h"

#include <functional>
#include <memory>

class SkillManager;

// The fighting values of one fighter, in this order.
struct st_BaseData {
    float power = 0;       // damage of one hit (negative on a hero: it heals its team)
    float minLife = 0;     // always 0
    float maxLife = 0;     // most life it can have
    float currentLife = 0; // life left
    float cd = 0;          // seconds between attacks (battle_rules::coolDown)
    float speed = 0;       // attack speed
    float accuracy = 0;    // hit chance (0.5 is one hit in two)
};

class CombatBase : public platform::Node {
  public:
    using CombatFunc = std::function<void(CombatBase *)>;
    using AmountFunc = std::function<void(CombatBase *, float)>;

    ~CombatBase() override;

    virtual bool init();
    virtual st_BaseData getBaseData() const { return data; }
    virtual void setAttackCDEnd(CombatFunc f) { attackCDEndFunc = std::move(f); }
    virtual void setAttackCDBegan(CombatFunc f) { attackCDBeganFunc = std::move(f); }
    virtual void setAttackEnd(CombatFunc f) { attackEndFunc = std::move(f); }
    virtual void setHurtFun(AmountFunc f) { hurtFunc = std::move(f); }
    virtual void setHealFun(AmountFunc f) { healFunc = std::move(f); }
    virtual void setStunFunc(AmountFunc f) { stunFunc = std::move(f); }
    virtual void setDiedFunc(CombatFunc f) { diedFunc = std::move(f); }
    virtual void attack() {}
    virtual void stun(float seconds);
    virtual void died();
    // A fighter that has died takes no more damage.
    virtual void hurt(float amount);
    // Lasting damage: `total` spread over `ticks` hits one second apart, the first at once.
    virtual void LastHurt(float total, float ticks);
    virtual void setAttackPause(bool pause) { attackPaused = pause; }
    virtual bool getAttackPause() const { return attackPaused; }
    // An enemy still standing, and this fighter alive and not cooling down.
    virtual bool isCanAttack() const;
    virtual void stunEnd();

    void attackCD();
    void attackCDEnd();
    // A fighter that has died is healed no more.
    void heal(float amount);
    void nextAttackWeaken(float amount);

    void setEnemy(CombatBase *e) { enemy = e; }
    CombatBase *getEnemy() const { return enemy; }
    bool isDead() const { return dead; }
    bool isStunned() const { return stunned; }
    bool isCoolingDown() const { return coolingDown; }
    bool isReady() const { return ready; }
    bool isWeakened() const { return weakenNextAttack; }
    SkillManager *getSkillManager() const { return skillManager.get(); }
    platform::Node *getCDNode() const { return cdNode.get(); }

    void onEnter() override;
    void update(float dt) override;

  protected:
    // Takes the weakening of the next attack, if any, and clears it.
    float takeWeaken();
    // The enemy is there and still has life above its minimum.
    bool enemyAlive() const;

    st_BaseData data;
    bool stunned = false;
    bool coolingDown = false;
    bool ready = false;
    bool weakenNextAttack = false;
    bool attackPaused = false;
    bool dead = false;
    float weaken = 0;
    CombatBase *enemy = nullptr;

    std::shared_ptr<SkillManager> skillManager;
    platform::NodePtr cdNode;
    platform::NodePtr lastHurtNode;
    platform::NodePtr spareNode;

    CombatFunc attackCDEndFunc;
    CombatFunc attackCDBeganFunc;
    CombatFunc attackEndFunc;
    AmountFunc hurtFunc;
    AmountFunc healFunc;
    AmountFunc stunFunc;
    CombatFunc diedFunc;
};

// A roll of the shared seeded generator: a uniform value in [0, 1) with 31 bits, as every hit roll uses.
float battleRoll();
