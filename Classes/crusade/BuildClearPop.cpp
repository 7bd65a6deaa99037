// The field-cleared popup over the battle.
#include "Classes/crusade/BuildClearPop.h"

#include "Classes/data/Crusade.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/ScreenKit.h"

// Shows the name and farewell text of the cleared field, taken from the cell under the party. A
// farewell that is not empty is also posted to the notice board.
std::shared_ptr<BuildClearPop> BuildClearPop::create() {
    auto pop = std::make_shared<BuildClearPop>();
    pop->init();
    return pop;
}

void BuildClearPop::init() {
    const platform::VariantMap cell = data::Crusade::getInstance()->fieldView().asMap();
    const platform::VariantMap field = screenkit::get(cell, "field").asMap();
    platform::Node *root = screenkit::addPopupLayout(this, "buildclear.csb");
    if (!root) return;
    screenkit::setText(root, "title", screenkit::get(field, "name").asString());
    const std::string farewell = screenkit::get(field, "message_leave").asString();
    if (!farewell.empty()) {
        screenkit::setText(root, "content", farewell);
        Notice::getInstance()->postBoard(farewell);
    }
    platform::ui::Widget *quit = screenkit::widget(root, "quitBtnArea");
    back_key::setButton(quit);
    // closeAction is looked up at the tap, so it can be set after create() has returned. `keep`
    // holds the popup, and with it this handler, until the action or the removal has finished.
    screenkit::onReleaseOnce(quit, [this] {
        platform::NodePtr keep = self();
        if (closeAction)
            closeAction();
        else
            removeFromParent();
    });
}
