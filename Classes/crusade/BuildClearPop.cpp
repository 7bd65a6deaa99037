// The field-cleared popup over the battle.
#include "Classes/crusade/BuildClearPop.h"

#include "Classes/data/Crusade.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/ScreenKit.h"
#include "platform/scene/Director.h"

std::shared_ptr<BuildClearPop> BuildClearPop::create() {
    auto pop = std::make_shared<BuildClearPop>();
    pop->init();
    return pop;
}

void BuildClearPop::init() {
    const platform::VariantMap cell = data::Crusade::getInstance()->fieldView().asMap();
    const platform::VariantMap field = screenkit::get(cell, "field").asMap();
    setContentSize(platform::Director::getInstance()->getVisibleSize());
    addChild(screenkit::dimMask());
    platform::NodePtr root = screenkit::loadWindowLayout("buildclear.csb");
    if (!root) return;
    addChild(root);
    screenkit::setText(root.get(), "title", screenkit::get(field, "name").asString());
    const std::string farewell = screenkit::get(field, "message_leave").asString();
    if (!farewell.empty()) {
        screenkit::setText(root.get(), "content", farewell);
        Notice::getInstance()->postBoard(farewell);
    }
    platform::ui::Widget *quit = screenkit::widget(root.get(), "quitBtnArea");
    back_key::setButton(quit);
    screenkit::onRelease(quit, [this, quit] {
        quit->setTouchEnabled(false);
        platform::NodePtr keep = self();
        if (closeAction)
            closeAction();
        else
            removeFromParent();
    });
}
