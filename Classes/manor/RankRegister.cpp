// The popup sits over the ranking screen with its own mask and the tips above it, so the "enter a name
// first" tip shows over it. Its buttons act once: a second tap cannot send a second registration.
#include "Classes/manor/RankRegister.h"

#include "Classes/core/String.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Ranking.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/TextField.h"

// Asks for a player name, sends it with the device id to the ranking service and then takes itself
// off the screen. Field events and the confirm button both write name; confirm trims it, passes it
// on through sendRegisterMessage and calls leave, while cancel returns to the venture layer
// without sending. The register callback has to be set before the player confirms, because without
// it no request is sent.
std::shared_ptr<RankRegister> RankRegister::create() {
    auto popup = std::make_shared<RankRegister>();
    popup->init();
    return popup;
}

void RankRegister::init() {
    setName("rankRegister");
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    // The mask takes every touch; the layout's own dim lets the ranking show through behind the popup.
    addChild(BlackMask::createClear());
    platform::Node *loaded = screenkit::addWindowLayout(this, "paihangbangtanchuang.csb");
    if (!loaded) return;
    if (platform::Node *panel = QuilUtils::seekChildByName(loaded, "Panel_1")) panel->setPositionY(window.height / 2);

    field = QuilUtils::seekChildByNameWithRetType<platform::ui::TextField>(loaded, "TextField_1");
    if (field)
        field->addEventListener([this](platform::ui::TextField *sender, platform::ui::TextFieldEvent event) {
            using platform::ui::TextFieldEvent;
            if (event == TextFieldEvent::InsertText) sender->setPlaceHolder("");
            if (event == TextFieldEvent::InsertText || event == TextFieldEvent::DetachWithIME)
                name = sender->getString();
        });
    sure = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(loaded, "Button_1");
    quit = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(loaded, "Button_1_0");
    if (sure)
        sure->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase == platform::ui::TouchPhase::Ended) confirm();
        });
    // The back key cancels the form as its own button does.
    back_key::setButton(quit);
    if (quit)
        quit->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase == platform::ui::TouchPhase::Ended) cancel();
        });
    addChild(Notice::getInstance()->getTips(), Notice::TIPS_Z_ORDER, "tips");
}

void RankRegister::confirm() {
    if (sure) sure->setTouchEnabled(false);
    name = webdevlib::trimmed(field ? field->getString() : name);
    if (name.empty()) {
        Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::NAME_EMPTY), 0);
        return;
    }
    sendRegisterMessage();
    leave();
}

void RankRegister::cancel() {
    if (quit) quit->setTouchEnabled(false);
    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
    // Leaving the ranking takes this popup away with it: it must outlive its own handler, and has nothing left
    // to remove then (a removal queued on a freed popup would fall on the next one made in its place).
    const platform::NodePtr keep = self();
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::VENTURE);
    if (getParent()) leave();
}

// Off the screen at the next frame, not inside the button's own touch handling.
void RankRegister::leave() {
    // Set before the removal runs: until then the popup still has a parent, and
    // Ranking::openRegister would take it for an open one and not show a new popup.
    leaving = true;
    stopAllActions();
    runAction(platform::RemoveSelf::create(false));
}

void RankRegister::sendRegisterMessage() { data::Ranking::registerName(name, registerCallback, failCallback); }
