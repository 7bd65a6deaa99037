// The cemetery screen, from "cemetery.csb"; its list is built again after every revival or burial.
#include "Classes/shell/HeroFigures.h"
#include "Classes/crusade/Cemetery.h"

#include "Classes/crusade/RevivalChoice.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Role.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/Summary.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"

using screenkit::figure;
using screenkit::setText;

namespace {

// Lists the dead heroes from data::Role, one cloned row each, and opens further popups from taps
// on a row. The screen owns the frame with the list and its templates; each row keeps a copy of
// its data and a plain pointer back to the screen. Rows send their taps to that screen, which adds
// the revival popup or toggles the summary text, so a row must not outlive it.
std::string word(int id) { return data::Lang::getInstance()->getWord(id); }

} // namespace

std::shared_ptr<Cemetery> Cemetery::create() {
    auto screen = std::make_shared<Cemetery>();
    if (!screen->init()) return nullptr;
    return screen;
}

bool Cemetery::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    // A layout that does not open makes create() return null; updateItems() below needs the list
    // that open() provides.
    if (!frame.open(this, "cemetery.csb", "gobackBtnArea", "item", "item_0")) return false;
    updateItems();
    // Centred across the window at 75/128 of its height in whole numbers: a height of 960 gives
    // 562.
    if (platform::Node *sparkles =
            QuilUtils::seekChildByName(QuilUtils::seekChildByName(frame.root(), "Panel_1"), "Particle_1"))
        sparkles->setPosition(window.width * 0.5f, static_cast<float>(static_cast<int>(window.height) * 75 / 128));
    return true;
}

void Cemetery::onEnter() {
    platform::Layer::onEnter();
    // Taken after the base class has entered and given back in onExit before the base class
    // leaves, so the two calls mirror each other.
    overlays.take(this, true);
}

void Cemetery::onExit() {
    overlays.giveBack(this);
    platform::Layer::onExit();
}

void Cemetery::updateItems() {
    platform::ui::ListView *list = frame.list();
    // This removes the head row as well, which is why a fresh clone of its template is put in
    // before the heroes.
    list->removeAllItems();
    if (platform::ui::Widget *head = frame.headTemplate())
        list->pushBackCustomItem(std::static_pointer_cast<platform::ui::Widget>(head->clone()));
    for (const platform::Variant &row : data::Role::getInstance()->getDeadRoles().asList()) {
        // A kind with no dead left gets no row.
        if (row.get("dead").asInt() <= 0) continue;
        if (auto item = ListItem::create(row.asMap(), this)) list->pushBackCustomItem(item);
    }
}

void Cemetery::showInfo(const std::string &text, platform::Node *anchor) {
    screenkit::toggleSummary(this, "Textpop", text, anchor, 100);
}

void Cemetery::revival(const platform::VariantMap &heroRow) {
    if (auto popup = RevivalChoice::create(heroRow)) {
        popup->setOwner(this);
        addChild(popup, 100);
    }
}

std::shared_ptr<Cemetery::ListItem> Cemetery::ListItem::create(const platform::VariantMap &row, Cemetery *owner) {
    auto item = std::make_shared<ListItem>();
    if (!item->init(row, owner)) return nullptr;
    return item;
}

bool Cemetery::ListItem::init(const platform::VariantMap &fallen, Cemetery *screen) {
    row = fallen;
    owner = screen;
    // The row's contents are a clone of the screen's template; without one, init fails and
    // updateItems() leaves this hero out.
    body = screenkit::cloneIntoRow(this, owner->rowTemplate());
    if (!body) return false;

    const platform::Variant hero = platform::Variant(row).get("role");
    setText(body, "nameTxt", hero.get("name").asString());
    setText(body, "number", "x" + std::to_string(platform::Variant(row).get("dead").asInt()));
    setText(body, "life", word(data::text::LIFE) + ": " + figure(hero, "life"));
    setText(body, "skill", word(data::text::SKILL) + ": " + hero.get("skill").asString());
    setText(body, "power", word(data::text::POWER) + ": " + figure(hero, "power"));
    setText(body, "speed", word(data::text::SPEED) + ": " + figure(hero, "speed"));
    screenkit::showLevelStars(body, hero.get("level").asInt());

    const platform::VariantMap heroRow = hero.asMap();
    // The handler runs long after init has returned, so it holds its own copy of the hero's data.
    screenkit::onRelease(body, "nameBack", [this, heroRow](platform::ui::Widget *) {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        owner->revival(heroRow);
    });

    platform::Node *light = QuilUtils::seekChildByName(body, "infolight");
    if (auto *info = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(body, "infoButtonArea")) {
        info->setTouchEnabled(true);
        info->addTouchEventListener([this, light](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            using platform::ui::TouchPhase;
            // The summary is opened by the end of the light's fade, so there is nothing to run
            // without the light.
            if (!light) return;
            if (phase == TouchPhase::Began) {
                // Also stops a fade still running from an earlier tap, together with the showInfo
                // call waiting at its end.
                light->stopAllActions();
                light->setOpacity(255);
            } else if (phase == TouchPhase::Moved) {
                light->setOpacity(0);
            } else if (phase == TouchPhase::Ended) {
                SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
                // The summary appears 0.3 seconds after the finger lifts, once the light has
                // faded.
                light->runAction(platform::Sequence::create(platform::FadeOut::create(0.3f),
                                                            platform::CallFunc::create([this] { showInfo(); })));
            }
        });
    }
    return true;
}

void Cemetery::ListItem::showInfo() {
    // Puts the light out for callers that come here without the tap's fade.
    if (platform::Node *light = QuilUtils::seekChildByName(body, "infolight")) light->setOpacity(0);
    const platform::Variant hero = platform::Variant(row).get("role");
    const std::string effect = hero.get("effect").get("name").asString();
    std::string text = hero.get("summary").asString() + "\n";
    text += QuilUtils::effectLine(effect) + "\n";
    text += word(data::text::SKILL) + ": " + hero.get("skill").asString() + "\n";
    text += heroFiguresLine(figure(hero, "life"), figure(hero, "power"), figure(hero, "speed"));
    // The text is anchored to this row's name, so it belongs to the row that was tapped.
    owner->showInfo(text, QuilUtils::seekChildByName(body, "nameBack"));
}
