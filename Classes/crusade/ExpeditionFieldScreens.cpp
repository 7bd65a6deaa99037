// The screens the expedition map opens for its fields and its pack button: the pack, the star gate, the
// cemetery, the wild tavern and the wild store (the manor's shop screen with the field's own list).
#include "Classes/crusade/ExpeditionScreens.h"

#include "Classes/crusade/Cemetery.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/crusade/Package.h"
#include "Classes/crusade/TransGate.h"
#include "Classes/crusade/WildTavern.h"
#include "Classes/manor/Shop.h"

void registerExpeditionFieldScreens() {
    using Popups = CrusadeMapPopupManager;
    auto fid = [](const platform::VariantMap &field) {
        auto it = field.find("fid");
        return it == field.end() ? 0 : it->second.asInt();
    };
    Popups::registerScreen(Popups::PACKAGE, [](const platform::VariantMap &) { return Package::create(); });
    Popups::registerScreen(Popups::CEMETERY_SCREEN, [](const platform::VariantMap &) { return Cemetery::create(); });
    Popups::registerScreen(Popups::GATE_SCREEN, [](const platform::VariantMap &) { return TransGate::create(); });
    Popups::registerScreen(Popups::WILD_TAVERN_SCREEN, [fid](const platform::VariantMap &field) -> platform::NodePtr {
        auto tavern = WildTavern::create(fid(field));
        if (tavern) tavern->showBoard();
        return tavern;
    });
    Popups::registerScreen(Popups::WILD_SHOP_SCREEN,
                           [fid](const platform::VariantMap &field) { return Shop::create(fid(field)); });
}
