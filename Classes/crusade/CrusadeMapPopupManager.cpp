// Opening the map's popups; every popup but the field question takes that question's place.
#include "Classes/crusade/CrusadeMapPopupManager.h"

#include "Classes/crusade/BattleChoice.h"
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/EnterChoicePop.h"
#include "Classes/crusade/GobackAsk.h"
#include "Classes/crusade/SettlementLayer.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Stage.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/Navigator.h"
#include "Classes/shell/Notice.h"

#include <map>

namespace {

// Holds one table of screen factories by kind and shows popups as children of this node. Screens
// built elsewhere are looked up through openScreen, while popups built here go straight to open;
// both paths drop the field question. enterField works from a field's type and chooses a popup, a
// departure to another stage or a plain field entry. The table is created on first use, so
// factories can register during static initialisation, but they must do so before their screen is
// asked for.
std::map<int, CrusadeMapPopupManager::ScreenFactory> &screens() {
    static std::map<int, CrusadeMapPopupManager::ScreenFactory> factories;
    return factories;
}

platform::Variant value(const platform::VariantMap &m, const char *key) {
    auto it = m.find(key);
    return it == m.end() ? platform::Variant() : it->second;
}

} // namespace

void CrusadeMapPopupManager::registerScreen(Screen screen, ScreenFactory factory) {
    // Registering a kind again replaces its earlier factory.
    screens()[screen] = std::move(factory);
}

std::shared_ptr<CrusadeMapPopupManager> CrusadeMapPopupManager::create(CrusadeMap *map) {
    auto manager = std::make_shared<CrusadeMapPopupManager>();
    manager->map = map;
    return manager;
}

void CrusadeMapPopupManager::open(const platform::NodePtr &popup) {
    if (!popup) return;
    // The popup is added without the question's name, so the removal by name below takes only the
    // question. A null popup returns above and leaves the question standing.
    addChild(popup, POPUP_Z_ORDER);
    removeChildByName(ASK_POP_NAME);
}

void CrusadeMapPopupManager::openScreen(Screen screen, const platform::VariantMap &field) {
    auto it = screens().find(screen);
    // An empty std::function counts as no factory, because calling one would throw.
    if (it != screens().end() && it->second) {
        open(it->second(field));
        return;
    }
    removeChildByName(ASK_POP_NAME);
    Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::NOT_OPEN_YET));
}

void CrusadeMapPopupManager::showEnterChoice(const platform::VariantMap &field) {
    // The earlier question goes before the new one takes its name; in the other order the removal
    // by name could hit the new one.
    removeChildByName(ASK_POP_NAME);
    auto pop = EnterChoicePop::create(field);
    pop->setCrusadeMapDelegate(map);
    addChild(pop, POPUP_Z_ORDER, ASK_POP_NAME);
}

void CrusadeMapPopupManager::showBattleChoice() { open(BattleChoice::create()); }

void CrusadeMapPopupManager::showCemetery() {
    openScreen(CEMETERY_SCREEN, data::Crusade::getInstance()->fieldView().asMap());
}

void CrusadeMapPopupManager::showRecall() {
    openScreen(GATE_SCREEN, data::Crusade::getInstance()->fieldView().asMap());
}

void CrusadeMapPopupManager::showShelter(std::function<void()> afterClose) {
    auto spoils = SettlementLayer::create(data::Crusade::getInstance()->getDrops().asList());
    // The screen is captured as a raw pointer: a shared one, stored in the screen's own close
    // action, would make the screen keep itself alive.
    spoils->setCloseAction([afterClose, screen = spoils.get()] {
        screen->removeFromParent();
        if (afterClose) afterClose();
    });
    open(spoils);
}

void CrusadeMapPopupManager::showWildShop(const platform::VariantMap &) {
    // The argument is ignored; the factory gets the field the expedition module reports.
    openScreen(WILD_SHOP_SCREEN, data::Crusade::getInstance()->fieldView().asMap());
}

void CrusadeMapPopupManager::showWildHero() {
    openScreen(WILD_TAVERN_SCREEN, data::Crusade::getInstance()->fieldView().asMap());
}

void CrusadeMapPopupManager::showPackage() { openScreen(PACKAGE, {}); }

void CrusadeMapPopupManager::showGoHome() { open(GobackAsk::create()); }

void CrusadeMapPopupManager::enterField(const platform::VariantMap &field) {
    data::Crusade *crusade = data::Crusade::getInstance();
    switch (value(field, "type").asInt()) {
    case CEMETERY:
        showCemetery();
        return;
    case GATE:
        showRecall();
        return;
    case TOWER:
    case LAIR:
    case LAIR_AGAIN:
        showBattleChoice();
        return;
    case WILD_STORE:
        showWildShop(field);
        return;
    case WILD_TAVERN:
        showWildHero();
        return;
    case EXIT: {
        removeChildByName(ASK_POP_NAME);
        // The next stage is the current sid plus 100, so from 1100 the exit leads to 1200.
        const int next = crusade->getUserCrusadeWithoutInit().asMap()["sid"].asInt() + 100;
        // The last stage's exit leads nowhere: the party stays rather than walking onto a stage that isn't there.
        if (data::Stage::getInstance()->getStageBySID(next).asMap().empty()) {
            Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::NO_STAGE_BEYOND));
            return;
        }
        // The map changes only when depart returns 1; with any other result the current map stays,
        // its question already closed.
        if (crusade->depart(next) == 1) Navigator::toMap(next, true);
        return;
    }
    default: {
        removeChildByName(ASK_POP_NAME);
        platform::Variant at = value(field, "block");
        // The cell comes from the row's "block" when it has one, otherwise from the row itself:
        // {block: {x: 3, y: 4}} and {x: 3, y: 4} both enter cell 3, 4.
        const platform::VariantMap &cell = at.isNull() ? field : at.asMap();
        crusade->fieldEnter(value(cell, "x").asInt(), value(cell, "y").asInt());
        return;
    }
    }
}
