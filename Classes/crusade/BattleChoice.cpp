// The fight question reads the cell under the party; both buttons act on the field of that cell.
#include "Classes/crusade/BattleChoice.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Director.h"

using screenkit::get;

// Asks whether to fight for the cell the party stands on and passes the answer to data::Crusade.
// The cell is copied once when the popup is built, and both answers work from that copy. Fighting
// closes the popup before entering the field; leaving gives the field up first and then runs the
// close action or closes the popup.
std::shared_ptr<BattleChoice> BattleChoice::create() {
    auto pop = std::make_shared<BattleChoice>();
    pop->init();
    return pop;
}

void BattleChoice::init() {
    cell = data::Crusade::getInstance()->fieldView().asMap();
    root = screenkit::addPopupLayout(this, "enterChoice.csb");
    if (!root) return;

    const platform::VariantMap field = get(cell, "field").asMap();
    const platform::Variant monster = get(cell, "monster");
    if (!monster.isNull()) {
        // The stored round counts from zero, so round 0 is shown as 1.
        screenkit::setText(root, "title",
                           custom::formatText(data::Lang::getInstance()->getWord(data::text::FIELD_FLOOR),
                                              {get(field, "name").asString(),
                                               static_cast<std::int64_t>(get(cell, "round").asInt() + 1)}) +
                               "  ");
        screenkit::setText(root, "summary", get(monster.asMap(), "summary").asString());
    }
    screenkit::setText(root, "Text_1", "  " + data::Lang::getInstance()->getWord(data::text::FIGHT) + "  ");

    platform::ui::Widget *enterArea = screenkit::widget(root, "enterBtnArea");
    platform::ui::Widget *quitArea = screenkit::widget(root, "quitBtnArea");
    back_key::setButton(quitArea);
    // The lesson step is reported before fight(), because fight() takes the popup off the screen.
    screenkit::onReleaseOnce(enterArea, [this] {
        data::Guid::getInstance()->updateGuidInfo(data::lesson_step::BATTLE_CHOICE_SURE);
        fight();
    });
    screenkit::onReleaseOnce(quitArea, [this] { leave(); });
    platform::ui::WidgetPtr enterPtr, quitPtr;
    if (enterArea) enterPtr = std::static_pointer_cast<platform::ui::Widget>(enterArea->self());
    if (quitArea) quitPtr = std::static_pointer_cast<platform::ui::Widget>(quitArea->self());
    tutorial::attach(this, tutorial::BATTLE_CHOICE, {{20, enterPtr}, {21, quitPtr}});
    if (get(cell, "fid").asInt() == 110701) data::Guid::getInstance()->showBattleChoiceGuid();
    SoundManager::getInstance()->stopMusicFadeOut();
}

void BattleChoice::fight() {
    const platform::Variant block = get(cell, "block");
    // When the cell carries a "block", the fight is entered at the block's coordinates and not at
    // the cell's own.
    const platform::VariantMap &at = block.isNull() ? cell : block.asMap();
    // The round's ENCOUNTER starts the fight; the question is done either way.
    platform::NodePtr keep = self();
    // `at` may refer to this popup's own `cell`, so `keep` has to hold the popup until fieldEnter
    // has read x and y.
    removeFromParent();
    data::Crusade::getInstance()->fieldEnter(get(at, "x").asInt(), get(at, "y").asInt());
}

void BattleChoice::leave() {
    data::Crusade *crusade = data::Crusade::getInstance();
    const platform::Variant block = get(cell, "block");
    // The same choice as in fight(), except that the whole block is handed over when there is one.
    if (!block.isNull())
        crusade->fieldFailed(block);
    else
        crusade->fieldFailed(get(cell, "x").asInt(), get(cell, "y").asInt());
    if (closeAction) {
        // The action may take this popup away.
        platform::NodePtr keep = self();
        closeAction();
    } else {
        removeFromParent();
    }
}
