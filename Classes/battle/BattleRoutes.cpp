// The navigator's way into a battle: a scene holding the battle screen (empty when the screen cannot be built).
#include "Classes/battle/BattleRoutes.h"

#include "Classes/battle/BattleLayer.h"
#include "Classes/shell/Navigator.h"

void registerBattleRoutes() {
    Navigator::routes().battleScene = [](const platform::VariantMap &encounter, const BattleExits &exits) {
        auto scene = platform::Scene::create();
        if (auto layer = BattleLayer::create(encounter, exits)) scene->addChild(layer, 0, "BattleLayer");
        return scene;
    };
}
