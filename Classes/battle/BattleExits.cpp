// Where the battle leaves to: the expedition map, the manor after a defeat, and the expedition's screens that
// follow a victory (the spoils, the field-cleared popup, the fight question for the field's next round).
#include "Classes/battle/BattleExits.h"

#include "Classes/crusade/BattleChoice.h"
#include "Classes/crusade/BuildClearPop.h"
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/SettlementLayer.h"
#include "Classes/data/Crusade.h"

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

void toManor() { CrusadeMap::leaveToManor(); }

platform::NodePtr makeSettlement(const platform::Variant &drops, std::function<void()> onExit) {
    auto spoils = SettlementLayer::create(drops.asList());
    spoils->setCloseAction([raw = spoils.get(), onExit = std::move(onExit)] {
        raw->removeFromParent();
        if (onExit) onExit();
    });
    return spoils;
}

platform::NodePtr makeBuildClear(std::function<void()> onSure) {
    auto popup = BuildClearPop::create();
    if (popup) popup->setCloseAction(std::move(onSure));
    return popup;
}

platform::NodePtr makeEnterChoice() {
    auto popup = BattleChoice::create();
    // Leaving gives the field up (the question does that) and goes back to walking.
    popup->setCloseAction([] { toMap(true); });
    return popup;
}

} // namespace battle_exit
