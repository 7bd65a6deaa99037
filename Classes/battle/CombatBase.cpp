// The shared part of every fighter: cool-down, stun, lasting damage, life and death.
#include "Classes/battle/CombatBase.h"

#include "Classes/battle/Rules.h"
#include "Classes/battle/SkillManager.h"
#include "platform/base/Random.h"
#include "platform/scene/Actions.h"

#include <algorithm>

// Keeps a fighter's timers and life. attackCD runs a delay on cdNode whose end marks the fighter
// ready, and the next update turns that mark into one call of attackCDEndFunc, held back while
// attacks are paused. Damage, at once or in ticks, goes through hurt, which calls died when life
// reaches its minimum. From then on the dead flag makes hurt, heal, stun and attackCD do nothing.
// init must come first, since it creates the nodes these timers run on.
float battleRoll() { return static_cast<float>(platform::Random::shared().roll48()) * (1.0f / 2147483648.0f); }

CombatBase::~CombatBase() = default;

bool CombatBase::init() {
    skillManager = SkillManager::create(this);
    cdNode = platform::Node::create();
    lastHurtNode = platform::Node::create();
    spareNode = platform::Node::create();
    addChild(skillManager);
    addChild(cdNode);
    addChild(lastHurtNode);
    addChild(spareNode);
    attackPaused = false;
    return true;
}

void CombatBase::onEnter() {
    platform::Node::onEnter();
    scheduleUpdate();
}

void CombatBase::update(float) {
    if (!ready || dead || !attackCDEndFunc || attackPaused) return;
    // Cleared before the callback, so one finished cool-down is reported once; while paused the
    // mark stays and fires after the pause.
    ready = false;
    attackCDEndFunc(this);
}

void CombatBase::attackCD() {
    if (dead) return;
    coolingDown = true;
    cdNode->stopAllActions();
    cdNode->runAction(platform::Sequence::create(platform::DelayTime::create(data.cd),
                                                 platform::CallFunc::create([this] { attackCDEnd(); })));
    if (attackCDBeganFunc) attackCDBeganFunc(this);
}

void CombatBase::attackCDEnd() {
    coolingDown = false;
    ready = true;
}

bool CombatBase::enemyAlive() const { return enemy && !enemy->dead && enemy->data.currentLife > enemy->data.minLife; }

bool CombatBase::isCanAttack() const { return !dead && enemyAlive() && !coolingDown; }

void CombatBase::hurt(float amount) {
    if (dead) return;
    // Life stops exactly at minLife, so the equality test below is enough. The callback hears the
    // full amount: 8 damage on 5 life leaves 0 but reports 8.
    data.currentLife = std::max(data.minLife, data.currentLife - amount);
    if (hurtFunc) hurtFunc(this, amount);
    if (data.currentLife == data.minLife) died();
}

void CombatBase::heal(float amount) {
    if (dead) return;
    data.currentLife = std::min(data.maxLife, data.currentLife + amount);
    if (healFunc) healFunc(this, amount);
}

void CombatBase::stun(float seconds) {
    if (dead) return;
    if (stunFunc) stunFunc(this, seconds);
    stunned = true;
    skillManager->pause();
    cdNode->pause();
    // The wake-up timer runs on the fighter itself, because one on the paused cdNode would wait
    // for its own end.
    runAction(platform::Sequence::create(platform::DelayTime::create(seconds),
                                         platform::CallFunc::create([this] { stunEnd(); })));
}

void CombatBase::stunEnd() {
    skillManager->resume();
    cdNode->resume();
    stunned = false;
}

void CombatBase::LastHurt(float total, float ticks) {
    // The fraction is cut off and a count below 1 does nothing. A total of 9 over 3 ticks deals 3
    // now, then 3 after each of two delays.
    const int n = static_cast<int>(ticks);
    if (n <= 0 || dead) return;
    const float each = total / static_cast<float>(n);
    // The first tick lands before the caller goes on (a kill by it ends the battle before the hit that follows).
    hurt(each);
    if (dead || n == 1) return;
    std::vector<platform::ActionPtr> steps;
    for (int i = 1; i < n; ++i) {
        steps.push_back(platform::DelayTime::create(battle_rules::kBurnTickSeconds));
        steps.push_back(platform::CallFunc::create([this, each] { hurt(each); }));
    }
    lastHurtNode->runAction(platform::Sequence::createWithList(std::move(steps)));
}

void CombatBase::nextAttackWeaken(float amount) {
    weakenNextAttack = true;
    // Replaces a weakening still waiting rather than adding to it: 5 followed by 3 leaves 3.
    weaken = amount;
}

float CombatBase::takeWeaken() {
    if (!weakenNextAttack) return 0;
    weakenNextAttack = false;
    const float w = weaken;
    weaken = 0;
    return w;
}

void CombatBase::died() {
    if (dead) return;
    // Set before anything else so that a repeated call returns early; the callback comes last and
    // finds the timers already stopped.
    dead = true;
    ready = false;
    coolingDown = false;
    cdNode->stopAllActions();
    skillManager->stopAllActions();
    lastHurtNode->stopAllActions();
    spareNode->stopAllActions();
    if (diedFunc) diedFunc(this);
}
