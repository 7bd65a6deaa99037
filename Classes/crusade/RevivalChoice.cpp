// The revival popup, from "revival.csb". Each choice is one change of the save by the heroes module; the
// popup closes after it and the cemetery's list is built again.
#include "Classes/crusade/RevivalChoice.h"

#include "Classes/crusade/Cemetery.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Role.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "platform/ui/Text.h"

using screenkit::setText;

namespace {

// Fills the popup from one hero's row and offers revival, plus burial where the hero's id allows
// it. The row is copied into the popup, and the button handlers later take the id and name from
// that copy. Each handler first switches its own button off, then calls the heroes module, reports
// the result and closes the popup as its last step. The owner is optional; without one no list is
// rebuilt.
std::string word(int id) { return data::Lang::getInstance()->getWord(id); }

} // namespace

// Both ends of the range are refused: 110801 can be buried, 110802 to 110806 cannot, 110807 can
// again.
bool RevivalChoice::canBeBuried(int rid) { return rid < 110802 || rid > 110806; }

std::shared_ptr<RevivalChoice> RevivalChoice::create(const platform::VariantMap &heroRow) {
    auto popup = std::make_shared<RevivalChoice>();
    if (!popup->init(heroRow)) return nullptr;
    return popup;
}

bool RevivalChoice::init(const platform::VariantMap &heroRow) {
    // The handlers run after this call, when the caller's row may be gone, so the popup keeps its
    // own copy.
    hero = heroRow;
    platform::Node *root = screenkit::addScreenLayout(this, BlackMask::createClear(), "revival.csb");
    if (!root) return false;
    const platform::Variant row(hero);
    setText(root, "heroname", row.get("name").asString());
    // The price follows the hero's level, the reward is one badge.
    const platform::Variant price = row.get("revive");
    setText(root, "revivalconsume", price.get("name").asString() + " x" + std::to_string(price.get("amount").asInt()));
    const platform::Variant badge = data::Item::getInstance()->getItemByIID(data::Role::BURY_REWARD);
    setText(root, "buryget", badge.get("name").asString() + " x1");

    const bool buryable = canBeBuried(row.get("rid").asInt());
    setText(root, "revivalSummary", word(buryable ? data::text::REVIVE_OR_BURY : data::text::REVIVE_ONLY));
    if (!buryable) {
        platform::Node *panel = QuilUtils::seekChildByName(root, "Panel");
        // Each pair is a revival widget and its burial counterpart. The first takes the place of
        // the second, which frees the revival side for the note.
        const char *pairs[][2] = {{"revivalBtn", "buryBtn"},
                                  {"Text_3", "Text_3_0"},
                                  {"Text_1_0", "Text_1_0_0"},
                                  {"revivalconsume", "buryget"},
                                  {"revivalBtnArea", "buryBtnArea"}};
        for (const auto &pair : pairs) {
            platform::Node *from = QuilUtils::seekChildByName(panel, pair[0]);
            platform::Node *to = QuilUtils::seekChildByName(panel, pair[1]);
            // A pair with either widget missing is left where it is.
            if (from && to) from->setPosition(to->getPosition());
        }
        for (const char *name : {"buryBtn", "Text_3_0", "Text_1_0_0", "buryget"})
            if (platform::Node *node = QuilUtils::seekChildByName(panel, name)) node->setVisible(false);
        // The burial area is not among the hidden widgets and now shares its place with the
        // revival area. With touch off it cannot take the taps meant for revival.
        if (auto *area = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, "buryBtnArea"))
            area->setTouchEnabled(false);
        // Where the revival button stood, the reason there is nothing to bury with.
        if (auto *note = QuilUtils::seekChildByNameWithRetType<platform::ui::TextBase>(panel, "buryNote")) {
            note->setString(word(data::text::CANNOT_BURY));
            note->setVisible(true);
        }
    } else {
        // Attached only in this branch, so a hero who cannot be buried has no path to buryReal.
        screenkit::onRelease(root, "buryBtnArea", [this](platform::ui::Widget *area) {
            // Touch goes off before anything else, so a second tap cannot bury twice.
            area->setTouchEnabled(false);
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            buryReal();
        });
    }
    screenkit::onRelease(root, "revivalBtnArea", [this](platform::ui::Widget *area) {
        area->setTouchEnabled(false);
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        revivalReal();
    });
    screenkit::onBack(root, "quitBtnArea", [this](platform::ui::Widget *area) {
        area->setTouchEnabled(false);
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        close();
    });
    return true;
}

void RevivalChoice::revivalReal() {
    const platform::Variant row(hero);
    Notice *notice = Notice::getInstance();
    // The outcome counts as true on success; otherwise reason() gives the id of the text to show.
    const data::Outcome revived = data::Role::getInstance()->revive(row.get("rid").asInt());
    if (revived) {
        notice->postBoard(word(data::text::HERO) + row.get("name").asString() + word(data::text::STANDS_UP));
        // Only a revival that worked changes the cemetery's list, so a refusal leaves it as it is.
        if (owner) owner->updateItems();
    } else {
        notice->postTips(word(revived.reason()), 0);
    }
    // The popup closes after a refusal too, so the button switched off by the tap never has to be
    // switched on again.
    close();
}

void RevivalChoice::buryReal() {
    const platform::Variant row(hero);
    Notice *notice = Notice::getInstance();
    // Unlike revive, this returns a number: 1 is success, and anything else is reported as a
    // failure.
    if (data::Role::getInstance()->bury(row.get("rid").asInt()) == 1)
        notice->postBoard(word(data::text::BURIED) + word(data::text::HERO) + row.get("name").asString());
    else
        notice->postTips(word(data::text::BURIAL_FAILED), 0);
    // Rebuilt after either result, so the list shows what the save holds now.
    if (owner) owner->updateItems();
    close();
}

// Last thing a handler does: the popup may go with it.
void RevivalChoice::close() { removeFromParent(); }
