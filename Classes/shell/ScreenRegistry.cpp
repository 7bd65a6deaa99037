// One place that tells the shell which class builds which screen, so the manor and the boot never include the
// screens themselves. Each subsystem keeps its own block.
#include "Classes/shell/ScreenRegistry.h"

#include "Classes/crusade/Cemetery.h"
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/crusade/Package.h"
#include "Classes/crusade/TransGate.h"
#include "Classes/crusade/VentureLayer.h"
#include "Classes/crusade/WildTavern.h"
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

// --- expedition: the pack, gates, the cemetery, wild taverns and stores ---
void registerExpeditionFieldScreens() {
    using Popups = CrusadeMapPopupManager;
    auto fid = [](const platform::VariantMap &field) {
        auto it = field.find("fid");
        return it == field.end() ? 0 : it->second.asInt();
    };
    Popups::registerScreen(Popups::PACKAGE, [](const platform::VariantMap &) { return Package::create(); });
    Popups::registerScreen(Popups::CEMETERY_SCREEN, [](const platform::VariantMap &) { return Cemetery::create(); });
    Popups::registerScreen(Popups::GATE_SCREEN, [](const platform::VariantMap &) { return TransGate::create(); });
    TransGate::setMapOpener([](int sid) { CrusadeMap::goToCrusadeMapScene(sid, true); });
    Popups::registerScreen(Popups::WILD_TAVERN_SCREEN, [fid](const platform::VariantMap &field) -> platform::NodePtr {
        auto tavern = WildTavern::create(fid(field));
        if (tavern) tavern->showBoard();
        return tavern;
    });
    Popups::registerScreen(Popups::WILD_SHOP_SCREEN,
                           [fid](const platform::VariantMap &field) { return Shop::create(fid(field)); });
}

} // namespace

void registerScreens() {
    registerManorScreens();
    registerManorExtraScreens();
    registerRankingScreens();
    registerExpeditionScreens();
    registerExpeditionFieldScreens();
}
