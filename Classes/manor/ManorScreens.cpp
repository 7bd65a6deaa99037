// The manor's collection, build, production, warehouse and shop panels.
#include "Classes/manor/ManorScreens.h"
#include "Classes/manor/Build.h"
#include "Classes/manor/CollectionLayer.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/Produce.h"
#include "Classes/manor/Resouce.h"
#include "Classes/manor/Shop.h"

// Hands the manor one factory per panel id; the lambdas run later, when a panel is asked for, so
// registering builds no screen.
void registerManorScreens() {
    Manor::registerPanel(Manor::COLLECTION, [] { return CollectionLayer::create(); });
    Manor::registerPanel(Manor::BUILD, [] { return Build::create(); });
    Manor::registerPanel(Manor::PRODUCE, [] { return Produce::create(); });
    Manor::registerPanel(Manor::WAREHOUSE, [] { return Resouce::create(); });
    Manor::registerPanel(Manor::SHOP, [] {
        auto shop = Shop::create();
        // The shop's list is filled here, before the manor receives the panel.
        shop->updateList();
        return shop;
    });
}
