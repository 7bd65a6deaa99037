// The expedition's preparation panel in the manor and the boot's way onto the map.
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/VentureLayer.h"
#include "Classes/data/Crusade.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Gateway.h"
#include "Classes/shell/ScreenRegistry.h"

void registerExpeditionScreens() {
    Manor::registerPanel(Manor::VENTURE, [] { return VentureLayer::create(); });
    Manor::registerMapOpener([] { CrusadeMap::goToCrusadeMapScene(data::Crusade::getInstance()->getSid(), false); });
    // An expedition under way when the game starts opens its map on the recorded cell.
    Gateway::setCrusadeSceneFactory([](int sid) {
        platform::ScenePtr scene = CrusadeMap::createScene(sid, false);
        if (auto *map = dynamic_cast<CrusadeMap *>(scene->getChildByName("CrusadeMap"))) map->CrusadeRecover();
        return scene;
    });
}
