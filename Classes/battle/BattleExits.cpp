// Where the battle leaves to: the expedition's own screens (the map, the spoils, the field popups) and the manor.
#include "Classes/battle/BattleExits.h"

#include "Classes/crusade/BuildClearPop.h"
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/SettlementLayer.h"
#include "Classes/data/Crusade.h"
#include "Classes/manor/Manor.h"

namespace battle_exit {

void toMap(bool fade) {
    const int sid = data::Crusade::getInstance()->getSid();
    if (fade)
        CrusadeMap::goToCrusadeMapScene(sid, false);
    else
        CrusadeMap::goToCrusadeMapSceneNoFade(sid);
}

void toManor() { Manor::goToManorScene(GoManorType::kEnterFromElsewhere); }

platform::NodePtr makeSettlement(const platform::Variant &drops, std::function<void()> onExit) {
    auto settlement = SettlementLayer::create(drops.asList());
    settlement->setCloseAction(std::move(onExit));
    return settlement;
}

platform::NodePtr makeBuildClear(std::function<void()> onSure) {
    auto popup = BuildClearPop::create();
    popup->setCloseAction(std::move(onSure));
    return popup;
}

platform::NodePtr makeEnterChoice() {
    // The field's next fight is offered on the map, where the party stands on the field.
    auto node = platform::Node::create();
    node->setName("enterChoice");
    node->scheduleOnce([](float) { CrusadeMap::returnFromBattle(true); }, 0.0f, "toMap");
    return node;
}

} // namespace battle_exit
