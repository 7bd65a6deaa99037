// The monster's attack: the hit roll, the weakening, and the training field and the tutorial where no hit may
// finish the team.
#include "Classes/battle/Monster.h"

#include "Classes/battle/Rules.h"
#include "Classes/battle/TalentBuff.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"

// Holds ready-made fighting values and resolves one attack per call, ending in either the enemy's
// hurt() or the miss callback, then the attack-end callback.
std::shared_ptr<Monster> Monster::create(const st_BaseData &values) {
    auto monster = std::make_shared<Monster>();
    return monster->init(values) ? monster : nullptr;
}

bool Monster::init(const st_BaseData &values) {
    if (!CombatBase::init()) return false;
    data = values;
    return true;
}

void Monster::attack() {
    if (dead || !enemyAlive()) return;
    const float w = takeWeaken();
    const double chance =
        battle_rules::monsterHitChance(data.accuracy, battle_buff::value(battle_buff::MONSTER_ACCURACY_DOWN));
    bool hit = battle_rules::monsterHits(battleRoll(), chance);
    if (hit) {
        const float damage = battle_rules::monsterDamage(data.power, w);
        const float life = enemy->getBaseData().currentLife;
        // The training field spares the team's last life; a fight inside the tutorial never costs its hero.
        if ((data::Crusade::getInstance()->isInTAI() && damage > life) ||
            (damage >= life && !data::Guid::isGuidFinish()))
            hit = false;
        else
            enemy->hurt(damage);
    }
    if (!hit && missFunc) missFunc();
    if (attackEndFunc) attackEndFunc(this);
}
