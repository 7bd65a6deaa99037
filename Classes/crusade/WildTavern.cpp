// The wild tavern, from "wildTarven.csb", and its purchase popup, from "wildTarvenPur.csb". The offer does
// not change after a purchase: the same hero may be bought again.
#include "Classes/crusade/WildTavern.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Amounts.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Role.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/BoardRoom.h"
#include "Classes/shell/HeroFigures.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/Summary.h"
#include "Classes/shell/TrainingShortfall.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBase.h"

#include <algorithm>

using screenkit::figure;
using screenkit::setText;

// Fills a list with the heroes one tavern offers, shows their details, and lets the player recruit
// them. The offers come from data::Role by tavern id, and each row keeps its own hero data for the
// two tap handlers it sets up. Both taps go back to the tavern: one toggles a summary beside the
// row, the other adds a purchase popup as a child. Confirming there trains the hero through
// data::Role, posts a tip with the result and removes the popup. Objects are made in two steps,
// and a failed init makes create return null. The overlays taken in showBoard are given back in
// onExit.
std::shared_ptr<WildTavern> WildTavern::create(int fid) {
    auto tavern = std::make_shared<WildTavern>();
    if (!tavern->init(fid)) return nullptr;
    return tavern;
}

bool WildTavern::init(int fid) {
    if (!frame.open(this, "wildTarven.csb", "backBtnArea", "listitem", "listitem_0")) return false;
    platform::ui::ListView *list = frame.list();
    // The list is emptied before the head is pushed, so the head comes first and the hero rows
    // follow it.
    list->removeAllItems();
    if (platform::ui::Widget *head = frame.headTemplate())
        list->pushBackCustomItem(std::static_pointer_cast<platform::ui::Widget>(head->self()));
    // A row that cannot be built is skipped, and the other heroes are still listed.
    for (const platform::Variant &hero : data::Role::getInstance()->getTavern(fid).asList())
        if (auto row = TavernListItem::create(hero, this)) list->pushBackCustomItem(row);

    Notice *notice = Notice::getInstance();
    // The callback captures this, so it must not run after the tavern is gone; the registration
    // goes into the event pool together with the notice it listens to.
    addEventPool(notice->addListener(Notice::FOLD, [this] { listResize(); }), notice);
    return true;
}

void WildTavern::showBoard() {
    overlays.take(this, true);
    listResize();
}

void WildTavern::onExit() {
    overlays.giveBack(this);
    platform::ui::Layout::onExit();
}

void WildTavern::listResize() { reachDownToBoard(frame.list()); }

void WildTavern::showInfo(const std::string &text, platform::Node *anchor) {
    screenkit::toggleSummary(this, "TextPop", text, anchor, 50);
}

// When the popup cannot be built, nothing is added and the tavern stays as it was.
void WildTavern::showPurchase(const platform::Variant &heroRow) {
    if (auto popup = PurchasePop::create(heroRow)) {
        popup->setPosition(0, 0);
        addChild(popup, 100);
    }
}

std::shared_ptr<WildTavern::TavernListItem> WildTavern::TavernListItem::create(const platform::Variant &heroRow,
                                                                               WildTavern *owner) {
    auto item = std::make_shared<TavernListItem>();
    if (!item->init(heroRow, owner)) return nullptr;
    return item;
}

namespace {

// A long price (a legendary hero costs three goods) shrinks to stay between the name plate and the info button.
void fitBetween(platform::Node *label, const platform::Node *left, const platform::Node *right) {
    // The cast gives null for a missing label as well as for one that is not a text, so the check
    // below covers both.
    auto *text = dynamic_cast<platform::ui::TextBase *>(label);
    if (!text || !left || !right) return;
    const float x = label->getPositionX();
    // Each edge is the node's position plus or minus half its scaled width, which assumes that
    // both neighbours are anchored at their centre.
    const float leftEdge = left->getPositionX() + left->getContentSize().width * left->getScaleX() / 2;
    const float rightEdge = right->getPositionX() - right->getContentSize().width * right->getScaleX() / 2;
    // The smaller distance counts on both sides, so the area stays centred on x. With x at 200, a
    // left edge at 120 and a right edge at 300, half is min(80, 100) - 10 = 70 and the text may be
    // 140 wide.
    const float half = std::min(x - leftEdge, rightEdge - x) - 10;
    if (half <= 0) return;
    // The width is given in the label's own units, so the scale is divided out: 140 at scale 0.5
    // becomes 280. The floor of 0.01 keeps a zero scale from dividing by zero.
    text->setTextAreaSize({2 * half / std::max(0.01f, label->getScaleX()), 0});
    text->setShrinkToFit(true);
}

} // namespace

bool WildTavern::TavernListItem::init(const platform::Variant &heroRow, WildTavern *tavern) {
    // Row and owner are stored before anything can fail, because the template comes from the owner
    // and the handlers read both long after init has returned.
    row = heroRow;
    owner = tavern;
    row.map()["condition"] = row.get("train").get("items");
    platform::Node *body = screenkit::cloneIntoRow(this, owner->rowTemplate());
    if (!body) return false;

    setText(body, "name", row.get("name").asString());
    std::string price;
    // Goods are joined by two spaces, with none before the first because price is still empty
    // then. In English this gives, for example, "Gold x1,200  Gold x5".
    for (const platform::Variant &item : row.get("condition").asList())
        price +=
            (price.empty() ? "" : "  ") + data::amountText(item.get("name").asString(), item.get("amount").asInt());
    setText(body, "price", price);

    platform::Node *nameback = QuilUtils::seekChildByName(body, "nameback");
    fitBetween(QuilUtils::seekChildByName(body, "price"), nameback, QuilUtils::seekChildByName(body, "infoBtnArea"));
    WildTavernDelegate *delegate = owner;
    // The handlers keep raw pointers to this row, the tavern and the name plate, so they may run
    // only while all three exist.
    screenkit::onRelease(body, "infoBtnArea", [this, delegate, nameback](platform::ui::Widget *) {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        delegate->showInfo(infoText(), nameback);
    });
    screenkit::onRelease(body, "namebackArea", [this](platform::ui::Widget *) {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        owner->showPurchase(row);
    });
    return true;
}

std::string WildTavern::TavernListItem::infoText() const {
    const std::string effect = row.get("effect").get("name").asString();
    std::string text = row.get("summary").asString();
    text += "\n" + QuilUtils::effectLine(effect) + "\n";
    text += heroFigure(data::text::SKILL, row.get("skill").asString()) + "\n";
    text += heroFiguresLine(figure(row, "life"), figure(row, "power"), figure(row, "speed"));
    return text;
}

std::shared_ptr<WildTavern::PurchasePop> WildTavern::PurchasePop::create(const platform::Variant &heroRow) {
    auto popup = std::make_shared<PurchasePop>();
    if (!popup->init(heroRow)) return nullptr;
    return popup;
}

bool WildTavern::PurchasePop::init(const platform::Variant &heroRow) {
    row = heroRow;
    platform::Node *body = screenkit::addScreenLayout(this, BlackMask::createClear(), "wildTarvenPur.csb");
    if (!body) return false;
    setText(
        body, "title",
        custom::formatText(data::Lang::getInstance()->getWord(data::text::RECRUIT_ONE), {row.get("name").asString()}));
    setText(body, "text1", heroFigure(data::text::SKILL, row.get("skill").asString()));
    setText(body, "text2",
            heroFiguresLine(figure(row, "life"), figure(row, "power"), figure(row, "speed")));
    // The button is disabled before the training starts, so a quick second tap cannot train and
    // charge for another hero.
    screenkit::onRelease(body, "sureBtn", [this](platform::ui::Widget *button) {
        button->setTouchEnabled(false);
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        sureReal();
    });
    screenkit::closeOnBack(this, body, "quitBtn");
    return true;
}

void WildTavern::PurchasePop::sureReal() {
    // The outcome is tested as a success flag first; on failure its shortfall decides which text
    // is shown.
    const data::Outcome trained = data::Role::getInstance()->train(row.get("rid").asInt());
    Notice *notice = Notice::getInstance();
    if (trained) {
        SoundManager::getInstance()->playEffect(data::sound::FINISHED);
        notice->postTips(row.get("name").asString() + "+1", 0);
    } else {
        SoundManager::getInstance()->playEffect(data::sound::LACKING);
        // What is missing is listed; a refusal with nothing missing came from the save, and nothing was taken.
        const std::string text = !trained.shortfall().empty()
                                     ? trainingShortfallText(trained.shortfall(), /*nameHero=*/true)
                                     : data::Lang::getInstance()->getWord(data::text::RECRUIT_FAILED);
        notice->postTips(text, 1);
    }
    // The popup closes on success and on failure alike. This stays the last step, because the
    // parent may hold the last reference and no member may be used afterwards.
    removeFromParent();
}
