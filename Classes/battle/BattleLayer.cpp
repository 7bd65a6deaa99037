// The stand-in battle: the party wins unless the seeded roll says otherwise (one chance in ten), records the
// kill and its spoils, and goes back to the map with the spoils screen; a lost fight wipes the party out.
#include "Classes/battle/BattleLayer.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Lang.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Notice.h"
#include "platform/base/Random.h"

void BattleLayer::gotoBattleScene(const platform::VariantMap &params, bool) {
    data::Crusade *crusade = data::Crusade::getInstance();
    auto at = [&params](const char *key) {
        auto it = params.find(key);
        return it == params.end() ? platform::Variant() : it->second;
    };
    if (crusade->getCarriageCurrent() < 1 || platform::Random::shared().uniform01() >= 0.9f) {
        Notice::getInstance()->postBoard(data::Lang::getInstance()->getWord(190402));
        crusade->ace(data::Crusade::CAUSE_DEFEATED);
        CrusadeMap::leaveToManor();
        return;
    }
    crusade->killMonster(at("mid").asInt());
    bool nextRound = false;
    if (at("field").asInt() == 1) nextRound = !crusade->fieldSiege(at("block"));
    CrusadeMap::returnFromBattle(nextRound);
}
