// The pack screen: built once from "package.csb" over the pack as it is when the screen opens.
#include "Classes/crusade/Package.h"

#include "Classes/data/Crusade.h"
#include "Classes/data/SoundIds.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/Summary.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"

using screenkit::onRelease;

// Fills a list with a head row showing the pack's load and one ListItem for each pile that still
// holds something. Each row clones the layout's row template and keeps a raw pointer back to the
// screen, through which a tap shows the item's description. The rows are built in init and not
// refreshed here afterwards.
std::shared_ptr<Package> Package::create() {
    auto screen = std::make_shared<Package>();
    if (!screen->init()) return nullptr;
    return screen;
}

bool Package::init() {
    if (!frame.open(this, "package.csb", "backBtnArea", "item", "item_0")) return false;
    platform::ui::ListView *list = frame.list();
    list->removeAllItems();
    data::Crusade *crusade = data::Crusade::getInstance();
    if (platform::ui::Widget *head = frame.headTemplate()) {
        // The list takes shared ownership of what is pushed, so the raw template pointer is turned
        // into a shared one through self().
        auto headRow = std::static_pointer_cast<platform::ui::Widget>(head->self());
        if (auto *load = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(head, "packageLoad"))
            load->setString(std::to_string(crusade->getPackageSpace()) + "/" +
                            std::to_string(crusade->getPackageTotal()));
        list->pushBackCustomItem(headRow);
    }
    for (const platform::Variant &row : crusade->getPackage(true).asList()) {
        // A pile emptied on the way keeps its row in the save; the pack no longer holds it.
        if (row.get("current").asInt() <= 0) continue;
        // A row that cannot be built is left out, and the rest of the pack still shows.
        if (auto item = ListItem::create(row.asMap(), this)) list->pushBackCustomItem(item);
    }
    return true;
}

void Package::showInfo(const std::string &text, platform::Node *anchor) {
    screenkit::toggleSummary(this, "Textpop", text, anchor, 100);
}

std::shared_ptr<Package::ListItem> Package::ListItem::create(const platform::VariantMap &row, Package *owner) {
    auto item = std::make_shared<ListItem>();
    if (!item->init(row, owner)) return nullptr;
    return item;
}

bool Package::ListItem::init(const platform::VariantMap &pileRow, Package *screen) {
    row = pileRow;
    // The owner has to be set before the next step, which reaches the row template through it.
    owner = screen;
    platform::Node *body = screenkit::cloneIntoRow(this, owner->rowTemplate());
    if (!body) return false;

    platform::Node *nameback = QuilUtils::seekChildByName(body, "nameback");
    // 140 of 255 leaves the pill a little over half opaque.
    if (nameback) nameback->setOpacity(140);
    const platform::Variant item(row);
    if (auto *name = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(body, "itemname"))
        name->setString(item.get("name").asString());
    if (auto *count = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(body, "itemNum"))
        count->setString(std::to_string(item.get("current").asInt()));
    // The handlers below run long after init has returned, so they capture their own copy of this
    // text.
    const std::string summary = item.get("summary").asString();
    // The name's pill looks pressable, so it opens the description as the info button does.
    for (const char *opener : {"infoBtnArea", "nameback"})
        onRelease(body, opener, [this, summary, nameback](platform::ui::Widget *) {
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            owner->showInfo(summary, nameback);
        });
    screenkit::showLevelStars(body, item.get("level").asInt());
    return true;
}
