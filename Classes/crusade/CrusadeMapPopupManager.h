// The layer of the expedition map that holds its popups: the field entry question, the fight question, the
// spoils screen, the go-home question, and the screens of fields (cemetery, gate, wild store, wild tavern) and
// of the pack. Screens built elsewhere register a factory here by kind; a kind without one shows a tip.
#pragma once

#include "platform/scene/Node.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>

class CrusadeMap;

class CrusadeMapPopupManager : public platform::Node {
  public:
    static constexpr int POPUP_Z_ORDER = 50;
    static constexpr const char *ASK_POP_NAME = "askpopname";

    // Field types (the `type` of a field row) and what entering them means.
    enum FieldType {
        HOME_PORTAL = 100101,
        CEMETERY = 100201,
        GATE = 100301,
        TOWER = 100401,
        WILD_STORE = 100501,
        WILD_TAVERN = 100601,
        LAIR = 110101,
        LAIR_AGAIN = 110201,
        EXIT = 110302,
    };
    // The screens other parts of the game build; each factory gets the field under the party (empty for the pack).
    enum Screen { PACKAGE, CEMETERY_SCREEN, GATE_SCREEN, WILD_SHOP_SCREEN, WILD_TAVERN_SCREEN };
    using ScreenFactory = std::function<platform::NodePtr(const platform::VariantMap &field)>;
    static void registerScreen(Screen screen, ScreenFactory factory);

    static std::shared_ptr<CrusadeMapPopupManager> create(CrusadeMap *map);

    void showEnterChoice(const platform::VariantMap &field);
    void showBattleChoice();
    void showCemetery();
    void showRecall();
    // The spoils screen over the map; `afterClose` runs once the player has closed it.
    void showShelter(std::function<void()> afterClose = nullptr);
    void showWildShop(const platform::VariantMap &field);
    void showWildHero();
    void showPackage();
    void showGoHome();
    // What the enter button of the field question does, by the field's type.
    void enterField(const platform::VariantMap &field);

    CrusadeMap *getMap() const { return map; }

  private:
    void open(const platform::NodePtr &popup);
    void openScreen(Screen screen, const platform::VariantMap &field);

    CrusadeMap *map = nullptr;
};
