// The batch popup's page and the manor shop's batch purchase. The board line names the units the purse
// actually paid for (the stock after less the stock before), never the button's count.
#include "Classes/manor/PurchaseBatchPop.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/ManorPanel.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/RowCache.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "platform/ui/Text.h"

namespace {
// The order matches COUNTS in the header: index 0 is the area for 10 units and index 3 the one for
// 10000. The spellings are node names looked up in the page, so a changed one would leave its
// button without a handler.
constexpr const char *kCountAreas[4] = {"tenBtnArea", "hundredBtnArea", "thousandBtnArea", "tenTousandBtnArea"};
}

// Gives back null when the page or its panel cannot be found, so the caller has to check before
// adding the popup.
std::shared_ptr<PurchaseBatchPop> PurchaseBatchPop::create(const platform::VariantMap &row) {
    return make<PurchaseBatchPop>(row);
}

bool PurchaseBatchPop::initPopup(const platform::VariantMap &from) {
    // Copied before anything else, because showTitle() and the later purchase read the name and
    // iid from this member.
    row = from;
    platform::Node *page = screenkit::addScreenLayout(this, BlackMask::createClear(), "PurchaseBatch.csb");
    if (!page) return false;
    panel = QuilUtils::seekChildByName(page, "Panel");
    if (!panel) return false;
    showTitle(data::text::BUY_HOW_MANY);
    if (auto *price = label("perPrice"))
        price->setString(custom::formatText(data::Lang::getInstance()->getWord(data::text::UNIT_PRICE),
                                            {static_cast<std::int64_t>(platform::lookup(row, "price").asInt())}));
    if (auto *stock = label("tentxt")) stock->setString("");
    for (int i = 0; i < 4; ++i) {
        auto *area = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, kCountAreas[i]);
        if (!area) continue;
        area->setTouchEnabled(true);
        // The handler keeps its own copy of the count, since the loop is long over when a tap
        // comes: the area at i = 2 calls confirm(1000).
        const int n = COUNTS[i];
        area->addTouchEventListener([this, n](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            // The popup stays up until its delayed removal, so without this a second tap on the
            // same button could buy twice.
            sender->setTouchEnabled(false);
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            // Virtual, so a subclass changes what a count does while keeping this wiring.
            confirm(n);
        });
    }
    if (auto *quit = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, "quitBtnArea")) {
        back_key::setButton(quit);
        quit->setTouchEnabled(true);
        quit->addTouchEventListener([this](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            sender->setTouchEnabled(false);
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            close();
        });
    }
    return true;
}

void PurchaseBatchPop::confirm(int n) {
    // The outcome carries its own count, which can be below n: a tap on 1000 with gold for 340 is
    // reported as 340.
    const data::Outcome purchase = data::Item::getInstance()->buy(data::Item::MANOR_SHOP, iid(), n);
    if (!purchase) {
        // A shortage of gold has its own batch wording; for other refusals the reason itself
        // serves as the text id.
        Notice::getInstance()->postTips(purchase.reason() == data::reason::GOLD_SHORT
                                            ? data::Lang::getInstance()->getWord(data::text::GOLD_SHORT_BATCH) + " "
                                            : data::Lang::getInstance()->getWord(purchase.reason()),
                                        1);
    } else {
        Notice::getInstance()->postBoard(
            custom::formatText(data::Lang::getInstance()->getWord(data::text::BOUGHT_BATCH),
                               {name(), static_cast<std::int64_t>(purchase.count())}) +
            "  ");
    }
    // Closes after a refusal as well, so the disabled button need not be enabled again.
    close();
}

void PurchaseBatchPop::close() {
    // Released later, so the touch that asked for it finishes on a live widget.
    screenkit::removeLater(this);
}

// Searches below `panel`, which must be set first; callers test for null, as a page may lack the
// label.
platform::ui::Text *PurchaseBatchPop::label(const std::string &which) const {
    return QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(panel, which);
}

void PurchaseBatchPop::showTitle(int textId) {
    if (platform::ui::Text *title = label("title"))
        title->setString(custom::formatText(data::Lang::getInstance()->getWord(textId), {name()}));
}

int PurchaseBatchPop::iid() const { return platform::lookup(row, "iid").asInt(); }
std::string PurchaseBatchPop::name() const { return platform::lookup(row, "name").asString(); }
