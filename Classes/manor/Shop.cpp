// The shop list: one row per listed item, reused while the screen lives; a purchase refreshes the list so a
// one-time listing that was bought leaves it.
#include "Classes/manor/Shop.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/PurchaseBatchPop.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/PressAndHold.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/UIConstants.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"

#include <algorithm>

using screenkit::intOf;
using screenkit::textOf;

std::shared_ptr<Shop> Shop::create() {
    auto layer = std::make_shared<Shop>();
    layer->init();
    return layer;
}

// Builds the same screen and fills it straight away. Since openShop() is not called here, the open
// flag stays false and item changes do not refresh the list.
std::shared_ptr<Shop> Shop::create(int fid) {
    auto layer = create();
    layer->updateList(fid);
    return layer;
}

// Loads the page, takes the row patterns out of its list and subscribes to the events that refresh
// it. When the page is missing it returns before subscribing, with the list pointer still null,
// which the other methods check for.
void Shop::init() {
    page = loadPage("shop.csb");
    if (!page) return;
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    panel = QuilUtils::seekChildByName(page, "panel");
    wireBack(
        QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(page, "gobackBtnArea"), [this] { backReal(); },
        false);
    bottomMask = QuilUtils::seekChildByName(page, "bottomMask");
    listView = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(page, "list");
    platform::ui::WidgetPtr space;
    if (listView) {
        if (platform::Node *s = listView->getChildByName("space"))
            space = std::dynamic_pointer_cast<platform::ui::Widget>(s->self());
        // The patterns are children of the list, so they are kept before it is emptied. The
        // "space" widget survives the emptying through its shared pointer and goes back in at
        // index 0, ahead of the rows.
        templates.keep(listView, {"item", "itemHuge"});
        listView->removeAllItems();
        if (space) listView->pushBackCustomItem(space);
    }
    if (auto *sparkles = QuilUtils::seekChildByNameWithRetType<platform::ui::ParticleSystem>(page, "Particle_1"))
        sparkles->setPosVar({0.5f * window.width, 75 * 0.0078125f * window.height});
    listenToBoard();
    // A completed task refreshes whichever shop is shown, open or not; the item listener below
    // also asks for the open flag.
    addEventPool(data::Task::getInstance()->addListener(data::Task::TASK_COMPLETE, [this] { updateList(); }),
                 data::Task::getInstance());
    addEventPool(data::Item::getInstance()->addListener(data::Item::USER_ITEM_CHANGE,
                                                        [this] {
                                                            if (open) updateList();
                                                        }),
                 data::Item::getInstance());
}

platform::NodePtr Shop::getPattern(bool huge) const { return templates.clone(huge ? "itemHuge" : "item"); }

// Brings the rows in line with what the shop sells now, but removes none. With keepListing an
// unchanged listing is skipped; without it every listed row is rebuilt, which also marks it as
// present for the sweep in freshList().
void Shop::list(int fid, bool keepListing) {
    shopId = fid;
    if (platform::Node *hint = panel ? panel->getChildByName("tips") : nullptr)
        hint->setVisible(fid == 0 || fid == MANOR_SHOP);
    platform::VariantList listing = data::Item::getInstance()->getShopByFID(getShopId());
    if (keepListing) {
        // The listed flag is needed because an empty first listing would equal the empty
        // lastListing and look as if it had been shown already.
        if (listed && listing == lastListing) return;
        listed = true;
        lastListing = listing;
    }
    for (const platform::Variant &entry : listing) {
        // Rows are found by item id, so a listing seen before gets its old row back with new data.
        // It joins the list only if it is not there yet.
        std::shared_ptr<Item> item = rows.rowFor(entry.get("iid").asInt(), [this] { return Item::create(this); });
        item->setData(entry);
        if (listView && listView->getIndex(item.get()) < 0) listView->pushBackCustomItem(item);
    }
    if (listView) listView->refreshView();
}

// Refreshes the rows and then clears their marks, so that the next freshList() starts with none
// set. The busy flag turns away a refresh asked for while another is running.
void Shop::updateList(int fid) {
    if (busy) return;
    busy = true;
    list(fid, true);
    if (listView)
        for (std::size_t i = 1; i < listView->getItems().size(); ++i)
            if (auto *item = dynamic_cast<Item *>(listView->getItem(static_cast<std::ptrdiff_t>(i))))
                item->present = false;
    busy = false;
}

// Mark and sweep: list() marks the rows still sold, then unmarked ones are removed and the marks
// cleared. If items A, B and C were shown and only A and C are listed now, B has no mark and
// leaves.
void Shop::freshList() {
    if (busy) return;
    busy = true;
    list(shopId, false);
    if (listView) {
        // Runs from the end so that a removal does not shift the rows still to be visited, and
        // stops at 1 to spare the "space" widget.
        for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(listView->getItems().size()) - 1; i >= 1; --i) {
            auto *item = dynamic_cast<Item *>(listView->getItem(i));
            if (!item) continue;
            if (item->present)
                item->present = false;
            else
                listView->removeItem(i);
        }
    }
    busy = false;
}

void Shop::showtext(const std::string &text, platform::Node *anchor) {
    toggleSummary("Textpop", TEXTPOP_Z, text, anchor);
}

void Shop::addPurchaseBatchPop(const platform::VariantMap &row) {
    if (auto popup = PurchaseBatchPop::create(row)) addChild(popup, BATCH_Z);
}

void Shop::listResize() {
    if (!listView) return;
    const float bottom = fitListAboveBoard(*listView, bottomMask);
    // Sets the mask half its height above the list's bottom: a bottom of 200 and a mask 60 high
    // give 230.
    if (bottomMask) bottomMask->setPositionY(bottom + bottomMask->getContentSize().height / 2);
}

void Shop::backReal() {
    // From here on item changes no longer refresh the list, until openShop() sets the flag again.
    open = false;
    removeChildByName("Textpop");
    if (isManor()) {
        if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::MAIN);
        return;
    }
    screenkit::removeLater(this);
}

// ---- one listing ----

std::shared_ptr<Shop::Item> Shop::Item::create(Shop *delegate) {
    auto item = std::make_shared<Item>();
    item->delegate = delegate;
    item->setAnchorPoint({0.5f, 0.5f});
    return item;
}

// Rebuilds the row from one listing with a new copy of the pattern, so widgets and listeners of
// the old copy must not be used afterwards.
void Shop::Item::setData(const platform::Variant &value) {
    row = value.asMap();
    // Let go later: this may run inside a touch on the old pattern.
    screenkit::removeLater(pattern);
    const std::string name = textOf(row, "name");
    // The size counts bytes, not characters. In UTF-8 four Chinese characters take 12 bytes and
    // fit the normal pattern, while five take 15 and need the large one.
    const bool huge = name.size() > 12;
    pattern = screenkit::centreInRow(this, delegate->getPattern(huge));
    if (!pattern) return;
    bar = QuilUtils::seekChildByNameWithRetType<platform::ui::LoadingBar>(pattern, huge ? "hugeItemBar" : "itemBar");
    if (bar) bar->setPercent(0);
    platform::Node *nameback = QuilUtils::seekChildByName(pattern, "nameback");
    if (nameback) nameback->setOpacity(140);

    iid = intOf(row, "iid");
    if (auto *label = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "name"))
        label->setString(name);
    auto *price = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "price");
    if (price) {
        price->setString(custom::formatText(data::Lang::getInstance()->getWord(data::text::GOLD_PRICE),
                                            {static_cast<std::int64_t>(intOf(row, "price"))}));
        price->setTextColor(platform::lookup(row, "shortage").asBool() ? ui_constants::SHORTAGE : ui_constants::CREAM);
    }
    // Only the manor's shop shows the dot, and only while the player owns none of the item.
    if (platform::Node *dot = QuilUtils::seekChildByName(pattern, "newdot"))
        dot->setVisible(delegate->isManor() && intOf(data::Item::getInstance()->getUserItemByIID(iid), "amount") < 1);
    const int level = intOf(row, "level");
    // Level 3 shows stars 1 to 3 and hides 4 and 5; level 0 hides all five.
    for (int i = 1; i <= 5; ++i)
        if (platform::Node *star = QuilUtils::seekChildByName(pattern, "star" + std::to_string(i)))
            star->setVisible(level >= i);
    present = true;

    Shop *shop = delegate;
    // A listing whose space is -1 can be bought only one at a time, even in the manor's shop.
    const bool canBatch = intOf(row, "space") != -1;
    // A press ends in one of two ways: a full hold opens the batch purchase, and a release that
    // was not a hold buys one unit. The held flag keeps the release after a hold from buying
    // another.
    PressAndHold::attach(QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(pattern, "namebackArea"),
                         {HOLD, [shop, canBatch] { return canBatch && shop->isManor(); }, bar, false, true},
                         {nullptr,
                          [this, nameback] {
                              if (nameback) nameback->setOpacity(140);
                              delegate->addPurchaseBatchPop(row);
                          },
                          [this](bool held) {
                              if (!held) buyAction();
                          },
                          nullptr});
    platform::Node *infoBtn = QuilUtils::seekChildByName(pattern, "infoBtn");
    wireInfoButton(QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(infoBtn, "infoBtnArea"),
                   QuilUtils::seekChildByName(pattern, "infolight"), [this] { showinfo(); });
}

// Buys one unit and reports the outcome. A refusal shows its reason as text and leaves the list
// alone; a purchase goes to both the board and the tips.
void Shop::Item::buyAction() {
    Notice *notice = Notice::getInstance();
    Shop *shop = delegate;
    const data::Outcome purchase = data::Item::getInstance()->buy(shop->getShopId(), iid, 1);
    if (!purchase) {
        notice->postTips(purchase.reason() == data::reason::GOLD_SHORT
                             ? data::Lang::getInstance()->getWord(data::text::GOLD_SHORT) + "  "
                             : data::Lang::getInstance()->getWord(purchase.reason()),
                         1);
        return;
    }
    const std::string message = custom::formatText(data::Lang::getInstance()->getWord(data::text::BOUGHT),
                                                   {textOf(row, "name"), static_cast<std::int64_t>(1)});
    notice->postBoard(message);
    notice->postTips(message, 0);
    // Comes last because it rebuilds this row, or takes it off the list when the item is no longer
    // sold; the message above still needs the row's data.
    shop->freshList();
}

void Shop::Item::showinfo() {
    platform::Node *anchor = pattern ? QuilUtils::seekChildByName(pattern, "nameback") : nullptr;
    // Without a name plate the summary is placed by the row itself.
    delegate->showtext(textOf(row, "summary"), anchor ? anchor : this);
}
