// The navigator's way onto the expedition map.
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/ExpeditionScreens.h"
#include "Classes/shell/Navigator.h"

void registerExpeditionRoutes() {
    Navigator::routes().mapScene = [](int sid, bool resume) {
        platform::ScenePtr scene = CrusadeMap::createScene(sid, false);
        // An expedition under way when the game starts opens its map on the recorded cell.
        if (resume)
            if (auto *map = dynamic_cast<CrusadeMap *>(scene->getChildByName("CrusadeMap"))) map->CrusadeRecover();
        return scene;
    };
}
