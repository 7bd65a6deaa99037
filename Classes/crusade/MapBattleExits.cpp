// What follows a battle started on the expedition map.
#include "Classes/crusade/MapBattleExits.h"

#include "Classes/crusade/BattleChoice.h"
#include "Classes/crusade/BuildClearPop.h"
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/SettlementLayer.h"
#include "Classes/data/Crusade.h"

namespace map_battle {

namespace {
// Hands a battle its ways out as a set of callbacks, each building its screen or changing the
// scene only when it is called. The stage id is read from the saved crusade when an exit runs, so
// a return goes to the stage recorded at that time.
int currentStage() { return data::Crusade::getInstance()->getUserCrusade().get("sid").asInt(); }
void toMap(bool fade) { Navigator::toMap(currentStage(), fade); }
} // namespace

BattleExits exits() {
    BattleExits exits;
    exits.toMap = toMap;
    exits.toManor = [] { CrusadeMap::leaveToManor(); };
    exits.spoils = [](const platform::Variant &drops, std::function<void()> onClose) -> platform::NodePtr {
        auto spoils = SettlementLayer::create(drops.asList());
        // The layer stores this callback, so it captures a raw pointer; a shared one would make
        // the layer own itself.
        spoils->setCloseAction([raw = spoils.get(), onClose = std::move(onClose)] {
            // Removal may drop the last outside reference. SettlementLayer::shutDown holds one
            // during the call, so onClose can still run.
            raw->removeFromParent();
            if (onClose) onClose();
        });
        return spoils;
    };
    exits.fieldCleared = [](std::function<void()> onSure) -> platform::NodePtr {
        auto popup = BuildClearPop::create();
        if (popup) popup->setCloseAction(std::move(onSure));
        return popup;
    };
    exits.nextRound = []() -> platform::NodePtr {
        auto popup = BattleChoice::create();
        // Leaving gives the field up (the question does that) and goes back to walking.
        popup->setCloseAction([] { toMap(true); });
        return popup;
    };
    return exits;
}

} // namespace map_battle
