// The field-cleared popup over the battle.
#include "Classes/crusade/BuildClearPop.h"

#include "Classes/crusade/CrusadeUi.h"
#include "Classes/data/Crusade.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/Notice.h"
#include "platform/scene/Director.h"

std::shared_ptr<BuildClearPop> BuildClearPop::create() {
    auto pop = std::make_shared<BuildClearPop>();
    pop->init();
    return pop;
}

void BuildClearPop::init() {
    const platform::VariantMap cell = data::Crusade::getInstance()->fieldView().asMap();
    const platform::VariantMap field = crusade_ui::get(cell, "field").asMap();
    setContentSize(platform::Director::getInstance()->getVisibleSize());
    addChild(crusade_ui::dimMask());
    platform::NodePtr root = crusade_ui::loadLayout("buildclear.csb");
    if (!root) return;
    addChild(root);
    crusade_ui::setText(root.get(), "title", crusade_ui::get(field, "name").asString());
    const std::string farewell = crusade_ui::get(field, "message_leave").asString();
    if (!farewell.empty()) {
        crusade_ui::setText(root.get(), "content", farewell);
        Notice::getInstance()->postBoard(farewell);
    }
    platform::ui::Widget *quit = crusade_ui::widget(root.get(), "quitBtnArea");
    back_key::setButton(quit);
    crusade_ui::onRelease(quit, [this, quit] {
        quit->setTouchEnabled(false);
        platform::NodePtr keep = self();
        if (closeAction)
            closeAction();
        else
            removeFromParent();
    });
}
