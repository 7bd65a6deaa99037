// The talent page and its rows.
#include "Classes/manor/Talent.h"

#include "Classes/data/SoundIds.h"
#include "Classes/data/Talent.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/BoardRoom.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"

// Builds a talent page from its layout and fills the list with one row per talent the player
// holds. Loading sets the row templates aside before the first fill, because both the page and its
// rows clone or reuse them afterwards. Later refreshes go through the same fill, which compares
// the data with what was last shown and leaves an unchanged list alone. A row reaches back to its
// page through a plain pointer, for its template and to show the full text when tapped.
std::shared_ptr<Talent> Talent::create() {
    auto layer = std::make_shared<Talent>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Talent::init() {
    root = loadPage("talent.csb");
    if (!root) return false;
    list = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(root, "list");
    if (!list) return false;
    templates.keep(list, {"panel", "widthpanel", "panel_0"});
    // The fill below takes the third template by index without a check, so a layout lacking one of
    // the three stops the page here.
    if (templates.all().size() != 3) return false;
    updateItems();

    if (auto *back = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(root, "goBackBtnArea")) {
        wireBack(
            back, [this] { backReal(); }, false);
        back->setSwallowTouches(false);
    }
    listenToBoard();
    setListLong();
    return true;
}

void Talent::updateItems() {
    platform::Variant rows = data::Talent::getInstance()->getUserTalentList();
    // Equal data keeps the existing rows. The null test lets the first fill through, since nothing
    // has been shown yet.
    if (!lastShown.isNull() && rows == lastShown) return;
    lastShown = rows;
    list->removeAllItems();
    // Clearing the list removed this heading row too, so it goes back in before the talents.
    list->pushBackCustomItem(templates.all()[2]);
    for (const platform::Variant &row : rows.asList())
        if (auto item = Item::create(row.asMap(), this)) list->pushBackCustomItem(item);
    if (rows.asList().empty())
        list->pushBackCustomItem(screenkit::emptyNote(list->getContentSize().width, data::text::NO_TALENT));
}

void Talent::setListLong() {
    if (!list) return;
    reachDownToBoard(list);
    // The foot sits on the list's bottom edge, so it is placed after the list has been fitted to
    // the board. A list at y 500 with height 400 and anchor 0.5 puts it at 300.
    if (platform::Node *foot = QuilUtils::seekChildByName(root, "Image_1_0"))
        foot->setPositionY(list->getPositionY() - list->getContentSize().height * list->getAnchorPoint().y);
}

void Talent::showInfo(const std::string &text, platform::Node *anchor) {
    toggleSummary("Textpop", SUMMARY_Z, text, anchor);
}

// Removes the text popup by the name showInfo gave it, so it does not stay on the page after the
// player leaves.
void Talent::backReal() {
    removeChildByName("Textpop");
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::VENTURE);
}

void Talent::updateProperty() {
    // A pending removal means the page was on its way out: it is cancelled and the board shown
    // again before the rows are refreshed.
    if (getActionByTag(REMOVE_TAG)) {
        stopActionByTag(REMOVE_TAG);
        showBoard();
    }
    updateItems();
}

// ---- a row

std::shared_ptr<Talent::Item> Talent::Item::create(const platform::VariantMap &row, Talent *owner) {
    auto item = std::make_shared<Item>();
    // Must be set before init, which asks the owner for the row template.
    item->owner = owner;
    if (!item->init(row)) return nullptr;
    return item;
}

bool Talent::Item::init(const platform::VariantMap &talentRow) {
    row = talentRow;
    const std::string name = platform::lookup(row, "name").asString();
    const std::string summary = platform::lookup(row, "summary").asString();
    // The length is in bytes, not characters: in UTF-8, four three-byte characters make 12 and
    // stay normal, a fifth makes 15 and takes the wide row.
    platform::Node *clone = screenkit::cloneIntoRow(this, owner->rowTemplate(name.size() > WIDE_NAME_BYTES));
    if (!clone) return false;

    platform::Node *nameBack = QuilUtils::seekChildByName(clone, "nameBack");
    if (nameBack) nameBack->setOpacity(140);
    screenkit::setText(QuilUtils::seekChildByName(clone, "name"), name);
    screenkit::setText(QuilUtils::seekChildByName(clone, "summary"), summary);
    if (auto *area = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(clone, "infoBtnArea")) {
        area->setTouchEnabled(true);
        area->addTouchEventListener(
            [this, name, summary, nameBack](platform::ui::Widget *, platform::ui::TouchPhase phase) {
                if (phase != platform::ui::TouchPhase::Ended) return;
                SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
                owner->showInfo(name + "\n" + summary, nameBack);
            });
    }
    return true;
}
