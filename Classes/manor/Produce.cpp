// The production list: a product keeps its row (and its place) for the life of the screen, new products go
// to the end, one-time products leave once made; material labels recolour as the stock changes.
#include "Classes/manor/Produce.h"
#include "Classes/data/Amounts.h"
#include "Classes/shell/ScreenKit.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/PressAndHold.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/UIConstants.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"

#include <algorithm>

using screenkit::intOf;
using screenkit::textOf;

// Keeps the production list in step with data::Item. updateList fetches the player's products,
// drops rows whose product is gone and passes each product to its cached row, where setData
// rebuilds the row's look. Opening the screen, a task completed while it is open and a successful
// single build all lead to updateList; stock changes go straight to the rows, which recolour their
// labels without a rebuild. A tap on a row makes one piece, while a hold opens ProduceBatch, which
// makes a chosen number.
std::shared_ptr<Produce> Produce::create() {
    auto layer = std::make_shared<Produce>();
    layer->init();
    return layer;
}

void Produce::init() {
    page = loadPage("produce.csb");
    // Without a page the list stays null, and updateList and listResize return at once.
    if (!page) return;
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    if (platform::Node *panel = QuilUtils::seekChildByName(page, "Panel_1")) panel->setContentSize(window);
    auto *back = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(page, "gobackBtnArea");
    wireBack(
        back, [this] { backExe(); }, false);
    if (back) back->setSwallowTouches(false);
    divider = QuilUtils::seekChildByName(page, "Image_1_0");
    hint = QuilUtils::seekChildByName(page, "tip");
    list = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(page, "list");
    platform::ui::WidgetPtr header;
    if (list) {
        // The row patterns have to be kept before the list is emptied below, since each row is
        // cloned from them. `header` likewise holds a shared reference, so the heading survives
        // removeAllItems and can be put back.
        templates.keep(list, {"listitem", "widthlistitem"});
        if (platform::Node *head = list->getChildByName("listitem_0"))
            header = std::dynamic_pointer_cast<platform::ui::Widget>(head->self());
    }
    listenToBoard();
    if (auto *sparkles = QuilUtils::seekChildByNameWithRetType<platform::ui::ParticleSystem>(page, "Particle_1"))
        sparkles->setPosVar({window.width * 0.5f, window.height * 75 * 0.0078125f});
    addEventPool(data::Task::getInstance()->addListener(data::Task::TASK_COMPLETE,
                                                        [this] {
                                                            // A closed screen skips the refresh, because
                                                            // openProduce runs updateList anyway.
                                                            if (open) updateList();
                                                        }),
                 data::Task::getInstance());
    if (list) {
        list->removeAllItems();
        // The heading goes back as item 0; updateList counts on this and starts its removals at
        // index 1.
        if (header) list->pushBackCustomItem(header);
    }
}

platform::NodePtr Produce::getPattern(bool wide) const { return templates.clone(wide ? "widthlistitem" : "listitem"); }

void Produce::openProduce() {
    open = true;
    updateList();
}

void Produce::backExe() {
    // Cleared before the switch, so tasks completed from now on no longer refresh the list.
    open = false;
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::MAIN);
}

void Produce::updateList() {
    if (!list) return;
    platform::VariantList products = data::Item::getInstance()->getUserProducts();
    std::vector<int> ids;
    for (const platform::Variant &p : products)
        ids.push_back(p.get("iid").asInt());
    // Rows of products that left the list (made once, or a tool moved to its next tier).
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(list->getItems().size()) - 1; i >= 1; --i) {
        // Walking from the last row up to row 1 means a removal shifts only rows already checked.
        // A removed row stays in the `rows` cache.
        auto *item = dynamic_cast<Item *>(list->getItem(i));
        if (item && std::find(ids.begin(), ids.end(), item->getID()) == ids.end()) list->removeItem(i);
    }
    // `listed` marks the first call: an empty first product list would equal the empty `lastList`,
    // and the refresh and the hint below would be skipped.
    if (listed && products == lastList) return;
    listed = true;
    lastList = products;
    for (const platform::Variant &product : products) {
        // rowFor gives the same row for the same iid and calls the factory only for a new one, so
        // a touch or listener on a row survives the refresh.
        std::shared_ptr<Item> item = rows.rowFor(product.get("iid").asInt(), [this] { return Item::create(this); });
        item->setData(product);
        // A row already listed keeps its place; a new one, or one that had left and returns, goes
        // to the end.
        if (list->getIndex(item.get()) < 0) list->pushBackCustomItem(item);
    }
    list->refreshView();
    // The hint shows until the player owns at least one HINT_BUILDING.
    if (hint) hint->setVisible(data::Building::getInstance()->getUserBuildAmountByBID(HINT_BUILDING) < 1);
}

void Produce::listResize() {
    if (!list) return;
    // The returned height is already in the space of the divider's parent, so it can be set
    // directly.
    const float bottom = fitListAboveBoard(*list, divider);
    if (divider) divider->setPositionY(bottom);
}

void Produce::showInfo(const std::string &text, platform::Node *anchor) {
    toggleSummary("Textpop", SUMMARY_Z, text, anchor);
}

void Produce::addBatchPop(const platform::VariantMap &row) {
    if (auto popup = ProduceBatch::create(row)) addChild(popup, BATCH_Z);
}

// ---- one product row ----

std::shared_ptr<Produce::Item> Produce::Item::create(Produce *delegate) {
    auto item = std::make_shared<Item>();
    item->delegate = delegate;
    item->setAnchorPoint({0.5f, 0.5f});
    return item;
}

// Takes a fresh copy of the product and replaces the whole pattern, so it can be called again on
// the same row. The material labels, stars, touch areas and info button all belong to the new
// pattern; the stock listener belongs to the row and is added once.
void Produce::Item::setData(const platform::Variant &value) {
    row = value.asMap();
    iid = intOf(row, "iid");
    const std::string name = textOf(row, "name");
    // Let go later: this may run inside a touch on the old pattern.
    screenkit::removeLater(pattern);
    // These are plain pointers to labels of the old pattern, so they are dropped before that
    // pattern goes.
    materials.clear();
    // size() counts bytes, not letters: a name of 12 bytes still takes the normal pattern, one of
    // 13 the wide one.
    pattern = screenkit::centreInRow(this, delegate->getPattern(name.size() > 12));
    if (!pattern) return;

    // The material labels, left to right, wrapping once onto a second line.
    auto *consume = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "consume");
    if (consume) {
        platform::Node *panel = consume->getParent();
        const float width = panel->getContentSize().width;
        const float y = consume->getPositionY();
        float x = 0, lineY = y;
        for (const platform::Variant &entry : platform::lookup(row, "produce").asList()) {
            const platform::VariantMap &m = entry.asMap();
            auto label = std::dynamic_pointer_cast<platform::ui::Text>(platform::ui::cloneNode(*consume));
            // Stopping, rather than skipping one entry, keeps materials[i] matched to the i-th
            // entry of "produce", which updateMaterial relies on.
            if (!label) break;
            label->setString(data::amountText(textOf(m, "name"), intOf(m, "amount")) + " ");
            label->setTextColor(platform::lookup(m, "shortage").asBool() ? ui_constants::SHORTAGE : ui_constants::CREAM);
            const float w = label->getContentSize().width;
            // With a width of 400, a label of 120 at x = 300 would end at 420, so it starts the
            // second line. The test on x keeps an overwide first label where it is, and the test
            // on lineY allows one wrap; later labels run on along the second line.
            if (x > 0 && x + w > width && lineY == y) {
                x = 0;
                lineY = y - SECOND_LINE;
            }
            label->setPosition(x, lineY);
            label->setUserData(platform::Variant(intOf(m, "iid")));
            panel->addChild(label);
            materials.push_back(label.get());
            x += w + LABEL_GAP;
        }
        // The layout's own label served as the model for the clones, so it goes once they are
        // made.
        consume->removeFromParent();
    }

    if (auto *label = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "name")) {
        label->setString(name);
        screenkit::fitOnPlate(label, QuilUtils::seekChildByName(pattern, "nameback"));
    }
    data::Item *items = data::Item::getInstance();
    // The dot marks a product of which the player owns none.
    if (platform::Node *dot = QuilUtils::seekChildByName(pattern, "newdot"))
        dot->setVisible(items->getUserItemAmountByIID(iid) < 1);
    const int level = intOf(row, "level");
    for (int i = 1; i <= 5; ++i) {
        platform::Node *star = QuilUtils::seekChildByName(pattern, "star" + std::to_string(i));
        if (!star) continue;
        // At level 3, stars 1 and 2 are shown and 4 and 5 hidden, while star 3 keeps the state it
        // has in the layout.
        if (i < level) star->setVisible(true);
        if (i > level) star->setVisible(false);
    }
    if (platform::Node *nameback = QuilUtils::seekChildByName(pattern, "nameback")) nameback->setOpacity(140);
    // A space of -1 marks a one-time product; the hold is refused for it, so no batch can be asked
    // for.
    const bool oneTime = intOf(row, "space") == -1;
    PressAndHold::attach(QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(pattern, "namebackArea"),
                         {HOLD, [oneTime] { return !oneTime; }, nullptr, false, true},
                         {nullptr,
                          [this] {
                              if (platform::Node *nameback = QuilUtils::seekChildByName(pattern, "nameback"))
                                  nameback->setOpacity(140);
                              delegate->addBatchPop(row);
                          },
                          [this](bool held) {
                              // A release that ends a hold must not make a piece as well, since
                              // the hold has already opened the batch popup.
                              if (!held) build();
                          },
                          nullptr});
    platform::Node *infoBtn = QuilUtils::seekChildByName(pattern, "infoBtn");
    wireInfoButton(QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(infoBtn, "infoBtnArea"),
                   QuilUtils::seekChildByName(pattern, "infolight"), [this] { showInfo(); });
    // setData runs again whenever the list changes; without this flag each run would add another
    // listener and one stock change would be handled several times.
    if (!listening) {
        listening = true;
        addEventPool(items->addListener(data::Item::USER_ITEM_CHANGE,
                                        [this](const platform::VariantMap &change) { updateMaterial(change); }),
                     items);
    }
}

// Applies one stock change to the row in place. `updating` turns away a nested call that arrives
// while the labels are being recoloured.
void Produce::Item::updateMaterial(const platform::VariantMap &change) {
    if (updating || !pattern) return;
    updating = true;
    const int changed = intOf(change, "iid");
    const int total = intOf(change, "total");
    // A reference into `row`, so the new shortage flags stay in the data that is later handed to
    // the batch popup.
    platform::VariantList &needs = row["produce"].list();
    // Bounded by both lists, because there are fewer labels than needs when the pattern has no
    // "consume" label or a clone failed.
    for (std::size_t i = 0; i < needs.size() && i < materials.size(); ++i) {
        platform::VariantMap &m = needs[i].map();
        if (intOf(m, "iid") != changed) continue;
        // Exactly enough is no shortage: a need of 8 is short at a total of 7 and met at 8.
        const bool shortage = total < intOf(m, "amount");
        m["shortage"] = shortage;
        materials[i]->setTextColor(shortage ? ui_constants::SHORTAGE : ui_constants::CREAM);
    }
    if (platform::Node *dot = QuilUtils::seekChildByName(pattern, "newdot"))
        dot->setVisible(data::Item::getInstance()->getUserItemAmountByIID(iid) < 1);
    updating = false;
}

// Makes one piece and reports it: a failure goes to the tips, a success to the message board. The
// list is refreshed last, because that can take this very row out of it.
void Produce::Item::build() {
    data::Item *items = data::Item::getInstance();
    const data::Outcome made = items->produce(iid);
    Notice *notice = Notice::getInstance();
    if (!made) {
        SoundManager::getInstance()->playEffect(data::sound::LACKING);
        data::Lang *lang = data::Lang::getInstance();
        // With no shortfall listed the reason is the whole message; otherwise each lacking
        // material adds two lines, its name and then the tip for its iid.
        if (made.shortfall().empty()) {
            notice->postTips(lang->getWord(made.reason()), 1);
            return;
        }
        std::string text;
        for (const platform::Variant &material : made.shortfall())
            text += custom::formatText(lang->getWord(data::text::LACKS), {material.get("name").asString()}) + "\n" +
                    lang->getTipsByIID(material.get("iid").asInt()) + "\n";
        notice->postTips(text, 1);
        return;
    }
    SoundManager::getInstance()->playEffect(data::sound::FINISHED);
    notice->postBoard(custom::formatText(data::Lang::getInstance()->getWord(data::text::PRODUCED),
                                         {textOf(row, "name"), static_cast<std::int64_t>(1)}));
    // A one-time product leaves the player's list as it is made; updateList then drops its row (the cache
    // keeps the row alive until this touch is over).
    items->isProduceDisposable(iid);
    delegate->updateList();
}

void Produce::Item::showInfo() {
    platform::Node *anchor = pattern ? QuilUtils::seekChildByName(pattern, "nameback") : nullptr;
    // The light is put out at once, so its fade does not go on beside the open bubble.
    if (platform::Node *light = pattern ? QuilUtils::seekChildByName(pattern, "infolight") : nullptr)
        light->setVisible(false);
    // Without a name plate the bubble hangs on the row itself.
    delegate->showInfo(textOf(row, "summary"), anchor ? anchor : this);
}

// ---- the production batch ----

bool ProduceBatch::initPopup(const platform::VariantMap &from) {
    // The base popup has to be set up first, as the title and labels changed here belong to it;
    // its failure is passed on before they are touched.
    if (!PurchaseBatchPop::initPopup(from)) return false;
    showTitle(data::text::PRODUCE_HOW_MANY);
    if (auto *price = label("perPrice")) price->setVisible(false);
    return true;
}

void ProduceBatch::confirm(int n) {
    // The whole number is asked for in one call, and the success message uses the count in the
    // outcome rather than `n`.
    const data::Outcome made = data::Item::getInstance()->produce(iid(), n);
    data::Lang *lang = data::Lang::getInstance();
    if (!made)
        Notice::getInstance()->postTips(lang->getWord(made.reason()), 1);
    else
        Notice::getInstance()->postBoard(
            custom::formatText(lang->getWord(data::text::MADE), {static_cast<std::int64_t>(made.count()), name()}));
    // The popup closes after a failure too; the reason stays readable because it is posted through
    // Notice, not on the popup.
    close();
}
