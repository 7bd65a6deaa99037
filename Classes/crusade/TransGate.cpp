// The gate screen, from "changjing.csb": one row per other open stage, then the row that closes the screen.
#include "Classes/crusade/TransGate.h"

#include "Classes/data/Crusade.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Stage.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Navigator.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"

// Builds the gate screen in one pass and then leaves it to its rows. The stage list is turned into
// clones of one template row, each holding its stage id, and a closing row goes on the end. A tap
// on any clone ends in the virtual choiceReal, which either asks the crusade data to pass the gate
// and moves to the map, or removes the screen. If the layout, its list or the model row is
// missing, create returns null, so a caller must check the result.
std::shared_ptr<TransGate> TransGate::create() {
    auto gate = std::make_shared<TransGate>();
    if (!gate->init()) return nullptr;
    return gate;
}

bool TransGate::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    platform::Node *root = screenkit::addScreenLayout(this, BlackMask::create(), "changjing.csb");
    if (!root) return false;

    auto *list = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(root, "list");
    if (!list) return false;
    // The list hangs from the top of the window; its height is taken from its place in the 1280-high design
    // (where it reaches the bottom) and grows with a taller window, and the mask at its foot moves down with it.
    const float oldHeight = list->getContentSize().height;
    // With the list's Y at 1200 in a 1400-high window, designY is 1200 - 120 = 1080 and the new
    // height is 1400 - 200 = 1200, the list's own Y. If the old height was 1080, the mask then
    // drops by 120.
    const float designY = list->getPositionY() - (window.height - 1280);
    const float newHeight = window.height - (1280 - designY);
    list->setContentSize({list->getContentSize().width, newHeight});
    if (platform::Node *mask = QuilUtils::seekChildByName(root, "bottomMask"))
        mask->setPositionY(mask->getPositionY() - (newHeight - oldHeight));

    const platform::VariantList stages = data::Stage::getInstance()->getUserStages().asList();
    const int current = data::Crusade::getInstance()->getUserCrusade().get("sid").asInt();

    // The templates must be kept before the list is emptied, because the model pointer below and
    // the re-added row both come from this store.
    templates.keep(list, {"map1", "map1_0"});
    list->removeAllItems();
    platform::ui::Widget *model = nullptr;
    for (const auto &t : templates.all()) {
        if (t->getName() == "map1")
            model = t.get();
        else
            list->pushBackCustomItem(t);
    }
    if (!model) return false;
    for (const platform::Variant &stage : stages) {
        // The stage the party already stands on is not offered as a destination.
        if (stage.get("sid").asInt() == current) continue;
        if (auto row = ListItem::createWithModel(model)) {
            row->upView(stage.asMap());
            list->pushBackCustomItem(row);
        }
    }
    // The closing row is cloned from the same model but never gets upView, so its sid stays 0; it
    // needs the owner instead.
    if (auto quit = QuitListItem::createWithModel(model)) {
        quit->setOwner(this);
        list->pushBackCustomItem(quit);
    }
    return true;
}

void TransGate::onEnter() {
    platform::ui::Layout::onEnter();
    overlays.take(this, false);
}

void TransGate::onExit() {
    overlays.giveBack(this);
    platform::ui::Layout::onExit();
}

std::shared_ptr<TransGate::ListItem> TransGate::ListItem::createWithModel(platform::ui::Widget *model) {
    auto row = std::make_shared<ListItem>();
    if (!row->init(model)) return nullptr;
    return row;
}

bool TransGate::ListItem::init(platform::ui::Widget *model) {
    platform::Node *body = screenkit::cloneIntoRow(this, model);
    if (!body) return false;
    name = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(body, "name");
    if (auto *back = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(body, "btnback")) {
        back->setOpacity(140);
        // The handler calls a virtual method, so this single wiring serves both stage rows and the
        // closing row. A body without "btnback" still makes a row, but one that cannot be chosen.
        screenkit::onRelease(back, "btnback", [this](platform::ui::Widget *) {
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            choiceReal();
        });
    }
    return true;
}

void TransGate::ListItem::upView(const platform::VariantMap &stage) {
    const platform::Variant row(stage);
    sid = row.get("sid").asInt();
    if (name) name->setString(row.get("name").asString());
}

void TransGate::ListItem::choiceReal() {
    // The gate's keys and the move are one change: a refusal leaves the party, the pack and the manor as they were.
    const int passed = data::Crusade::getInstance()->passGate(sid);
    // Only 1 means the gate was passed. 0 gives the missing-keys tip and every other result the
    // general failure tip, and the screen stays open in both cases.
    if (passed != 1) {
        const int text = passed == 0 ? data::text::GATE_NO_KEYS : data::text::GATE_FAILED;
        Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(text), 1);
        return;
    }
    Navigator::toMap(sid, true);
}

std::shared_ptr<TransGate::QuitListItem> TransGate::QuitListItem::createWithModel(platform::ui::Widget *model) {
    auto row = std::make_shared<QuitListItem>();
    if (!row->init(model)) return nullptr;
    return row;
}

bool TransGate::QuitListItem::init(platform::ui::Widget *model) {
    // The base init has to run first, since it clones the body and finds the name label that is
    // rewritten here.
    if (!ListItem::init(model)) return false;
    if (name) name->setString("  " + data::Lang::getInstance()->getWord(data::text::CANCEL) + "  ");
    return true;
}

void TransGate::QuitListItem::choiceReal() {
    if (owner) owner->removeFromParent();
}
