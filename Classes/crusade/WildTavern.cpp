// The wild tavern, from "wildTarven.csb", and its purchase popup, from "wildTarvenPur.csb". The offer does
// not change after a purchase: the same hero may be bought again.
#include "Classes/shell/HeroFigures.h"
#include "Classes/crusade/WildTavern.h"

#include <algorithm>
#include "platform/ui/TextBase.h"

#include "Classes/crusade/CrusadeTexts.h"
#include "Classes/crusade/CrusadeUi.h"
#include "Classes/core/TextFormat.h"
#include "Classes/data/Amounts.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Role.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/BoardRoom.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Text.h"

#include <algorithm>

using crusade_ui::figure;
using crusade_ui::setText;

namespace {

// One line pair per missing item: how many are missing, and where such an item comes from.
std::string lackText(const platform::Variant &hero) {
    std::string text;
    const platform::Variant training = hero.get("train");
    // A missing lower hero stops the training before the items are looked at; say which one is needed.
    const platform::Variant required = training.get("role");
    if (required.get("lack").asInt() == 1) text += "缺少: 1个  " + required.get("name").asString() + "\r\n";
    for (const platform::Variant &item : training.get("items").asList()) {
        const int lack = item.get("lack").asInt();
        if (lack >= 0) continue;
        text += "缺少: " + std::to_string(-lack) + "个  " + item.get("name").asString() + "\r\n";
        text += data::Lang::getInstance()->getTipsByIID(item.get("iid").asInt()) + "\r\n";
    }
    return text;
}

} // namespace

std::shared_ptr<WildTavern> WildTavern::create(int fid) {
    auto tavern = std::make_shared<WildTavern>();
    if (!tavern->init(fid)) return nullptr;
    return tavern;
}

bool WildTavern::init(int fid) {
    setContentSize(platform::Director::getInstance()->getVisibleSize());
    addChild(BlackMask::create());
    root = crusade_parts::loadScreenLayout(this, "wildTarven.csb");
    if (!root) return false;
    crusade_parts::onBack(root, "backBtnArea", [this](platform::ui::Widget *area) {
        area->setTouchEnabled(false);
        SoundManager::getInstance()->playEffect(14);
        removeFromParent();
    });
    auto *list = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(root, "list");
    if (!list) return false;
    crusade_parts::keepRowModels(list, {"listitem", "listitem_0"}, templates);
    list->removeAllItems();
    if (platform::ui::Widget *head = getTemplate("listitem_0"))
        list->pushBackCustomItem(std::static_pointer_cast<platform::ui::Widget>(head->self()));
    for (const platform::Variant &hero : data::Role::getInstance()->getTavern(fid).asList())
        if (auto row = TavernListItem::create(hero, this)) list->pushBackCustomItem(row);

    Notice *notice = Notice::getInstance();
    addEventPool(notice->addListener(Notice::FOLD, [this](const custom::NamedEvent &) { listResize(); }), notice);
    return true;
}

platform::ui::Widget *WildTavern::getTemplate(const std::string &name) const {
    return crusade_parts::findRowModel(templates, name);
}

void WildTavern::showBoard() {
    overlays.take(this, true);
    listResize();
}

void WildTavern::onExit() {
    overlays.giveBack(this);
    platform::ui::Layout::onExit();
}

void WildTavern::listResize() {
    auto *list = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(root, "list");
    reachDownToBoard(list);
}

void WildTavern::showInfo(const std::string &text, platform::Node *anchor) {
    crusade_parts::toggleSummary(this, "TextPop", text, anchor, 50);
}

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
    auto *text = dynamic_cast<platform::ui::TextBase *>(label);
    if (!text || !left || !right) return;
    const float x = label->getPositionX();
    const float leftEdge = left->getPositionX() + left->getContentSize().width * left->getScaleX() / 2;
    const float rightEdge = right->getPositionX() - right->getContentSize().width * right->getScaleX() / 2;
    const float half = std::min(x - leftEdge, rightEdge - x) - 10;
    if (half <= 0) return;
    text->setTextAreaSize({2 * half / std::max(0.01f, label->getScaleX()), 0});
    text->setShrinkToFit(true);
}

} // namespace

bool WildTavern::TavernListItem::init(const platform::Variant &heroRow, WildTavern *tavern) {
    row = heroRow;
    owner = tavern;
    row.map()["condition"] = row.get("train").get("items");
    platform::ui::Widget *model = owner->getTemplate("listitem");
    if (!model) return false;
    platform::Node *body = crusade_parts::cloneIntoRow(this, *model);

    setText(body, "name", row.get("name").asString());
    std::string price;
    for (const platform::Variant &item : row.get("condition").asList())
        price +=
            (price.empty() ? "" : "  ") + data::amountText(item.get("name").asString(), item.get("amount").asInt());
    setText(body, "price", price);

    platform::Node *nameback = QuilUtils::seekChildByName(body, "nameback");
    fitBetween(QuilUtils::seekChildByName(body, "price"), nameback, QuilUtils::seekChildByName(body, "infoBtnArea"));
    WildTavernDelegate *delegate = owner;
    crusade_parts::onRelease(body, "infoBtnArea", [this, delegate, nameback](platform::ui::Widget *) {
        SoundManager::getInstance()->playEffect(14);
        delegate->showInfo(infoText(), nameback);
    });
    crusade_parts::onRelease(body, "namebackArea", [this](platform::ui::Widget *) {
        SoundManager::getInstance()->playEffect(14);
        owner->showPurchase(row);
    });
    return true;
}

std::string WildTavern::TavernListItem::infoText() const {
    const std::string effect = row.get("effect").get("name").asString();
    std::string text = row.get("summary").asString();
    text += "\n" + QuilUtils::effectLine(effect) + "\n";
    text += "技能: " + row.get("skill").asString() + "\n";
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
    setContentSize(platform::Director::getInstance()->getVisibleSize());
    addChild(BlackMask::createClear());
    platform::Node *body = crusade_parts::loadScreenLayout(this, "wildTarvenPur.csb");
    if (!body) return false;
    setText(body, "title",
            custom::formatText(data::Lang::getInstance()->getWord(TITLE_TEXT), {row.get("name").asString()}));
    setText(body, "text1", "技能: " + row.get("skill").asString());
    setText(body, "text2",
            heroFiguresLine(figure(row, "life"), figure(row, "power"), figure(row, "speed")));
    crusade_parts::onRelease(body, "sureBtn", [this](platform::ui::Widget *button) {
        button->setTouchEnabled(false);
        SoundManager::getInstance()->playEffect(14);
        sureReal();
    });
    crusade_parts::onBack(body, "quitBtn", [this](platform::ui::Widget *) {
        SoundManager::getInstance()->playEffect(14);
        removeFromParent();
    });
    return true;
}

void WildTavern::PurchasePop::sureReal() {
    const platform::Variant result = data::Role::getInstance()->train(row.get("rid").asInt());
    Notice *notice = Notice::getInstance();
    const int code = result.get("code").asInt();
    if (code == 0) {
        SoundManager::getInstance()->playEffect(18);
        notice->postTips(row.get("name").asString() + "+1", 0);
    } else {
        SoundManager::getInstance()->playEffect(19);
        // Code 1 lists what is missing; any other refusal came from the save, and nothing was taken.
        const std::string text = code == 1 ? lackText(result.get("data"))
                                           : data::Lang::getInstance()->getWord(crusade_texts::RECRUIT_FAILED);
        notice->postTips(text, 1);
    }
    removeFromParent();
}
