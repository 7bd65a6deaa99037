// One place that tells the shell which class builds which screen, so the manor and the boot never include the
// screens themselves. Each subsystem keeps its own block.
#include "Classes/shell/ScreenRegistry.h"

#include "Classes/manor/Achievement.h"
#include "Classes/manor/Build.h"
#include "Classes/manor/CollectionLayer.h"
#include "Classes/manor/HeroLayer.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/Produce.h"
#include "Classes/manor/Resouce.h"
#include "Classes/manor/Settings.h"
#include "Classes/manor/Shop.h"
#include "Classes/manor/Sudden.h"
#include "Classes/manor/Talent.h"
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
void registerManorExtraScreens() {
    Manor::registerPanel(Manor::SETTINGS, [] { return platform::NodePtr(Settings::create()); });
    Manor::registerPanel(Manor::HERO, [] { return platform::NodePtr(HeroLayer::create()); });
    Manor::registerPanel(Manor::TALENT, [] { return platform::NodePtr(Talent::create()); });
    Manor::registerPanel(Manor::ACHIEVEMENT, [] { return platform::NodePtr(Achievement::create()); });
    Manor::registerSudden([](const platform::VariantMap &sudden) { return platform::NodePtr(Sudden::create(sudden)); });
}

// --- ranking screens ---
void registerRankingScreens() {}

// --- expedition: preparation, map ---
void registerExpeditionScreens() {}

} // namespace

void registerScreens() {
    registerManorScreens();
    registerManorExtraScreens();
    registerRankingScreens();
    registerExpeditionScreens();
}
