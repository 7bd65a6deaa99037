// A hero's attack: the hit roll, its skill, healing heroes, and the tutorial's lessons where a hit does nothing.
#include "Classes/battle/Warrior.h"

#include "Classes/battle/HealSkill.h"
#include "Classes/battle/LastHurtSkill.h"
#include "Classes/battle/Player.h"
#include "Classes/battle/Rules.h"
#include "Classes/battle/SkillManager.h"
#include "Classes/battle/StunSkill.h"
#include "Classes/battle/TalentBuff.h"
#include "Classes/battle/WeakenSkill.h"
#include "Classes/data/Guid.h"
#include "Classes/data/LessonIds.h"

namespace {

// The tutorial's first battle lessons show a hit that does no harm.
bool lessonWithoutDamage() {
    // Once the tutorial is finished no lesson applies. BATTLE_BREAD withholds damage only until
    // its task is done, the other two for as long as they are current.
    if (data::Guid::isGuidFinish()) return false;
    const int gid = data::Guid::getCurrentGuidId();
    return gid == data::lesson::BATTLE_SKILL || gid == data::lesson::BATTLE_AUTO ||
           (gid == data::lesson::BATTLE_BREAD &&
            !data::Guid::getInstance()->getGuideTaskFinishState(data::lesson::BATTLE_BREAD));
}

} // namespace

std::shared_ptr<Warrior> Warrior::create(const platform::Variant &row) {
    auto warrior = std::make_shared<Warrior>();
    return warrior->init(row) ? warrior : nullptr;
}

bool Warrior::init(const platform::Variant &row) {
    if (!CombatBase::init()) return false;
    data.accuracy = row.get("accuracy").asFloat();
    data.maxLife = row.get("life").asFloat();
    data.speed = row.get("speed").asFloat();
    // Speed 4 gives a cool-down of 2.5 seconds; speed 0 gives 10.
    data.cd = battle_rules::coolDown(data.speed);
    data.power = row.get("power").asFloat();
    const platform::Variant &effect = row.get("effect");
    // Without an effect skillType stays 0 and no skill is added. An unknown type is still stored,
    // but adds no skill either.
    if (effect.isMap() && !effect.asMap().empty()) {
        skillType = effect.get("type").asInt();
        std::shared_ptr<Skill> skill;
        switch (skillType) {
        case Skill::STUN:
            skill = StunSkill::create(this, effect);
            break;
        case Skill::WEAKEN:
            skill = WeakenSkill::create(this, effect);
            break;
        case Skill::HEAL:
            skill = HealSkill::create(this, effect);
            break;
        case Skill::LAST_HURT:
            skill = LastHurtSkill::create(this, effect);
            break;
        default:
            break;
        }
        if (skill) skillManager->addNewSkill(skill);
    }
    return true;
}

bool Warrior::isCanAttack() const { return (!owner || !owner->isDead()) && CombatBase::isCanAttack(); }

void Warrior::attack() {
    // Returning here skips attackEndFunc as well as the roll, so a caller can't count on that
    // callback for every call.
    if (dead || (owner && owner->isDead()) || !enemyAlive() || coolingDown) return;
    const float chance =
        battle_rules::heroHitChance(data.accuracy, battle_buff::value(battle_buff::HERO_ACCURACY_UP));
    bool hit = battle_rules::heroHits(battleRoll(), chance);
    if (hit) {
        // Skills act before the damage and on every hit, even a healer's or a harmless lesson hit.
        // If the first tick of lasting damage kills the monster, the hurt below finds it dead and
        // does nothing.
        skillManager->allSkillsUse();
        if (battle_rules::heroHeals(data.power)) {
            // The sign only marks a healer: power -8 gives the team 8 life, and the monster takes
            // no damage from this branch.
            if (owner) owner->heal(-data.power);
        } else if (lessonWithoutDamage()) {
            // Reported as a miss although the skill has already taken effect.
            hit = false;
        } else if (enemy) {
            // Power 12.7 with a bonus of 2 deals 14, the fraction being dropped before the bonus
            // is added; with a HEAL skill it deals 13.
            enemy->hurt(battle_rules::heroDamage(data.power, skillType,
                                                 battle_buff::value(battle_buff::HERO_DAMAGE_UP)));
        }
    }
    if (!hit && missFunc) missFunc();
    if (attackEndFunc) attackEndFunc(this);
}
