// The spoils screen. The lists show what the save holds: a row changes only after its move was kept.
#include "Classes/crusade/SettlementLayer.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBase.h"

#include <algorithm>
#include <cctype>
#include <vector>

using screenkit::get;

namespace {

// Moves items between the ground and the pack, with one list for each side. init copies the drops
// and the saved pack into rows. A tap on a row moves one piece and getAll moves as many as fit,
// both through transfer, which asks the crusade data first and touches the rows only when it
// agrees. Closing gives up what is left on the ground, but is refused while an item that takes no
// room still lies there, currencies excepted.
int spaceOf(const platform::VariantMap &row) { return std::max(0, get(row, "space").asInt()); }

// shutDown lets these stay on the ground, although other items without a size block closing.
bool isCurrency(int iid) { return iid == data::Item::GOLD || iid == data::Item::PREMIUM || iid == data::Item::POINT; }

void tip(const std::string &text) { Notice::getInstance()->postTips(text); }

} // namespace

// ---- a row

std::shared_ptr<SettlementLayer::ListItem>
SettlementLayer::ListItem::create(SettlementLayer *owner, const platform::VariantMap &row, int list) {
    auto item = std::make_shared<ListItem>();
    item->owner = owner;
    item->row = row;
    item->list = list;
    if (owner->itemTemplate) {
        // Each row gets its own clone, since the template is shared by both lists and was taken
        // out of the layout.
        platform::NodePtr look = owner->itemTemplate->clone();
        look->setVisible(true);
        look->setPosition(0, 0);
        look->setAnchorPoint({0, 0});
        item->setContentSize(look->getContentSize());
        item->addChild(look);
        if (platform::Node *back = screenkit::widget(look.get(), "backimage")) back->setOpacity(140);
        screenkit::setText(look.get(), "name", get(row, "name").asString());
    }
    // This comes after the clone is added, because setAmount looks for the "number" text among the
    // row's children.
    item->setAmount(get(row, "amount").asInt());
    item->setTouchEnabled(true);
    // A row sits in a scrolling list: a drag scrolls it instead of moving an item.
    item->setSwallowTouches(false);
    // The listener is stored in the item itself, so it captures a raw pointer; a shared one would
    // keep the row alive for good.
    item->addTouchEventListener([raw = item.get()](platform::ui::Widget *, platform::ui::TouchPhase phase) {
        if (phase == platform::ui::TouchPhase::Ended) raw->choiceIt();
    });
    return item;
}

int SettlementLayer::ListItem::getiid() const { return get(row, "iid").asInt(); }
int SettlementLayer::ListItem::getAmount() const { return get(row, "amount").asInt(); }

void SettlementLayer::ListItem::setAmount(int n) {
    // The row's data and its label change together; getAmount reads the data, never the label.
    row["amount"] = n;
    screenkit::setText(this, "number", std::to_string(n));
}

void SettlementLayer::ListItem::choiceIt() {
    if (owner) owner->transfer(this, 1);
}

// ---- the screen

std::shared_ptr<SettlementLayer> SettlementLayer::create(const platform::VariantList &drops) {
    auto layer = std::make_shared<SettlementLayer>();
    layer->init(drops);
    return layer;
}

SettlementLayer::~SettlementLayer() { clearEventPool(); }

void SettlementLayer::init(const platform::VariantList &drops) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setTouchEnabled(true);
    SoundManager::getInstance()->stopMusic();

    root = screenkit::addPopupLayout(this, "spoils.csb");
    if (!root) return;
    if (auto *panel = screenkit::widget(root, "Panel_1")) {
        panel->setContentSize(window);
        panel->doLayout();
    }
    dropList = dynamic_cast<platform::ui::ListView *>(screenkit::widget(root, "droplist"));
    packageList = dynamic_cast<platform::ui::ListView *>(screenkit::widget(root, "packagelist"));
    if (platform::ui::Widget *look = screenkit::widget(root, "dropItem")) {
        // Shared ownership is taken before the widget leaves its parent, or the removal could
        // destroy the template.
        itemTemplate = std::static_pointer_cast<platform::ui::Widget>(look->self());
        look->removeFromParent(false);
    }
    updatePackCapacity();

    // A window 1600 high makes each list 320 taller, one of 1280 leaves them alone, and a lower
    // one shrinks them.
    const float grow = window.height - 1280.0f;
    for (platform::ui::ListView *list : {dropList, packageList}) {
        if (!list) continue;
        const platform::Size s = list->getContentSize();
        list->setContentSize({s.width, s.height + grow});
    }
    // This has to follow the loop above, since it takes the drop list's new height.
    if (platform::Node *back = screenkit::widget(root, "listBack"); back && dropList)
        back->setContentSize({back->getContentSize().width, dropList->getContentSize().height + 18});

    platform::ui::Widget *shut = screenkit::widget(root, "shutdownArea");
    platform::ui::Widget *all = screenkit::widget(root, "getallArea");
    back_key::setButton(shut);
    screenkit::onRelease(shut, [this] { shutDown(); });
    screenkit::onRelease(all, [this] { getAll(); });

    // The pack counts a pile under "current" and the drops under "amount". Copying the count to
    // "amount" lets both kinds of row share the same code.
    for (const platform::Variant &v : data::Crusade::getInstance()->getPackage(true).asList()) {
        platform::VariantMap row = v.asMap();
        row["amount"] = get(row, "current").asInt();
        package.push_back(row);
    }
    drop = drops;
    upDateItems();

    addChild(Notice::getInstance()->getTips(), Notice::TIPS_Z_ORDER, "tips");
    platform::ui::WidgetPtr shutPtr, allPtr;
    if (shut) shutPtr = std::static_pointer_cast<platform::ui::Widget>(shut->self());
    if (all) allPtr = std::static_pointer_cast<platform::ui::Widget>(all->self());
    tutorial::attach(this, tutorial::SETTLEMENT, {{16, shutPtr}, {17, allPtr}});
    data::Guid::getInstance()->showGuid(data::lesson::SETTLEMENT);
}

void SettlementLayer::addRow(int list, const platform::VariantMap &row, int amount) {
    platform::ui::ListView *view = list == PACK_LIST ? packageList : dropList;
    if (!view) return;
    // The given amount replaces the one in the source row: when 2 of 5 pieces move, transfer
    // passes a row that already says 3, and the new row must say 2.
    platform::VariantMap copy = row;
    copy["amount"] = amount;
    view->pushBackCustomItem(ListItem::create(this, copy, list));
}

// Builds both lists from the copies made in init. transfer changes only the rows and not these
// copies, so this belongs before the first move.
void SettlementLayer::upDateItems() {
    if (dropList) dropList->removeAllItems();
    if (packageList) packageList->removeAllItems();
    for (const platform::Variant &v : drop)
        if (get(v.asMap(), "amount").asInt() > 0) addRow(DROP_LIST, v.asMap(), get(v.asMap(), "amount").asInt());
    for (const platform::Variant &v : package)
        if (get(v.asMap(), "amount").asInt() > 0) addRow(PACK_LIST, v.asMap(), get(v.asMap(), "amount").asInt());
}

void SettlementLayer::updatePackCapacity() {
    auto *label = root ? dynamic_cast<platform::ui::TextBase *>(screenkit::widget(root, "capacity")) : nullptr;
    if (!label) return;
    const std::string &was = label->getString();
    std::size_t keep = 0;
    // Keeps the label's wording up to its first digit or slash: "Pack 3/40" keeps "Pack " and gets
    // new numbers. The cast is needed because isdigit is undefined for negative values, which
    // bytes of non-ASCII text can have.
    while (keep < was.size() && !std::isdigit(static_cast<unsigned char>(was[keep])) && was[keep] != '/')
        ++keep;
    data::Crusade *crusade = data::Crusade::getInstance();
    label->setString(was.substr(0, keep) + std::to_string(crusade->getPackageSpace()) + "/" +
                     std::to_string(crusade->getPackageTotal()));
}

// Finds the first row with this item id, or null when the list has none, in which case transfer
// adds a row.
SettlementLayer::ListItem *SettlementLayer::rowOf(int list, int iid) const {
    platform::ui::ListView *view = list == PACK_LIST ? packageList : dropList;
    if (!view) return nullptr;
    for (const platform::ui::WidgetPtr &w : view->getItems())
        if (auto *item = dynamic_cast<ListItem *>(w.get()); item && item->getiid() == iid) return item;
    return nullptr;
}

void SettlementLayer::transfer(ListItem *item, int n) {
    if (!item || n < 1) return;
    // The row may leave its list below; keep it alive until the move is done.
    platform::NodePtr keep = item->self();
    data::Crusade *crusade = data::Crusade::getInstance();
    const int iid = item->getiid();
    const std::string name = get(item->getRow(), "name").asString();
    const int from = item->getList();
    const int to = from == PACK_LIST ? DROP_LIST : PACK_LIST;
    // The data moves before the screen does, so a refused move leaves both rows as they were.
    const int code = from == PACK_LIST ? crusade->packageToDrop(iid, n) : crusade->dropToPackage(iid, n);
    // A refused drop is always reported, a refused pick-up only for code 2, the full pack.
    if (code != 0) {
        if (from == PACK_LIST)
            tip(data::Lang::getInstance()->getWord(data::text::DROP_FAILED));
        else if (code == 2)
            tip(data::Lang::getInstance()->getWord(data::text::PACK_FULL));
        updatePackCapacity();
        return;
    }
    item->decrease(n);
    if (ListItem *other = rowOf(to, iid))
        other->increase(n);
    else
        addRow(to, item->getRow(), n);
    // An emptied row leaves its list here, so callers must not walk the live list while calling
    // transfer.
    if (item->getAmount() < 1) {
        platform::ui::ListView *view = from == PACK_LIST ? packageList : dropList;
        // The index is looked up at this moment, as earlier removals shift the rows.
        if (view) view->removeItem(view->getIndex(item));
    }
    tip(custom::formatText(
        data::Lang::getInstance()->getWord(from == PACK_LIST ? data::text::DROPPED : data::text::PICKED_UP), {name}));
    updatePackCapacity();
}

void SettlementLayer::getAll() {
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::DONE);
    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
    if (!dropList) return;
    // transfer may take rows out of the list, so the loop runs over a copy, whose shared pointers
    // also keep removed rows alive.
    std::vector<platform::NodePtr> rows;
    for (const platform::ui::WidgetPtr &w : dropList->getItems())
        rows.push_back(w);
    data::Crusade *crusade = data::Crusade::getInstance();
    bool missed = false;
    for (const platform::NodePtr &node : rows) {
        auto *item = dynamic_cast<ListItem *>(node.get());
        if (!item) continue;
        const int space = spaceOf(item->getRow());
        const int amount = item->getAmount();
        // An item that takes no room goes into the pack whole.
        int n = amount;
        if (space > 0) {
            // Read again for every row, because each transfer before it may have used up room.
            const int free = crusade->getPackageTotal() - crusade->getPackageSpace();
            if (free < space) missed = true;
            // With 7 free, a size of 3 and 5 pieces, 7 / 3 lets 2 go over. With 2 free nothing
            // fits, n is 0 and the row is skipped. The max treats an overfull pack as having no
            // room.
            n = std::min(amount, std::max(0, free) / space);
        }
        if (n >= 1) transfer(item, n);
    }
    // Told once after the loop, so the tips of the single moves come before it.
    if (missed) tip(data::Lang::getInstance()->getWord(data::text::PACK_FULL));
}

void SettlementLayer::shutDown() {
    // The check runs before anything is cleared, so a refused close leaves the ground and the
    // screen untouched.
    if (dropList)
        for (const platform::ui::WidgetPtr &w : dropList->getItems()) {
            auto *item = dynamic_cast<ListItem *>(w.get());
            if (item && spaceOf(item->getRow()) == 0 && !isCurrency(item->getiid())) {
                tip(data::Lang::getInstance()->getWord(data::text::KEEP_FREE_ITEMS));
                return;
            }
        }
    // What is left on the ground is given up now, by the player's own choice.
    data::Crusade::getInstance()->dropsClear();
    // The close action may remove this layer, and the action itself is stored in it. This
    // reference keeps both alive until the call returns.
    platform::NodePtr keep = self();
    if (closeAction)
        closeAction();
    else
        removeFromParent();
}
