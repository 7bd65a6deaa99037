// One place that tells the shell which class builds which screen, so the manor and the boot never include the
// screens themselves. Each subsystem keeps its own block.
#include "Classes/shell/ScreenRegistry.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/VentureLayer.h"
#include "Classes/data/Crusade.h"
#include "Classes/manor/Build.h"
#include "Classes/manor/CollectionLayer.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/Produce.h"
#include "Classes/manor/Resouce.h"
#include "Classes/manor/Shop.h"
#include "Classes/shell/Gateway.h"

namespace {

// --- manor screens: collection, build, production, warehouse, shop ---
void registerManorScreens() {
    Manor::registerPanel(Manor::COLLECTION, [] { return CollectionLayer::create(); });
    Manor::registerPanel(Manor::BUILD, [] { return Build::create(); });
    Manor::registerPanel(Manor::PRODUCE, [] { return Produce::create(); });
    Manor::registerPanel(Manor::WAREHOUSE, [] { return Resouce::create(); });
    Manor::registerPanel(Manor::SHOP, [] {
        auto shop = Shop::create();
        shop->updateList();
        return shop;
    });
}

// --- manor screens: settings, heroes, talents, achievements, sudden events ---
void registerManorExtraScreens() {}

// --- ranking screens ---
void registerRankingScreens() {}

// --- expedition: preparation, map ---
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

} // namespace

void registerScreens() {
    registerManorScreens();
    registerManorExtraScreens();
    registerRankingScreens();
    registerExpeditionScreens();
    registerExpeditionFieldScreens();
}
