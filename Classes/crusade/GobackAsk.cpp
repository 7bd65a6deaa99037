// The go-home question.
#include "Classes/crusade/GobackAsk.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/CrusadeUi.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Director.h"

std::shared_ptr<GobackAsk> GobackAsk::create() {
    auto pop = std::make_shared<GobackAsk>();
    pop->init();
    return pop;
}

void GobackAsk::init() {
    setContentSize(platform::Director::getInstance()->getVisibleSize());
    addChild(crusade_ui::dimMask());
    platform::NodePtr root = crusade_ui::loadLayout("goManor.csb");
    if (!root) return;
    addChild(root);
    const bool owned = data::Item::getInstance()->getUserItemAmountByIID(GO_HOME_ITEM) > 0;
    if (platform::Node *p = crusade_ui::widget(root.get(), "commenPanel")) p->setVisible(owned);
    if (platform::Node *p = crusade_ui::widget(root.get(), "purchasePanel")) p->setVisible(!owned);
    const char *sure = owned ? "csureBtnArea" : "sureBtnArea";
    const char *quit = owned ? "cquitBtnArea" : "quitBtnArea";
    back_key::setButton(crusade_ui::widget(root.get(), quit));
    crusade_ui::onRelease(crusade_ui::widget(root.get(), sure), [this] {
        SoundManager::getInstance()->playEffect(14);
        confirm();
    });
    crusade_ui::onRelease(crusade_ui::widget(root.get(), quit), [this] {
        SoundManager::getInstance()->playEffect(14);
        removeFromParent();
    });
}

void GobackAsk::confirm() {
    if (data::Item::getInstance()->getUserItemAmountByIID(GO_HOME_ITEM) > 0)
        data::Item::getInstance()->userItemReduce(GO_HOME_ITEM, 1);
    data::Crusade::getInstance()->townPortal();
    CrusadeMap::leaveToManor();
}
