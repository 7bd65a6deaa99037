// The field entry question: the greeting goes to the board too; entering runs the field's own action through
// the map's popup manager.
#include "Classes/crusade/EnterChoicePop.h"

#include "Classes/core/TextFormat.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Stage.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Director.h"

std::shared_ptr<EnterChoicePop> EnterChoicePop::create(const platform::VariantMap &field) {
    auto pop = std::make_shared<EnterChoicePop>();
    pop->field = field;
    pop->init();
    return pop;
}

void EnterChoicePop::init() {
    root = screenkit::addPopupLayout(this, "enterChoice.csb");
    if (!root) return;

    auto get = [this](const char *key) {
        auto it = field.find(key);
        return it == field.end() ? platform::Variant() : it->second;
    };
    screenkit::setText(root, "title", get("name").asString());
    const std::string greeting = get("message_enter").asString();
    // Fields without a greeting of their own show their description.
    screenkit::setText(root, "summary", greeting.empty() ? get("summary").asString() : greeting);
    if (!greeting.empty()) Notice::getInstance()->postBoard(greeting);

    platform::ui::Widget *enterArea = screenkit::widget(root, "enterBtnArea");
    platform::ui::Widget *quitArea = screenkit::widget(root, "quitBtnArea");
    back_key::setButton(quitArea);
    // Keys that are missing keep the field shut from here; the popup names them, so the player knows what to bring.
    if (field.count("key") && get("round").asInt() == 0 && get("key").asInt() != 1) {
        for (const char *name : {"enterBtnArea", "enterBtn", "Text_1"})
            if (platform::Node *n = screenkit::widget(root, name)) n->setVisible(false);
        // The one way left stands in the middle, not beside an empty place.
        if (enterArea && quitArea) {
            const float middle = (enterArea->getPositionX() + quitArea->getPositionX()) / 2;
            for (const char *name : {"quitBtn", "quitBtnArea"})
                if (platform::Node *n = screenkit::widget(root, name)) n->setPositionX(middle);
        }
        if (platform::Node *note = screenkit::widget(root, "keyNote")) {
            screenkit::setText(root, "keyNote", neededKeys(get("fid").asInt()));
            note->setVisible(true);
        }
    }
    screenkit::onReleaseOnce(enterArea, [this] {
        data::Guid::getInstance()->updateGuidInfo(data::lesson_step::BATTLE_SELECT_SURE);
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        enter();
    });
    screenkit::onReleaseOnce(quitArea, [this] {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        close();
    });

    platform::ui::WidgetPtr enterPtr, quitPtr;
    if (enterArea) enterPtr = std::static_pointer_cast<platform::ui::Widget>(enterArea->self());
    if (quitArea) quitPtr = std::static_pointer_cast<platform::ui::Widget>(quitArea->self());
    tutorial::attach(this, tutorial::ENTER_CHOICE, {{18, enterPtr}, {19, quitPtr}});
    if (get("fid").asInt() == 110701) data::Guid::getInstance()->showBattleSelectGuid();
}

std::string EnterChoicePop::neededKeys(int fid) {
    std::string keys;
    for (const platform::Variant &key : data::Stage::getInstance()->getFieldKeyByFID(fid).asList()) {
        const std::string name = data::Item::getInstance()->getItemByIID(key.get("iid").asInt()).get("name").asString();
        keys += (keys.empty() ? "" : data::Lang::getInstance()->getWord(data::text::LIST_SEPARATOR)) + name + " x" +
                std::to_string(key.get("num").asInt());
    }
    return custom::formatText(data::Lang::getInstance()->getWord(data::text::NEEDS_KEY), {keys});
}

void EnterChoicePop::enter() {
    // The popup that the entry opens takes this one's place (it removes it by name); keep this alive meanwhile.
    platform::NodePtr keep = self();
    if (CrusadeMapPopupManager *popups = delegate ? delegate->getPopupManager() : nullptr)
        popups->enterField(field);
    else
        close();
}

void EnterChoicePop::close() { removeFromParent(); }
