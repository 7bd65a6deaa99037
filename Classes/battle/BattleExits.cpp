// Where the battle leaves to: the expedition's map and popups, and the manor after a defeat.
#include "Classes/battle/BattleExits.h"

#include "Classes/crusade/BattleChoice.h"
#include "Classes/crusade/BuildClearPop.h"
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/SettlementLayer.h"
#include "Classes/data/Crusade.h"
#include "Classes/manor/Manor.h"

namespace battle_exit {

namespace {
int currentStage() { return data::Crusade::getInstance()->getUserCrusade().get("sid").asInt(); }
} // namespace

void toMap(bool fade) {
    if (fade)
        CrusadeMap::goToCrusadeMapScene(currentStage(), false);
    else
        CrusadeMap::goToCrusadeMapSceneNoFade(currentStage());
}

void toManor() { Manor::goToManorScene(GoManorType::kEnterFromElsewhere); }

platform::NodePtr makeSettlement(const platform::Variant &drops, std::function<void()> onExit) {
    auto settlement = SettlementLayer::create(drops.asList());
    if (settlement) settlement->setCloseAction(std::move(onExit));
    return settlement;
}

platform::NodePtr makeBuildClear(std::function<void()> onSure) {
    auto popup = BuildClearPop::create();
    if (popup) popup->setCloseAction(std::move(onSure));
    return popup;
}

platform::NodePtr makeEnterChoice() {
    auto popup = BattleChoice::create();
    if (popup) popup->setCloseAction([] { toMap(true); });
    return popup;
}

} // namespace battle_exit
