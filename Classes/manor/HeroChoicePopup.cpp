// The promotion list. The training popup opened from it is its child and, closing, closes the list too.
#include "Classes/manor/HeroChoicePopup.h"

#include "Classes/data/Amounts.h"
#include "Classes/data/Role.h"
#include "Classes/data/SoundIds.h"
#include "Classes/manor/RecruitAsk.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"

// Lists the trainings open to one hero, one row per target, and opens the training popup for the
// row the player releases. init takes three rows out of the layout as templates, then fills the
// emptied list again: one row on top, a clone for each target, the quit row last. Each target's
// button is stored in `targets` under its hero id. The touch listener leaves the pressed button in
// `touched`, and trainToHeroAct finds the id by that pointer. When init fails, the caller gets
// null.
std::shared_ptr<HeroChoicePopup> HeroChoicePopup::create(int rid) {
    auto popup = std::make_shared<HeroChoicePopup>();
    if (!popup->init(rid)) return nullptr;
    return popup;
}

// Stays empty when the training carries no item list. The gap is added only once `text` holds
// something, so none leads the line.
std::string HeroChoicePopup::conditionText(int rid) {
    std::string text;
    const platform::Variant train = data::Role::getInstance()->getTrainByRID(rid);
    const platform::Variant &items = train.get("items");
    // The goods stand apart: "金币x40  太空能量x5".
    if (items.isList())
        for (const platform::Variant &item : items.asList())
            text += (text.empty() ? "" : "  ") +
                    data::amountText(item.get("name").asString(), item.get("amount").asInt64());
    return text;
}

bool HeroChoicePopup::init(int rid) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    addChild(BlackMask::createDimmed());
    platform::NodePtr loaded = screenkit::loadWindowLayout("heroUpdate.csb");
    platform::ui::WidgetPtr panel = loaded ? screenkit::takeOut(loaded.get(), "Panel") : nullptr;
    if (!panel) return false;
    addChild(panel);
    panel->setContentSize(window);
    doLayout();
    panel->doLayout();

    auto *list = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(panel.get(), "list");
    if (!list) return false;
    // The order of the names fixes the indices used below: 0 is cloned per target, 1 closes the
    // popup, 2 goes on top. The shared pointers keep the rows alive once the list is emptied. A
    // missing row would shift the others, hence the count check before any index is used.
    for (const char *name : {"itemmodel", "quitmodel", "itemmodel_0"})
        if (auto *row = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(list, name))
            templates.push_back(std::dynamic_pointer_cast<platform::ui::Widget>(row->self()));
    if (templates.size() != 3) return false;

    if (auto *quit = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(templates[1].get(), "quit"))
        quit->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended && phase != platform::ui::TouchPhase::Cancelled) return;
            // Leaving the parent can drop the last reference to the popup, and with it this
            // running listener; `keep` holds it until the listener returns.
            platform::NodePtr keep = self();
            removeFromParent();
        });

    list->removeAllItems();
    list->pushBackCustomItem(templates[2]);
    data::Role *roles = data::Role::getInstance();
    const platform::Variant targetsOf = roles->getRoleByOriginRID(rid);
    if (targetsOf.isList())
        for (const platform::Variant &target : targetsOf.asList()) {
            auto row = templates[0]->cloneAs<platform::ui::Widget>();
            if (!row) continue;
            const int targetRid = target.get("rid").asInt();
            screenkit::setText(QuilUtils::seekChildByName(row.get(), "heroname"), target.get("name").asString());
            screenkit::setText(QuilUtils::seekChildByName(row.get(), "condition"), conditionText(targetRid));
            if (auto *button =
                    QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(row.get(), "targetHeroBtn")) {
                button->setOpacity(140);
                button->setTouchEnabled(true);
                targets[targetRid] = button;
                // A row of a scrolling list: only a release opens the training, not a touch the list took over.
                button->addTouchEventListener([this](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
                    if (phase == platform::ui::TouchPhase::Began) touched = sender;
                    if (phase != platform::ui::TouchPhase::Ended) return;
                    touched = sender;
                    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
                    trainToHeroAct();
                });
            }
            list->pushBackCustomItem(row);
        }
    list->pushBackCustomItem(templates[1]);
    // The height is the list's y plus what the window has beyond 1280: with y at 1000, a window of
    // 1400 gives 1120 and one of 1280 gives 1000.
    list->setContentSize({list->getContentSize().width, list->getPositionY() + window.height - 1280});
    return true;
}

// Searches the map by button, since the listener knows only the widget. The loop ends at the match
// even if no popup could be made, and `touched` is cleared so that one press serves once.
void HeroChoicePopup::trainToHeroAct() {
    for (const auto &[rid, button] : targets) {
        if (button != touched) continue;
        if (auto popup = RecruitAsk::create(data::Role::getInstance()->getRoleByRID(rid).asMap())) {
            popup->setOwner(this);
            addChild(popup, 10);
        }
        break;
    }
    touched = nullptr;
}
