// The go-home question: it says what going home costs before the player agrees to it.
#include "Classes/crusade/GobackAsk.h"

#include "Classes/core/TextFormat.h"
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"

// Asks the player to confirm leaving the expedition. init picks one of two panels by the current
// fare, fareText fills in its message, and confirm tries to end the expedition before leaving for
// the manor. The message is written once, when the popup is built, and confirm hands no fare on:
// it calls goHomeByBeacon without arguments.
std::shared_ptr<GobackAsk> GobackAsk::create() {
    auto pop = std::make_shared<GobackAsk>();
    pop->init();
    return pop;
}

std::string GobackAsk::fareText() {
    data::Crusade *crusade = data::Crusade::getInstance();
    data::Item *items = data::Item::getInstance();
    const auto word = [](int id) { return data::Lang::getInstance()->getWord(id); };
    // The beacon text takes one number, the beacons owned; the other two take the price and then
    // the gold, so their wording has to keep that order.
    switch (crusade->homeFare()) {
    case data::Crusade::HomeFare::Beacon:
        return custom::formatText(word(data::text::HOME_BY_BEACON),
                                  {std::int64_t{items->getUserItemAmountByIID(data::Crusade::BEACON_IID)}});
    case data::Crusade::HomeFare::Bought:
        return custom::formatText(word(data::text::HOME_BUYS_BEACON),
                                  {std::int64_t{crusade->beaconPrice()}, std::int64_t{items->getGold()}});
    // Free leaves the switch for the return below it.
    case data::Crusade::HomeFare::Free: break;
    }
    return custom::formatText(word(data::text::HOME_FREE),
                              {std::int64_t{crusade->beaconPrice()}, std::int64_t{items->getGold()}});
}

void GobackAsk::init() {
    platform::Node *root = screenkit::addPopupLayout(this, "goManor.csb");
    if (!root) return;
    // Only an owned beacon uses commenPanel; the bought and the free way home share purchasePanel
    // and differ in their message.
    const bool owned = data::Crusade::getInstance()->homeFare() == data::Crusade::HomeFare::Beacon;
    platform::Node *shown = screenkit::widget(root, owned ? "commenPanel" : "purchasePanel");
    if (platform::Node *hidden = screenkit::widget(root, owned ? "purchasePanel" : "commenPanel"))
        hidden->setVisible(false);
    if (shown) {
        shown->setVisible(true);
        // The search starts at the shown panel, so a "message" label in the hidden one is not
        // picked by mistake.
        screenkit::setText(shown, "message", fareText());
    }
    // Each panel has its own button names, and only the shown panel's buttons get handlers.
    const char *sure = owned ? "csureBtnArea" : "sureBtnArea";
    const char *quit = owned ? "cquitBtnArea" : "quitBtnArea";
    // The back key presses the quit button, so it declines the trip.
    back_key::setButton(screenkit::widget(root, quit));
    screenkit::onRelease(screenkit::widget(root, sure), [this] {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        confirm();
    });
    screenkit::onRelease(screenkit::widget(root, quit), [this] {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        removeFromParent();
    });
}

void GobackAsk::confirm() {
    // The map is left only after this succeeds; on failure a tip appears, the question closes and
    // the player stays on the map.
    if (!data::Crusade::getInstance()->goHomeByBeacon()) {
        Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::SAVE_FAILED), 1);
        removeFromParent();
        return;
    }
    CrusadeMap::leaveToManor();
}
