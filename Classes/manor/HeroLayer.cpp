// The hero page and its rows. The list follows the heroes module: each training refreshes it, existing rows
// keep their place and only new kinds are inserted.
#include "Classes/manor/HeroLayer.h"
#include "Classes/shell/HeroFigures.h"

#include "Classes/data/Guid.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/Role.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/HeroChoicePopup.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/RecruitAsk.h"
#include "Classes/shell/BoardRoom.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Shows the player's heroes as rows of one list and leads from there to the recruiting, promotion
// and summary popups. updateList is the centre: init, a training event and updateProperty run it,
// and it compares the role data with `lastShown` before it touches a row. Rows are matched by hero
// id and marked as kept, so a row lives on while its hero stays in the data. A row holds a plain
// pointer to the page and calls back through it to open popups. Until the recruit button has been
// pressed, onEnter animates it; recruit ends that.
constexpr int PULSE_TAG = 0x4e1;

std::string field(const platform::VariantMap &row, const char *key) { return platform::lookup(row, key).asString(); }

} // namespace

// ---- the page

std::shared_ptr<HeroLayer> HeroLayer::create() {
    auto layer = std::make_shared<HeroLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool HeroLayer::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    platform::Node *loaded = loadPage("hero.csb");
    panel = loaded ? QuilUtils::seekChildByName(loaded, "Panel") : nullptr;
    if (!panel) return false;
    panel->setContentSize(window);
    if (auto *widget = dynamic_cast<platform::ui::Widget *>(loaded)) widget->doLayout();

    auto *back = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, "gobackBtnAra");
    // A lost touch goes back too, without the click.
    wireBack(
        back, [this] { backReal(); }, true);

    recruitBtnArea = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, "recruitBtnArea");
    recruitBtn = QuilUtils::seekChildByName(panel, "recruitBtn");
    if (recruitBtnArea) {
        recruitBtnArea->setTouchEnabled(true);
        recruitBtnArea->setSwallowTouches(true);
        recruitBtnArea->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            recruit();
        });
    }
    // Comes before the first updateList, because the rows are anchored through `guide` and would
    // be passed over while it is null.
    guide = &tutorial::attach(
        this, tutorial::HERO,
        {{BACK_GUIDE, back ? std::dynamic_pointer_cast<platform::ui::Widget>(back->self()) : nullptr},
         {RECRUIT_GUIDE,
          recruitBtnArea ? std::dynamic_pointer_cast<platform::ui::Widget>(recruitBtnArea->self()) : nullptr}});

    list = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(panel, "list");
    if (!list) return false;
    // Both rows must be taken before removeAllItems clears the list they sit in. The second goes
    // back in as item 0 and stays there, so hero rows start at item 1.
    templates.keep(list, {"listitem", "listitem_0"});
    if (templates.all().size() != 2) return false;
    list->removeAllItems();
    list->pushBackCustomItem(templates.all()[1]);
    updateList();

    // Centred across, at 75/128 of the height in whole numbers: 1280 gives 750, and 1400 gives
    // 820, the fraction dropped.
    if (auto *sparkles = QuilUtils::seekChildByNameWithRetType<platform::ui::ParticleSystem>(panel, "Particle_1"))
        sparkles->setPosition(window.width * 0.5f, static_cast<float>(static_cast<int>(window.height) * 75 / 128));

    data::Role *roles = data::Role::getInstance();
    addEventPool(roles->addListener(data::Role::ROLE_TRAIN, [this] { updateList(); }), roles);
    listenToBoard();
    listResize();
    return true;
}

void HeroLayer::onEnter() {
    ManorPanel::onEnter();
    if (!recruitBtnArea || data::Task::getInstance()->BtnIsTouched(RECRUIT_BUTTON)) return;
    // The recruit button was never pressed: it comes in, shows its new mark and pulses until it is.
    platform::Node *newdot = QuilUtils::seekChildByName(recruitBtnArea, "newdot");
    // A fade left from an earlier entry is stopped first, so that two never work on the same
    // opacity.
    recruitBtnArea->stopAllActions();
    recruitBtnArea->setOpacity(0);
    recruitBtnArea->runAction(
        platform::Sequence::create(platform::FadeIn::create(0.7f), platform::CallFunc::create([newdot] {
                                       if (newdot) newdot->setVisible(true);
                                   })));
    // onEnter can run many times for one page; the tag keeps a second pulse from being stacked on
    // the first. One beat takes a second, down to 127 and back to 255.
    if (recruitBtn && !recruitBtn->getActionByTag(PULSE_TAG)) {
        auto pulse = platform::RepeatForever::create(
            platform::Sequence::create(platform::FadeTo::create(0.5f, 127), platform::FadeTo::create(0.5f, 255)));
        pulse->setTag(PULSE_TAG);
        recruitBtn->runAction(pulse);
    }
}

void HeroLayer::onExit() { ManorPanel::onExit(); }

void HeroLayer::updateProperty() {
    // Shown again before the removal of the last visit ran: the page stays, with the board it lent meanwhile.
    if (getActionByTag(REMOVE_TAG)) {
        stopActionByTag(REMOVE_TAG);
        showBoard();
    }
    // Runs whether or not a removal was pending, and costs little when the heroes are unchanged,
    // as updateList then returns early.
    updateList();
}

// Reports the tutorial step first, then takes down an open summary so that it isn't still there on
// the next visit. Without a manor there is no panel to switch to.
void HeroLayer::backReal() {
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::HERO_BACK);
    removeChildByName("Textpop");
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::MAIN);
}

void HeroLayer::recruit() {
    data::Task::getInstance()->buttonCheck(RECRUIT_BUTTON);
    if (recruitBtnArea) {
        // Stopping comes before hiding the mark: the fade-in ends with a callback that would show
        // it again. A stopped fade also leaves the opacity where it was, perhaps near 127 in mid
        // pulse, so both nodes are set back to 255.
        recruitBtnArea->stopAllActions();
        recruitBtnArea->setOpacity(255);
        if (platform::Node *newdot = QuilUtils::seekChildByName(recruitBtnArea, "newdot")) newdot->setVisible(false);
    }
    if (recruitBtn) {
        recruitBtn->stopAllActions();
        recruitBtn->setOpacity(255);
    }
    // The child name serves as the guard: while a recruiting popup is up, another press adds none,
    // though the tutorial step below is still reported.
    if (!getChildByName("hero_gawala"))
        if (auto popup = RecruitAsk::create(data::Role::getInstance()->getRoleByRID(BASIC_HERO).asMap()))
            addChild(popup, 55, "hero_gawala");
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::RECRUIT_ASKED);
}

// Releases on two rows in quick succession still give one promotion list, since the name is looked
// up before a popup is built.
void HeroLayer::addTrainHeroPopup(int rid) {
    if (getChildByName("hero_choice")) return;
    if (auto popup = HeroChoicePopup::create(rid)) addChild(popup, 55, "hero_choice");
}

void HeroLayer::showInfo(const std::string &text, platform::Node *anchor) {
    toggleSummary("Textpop", SUMMARY_Z, text, anchor);
}

void HeroLayer::listResize() { reachDownToBoard(list); }

// `index` counts heroes from 0, without the top row: the first hero gets 15, the third 17.
void HeroLayer::registerRow(std::size_t index, const std::shared_ptr<HeroListItem> &item) {
    if (guide) guide->anchor(FIRST_ROW_GUIDE + static_cast<int>(index), item->getNameBack());
}

// Brings the list in line with the role data in three passes: unmark the present rows, update or
// insert one per hero, remove those left unmarked. `busy` turns a call made from within a refresh
// into a no-op, so each way out has to reset it.
void HeroLayer::updateList() {
    if (busy || !list) return;
    busy = true;
    platform::VariantList rows = data::Role::getInstance()->getUserRoles().asList();
    // With no heroes at the first call both lists are empty and equal, so the page shows just its
    // top row.
    if (rows.size() == lastShown.size() && platform::Variant(rows) == platform::Variant(lastShown)) {
        busy = false;
        return;
    }
    lastShown = rows;

    std::vector<std::shared_ptr<HeroListItem>> existing;
    // Starts at 1 to leave the top row out. A row counts as gone until the data names its hero
    // again.
    for (std::size_t i = 1; i < list->getItems().size(); ++i)
        if (auto item = std::dynamic_pointer_cast<HeroListItem>(list->getItems()[i])) {
            item->setKept(false);
            existing.push_back(item);
        }
    // Every row number of the last list is let go, so the tutorial never points at a row that is gone.
    for (std::size_t i = 0; i < rowsRegistered; ++i)
        if (guide) guide->unanchor(FIRST_ROW_GUIDE + static_cast<int>(i));

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const platform::VariantMap &row = rows[i].asMap();
        const int rid = platform::lookup(row, "rid").asInt();
        auto found =
            std::find_if(existing.begin(), existing.end(), [rid](const auto &item) { return item->getRid() == rid; });
        std::shared_ptr<HeroListItem> item;
        if (found != existing.end()) {
            item = *found;
            item->updateView(row);
        } else {
            item = HeroListItem::create(row, this);
            if (!item) continue;
            // One further than the data index because of the top row. With A and C shown and A, B,
            // C in the data, B has index 1 and becomes item 2, between them.
            list->insertCustomItem(item, static_cast<std::ptrdiff_t>(i + 1));
        }
        // Kept rows are anchored anew as well, since an insertion ahead of them changes their
        // number.
        registerRow(i, item);
    }
    rowsRegistered = rows.size();

    // Goes from the back, so a removal shifts only items already looked at, and stops at 1 to
    // spare the top row. The index is signed, so an empty list starts at -1 and the loop never
    // runs.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(list->getItems().size()) - 1; i >= 1; --i) {
        auto *item = dynamic_cast<HeroListItem *>(list->getItem(i));
        if (item && !item->isKept()) list->removeItem(i);
    }
    busy = false;
}

// ---- a row

std::shared_ptr<HeroLayer::HeroListItem> HeroLayer::HeroListItem::create(const platform::VariantMap &row,
                                                                         HeroLayer *owner) {
    auto item = std::make_shared<HeroListItem>();
    item->owner = owner;
    if (!item->init(row)) return nullptr;
    return item;
}

bool HeroLayer::HeroListItem::init(const platform::VariantMap &heroRow) {
    row = heroRow;
    rid = platform::lookup(row, "rid").asInt();
    // A new row has to count as kept from the start, or the removal pass of the same updateList
    // would take it out again.
    kept = true;
    platform::Node *clone = screenkit::cloneIntoRow(this, owner ? owner->rowTemplate() : nullptr);
    if (!clone) return false;
    clone->setVisible(true);

    screenkit::setText(QuilUtils::seekChildByName(clone, "name"), field(row, "name"));
    if (platform::Node *found = QuilUtils::seekChildByName(clone, "nameback"))
        nameback = std::dynamic_pointer_cast<platform::ui::Widget>(found->self());
    if (nameback) {
        nameback->setTouchEnabled(true);
        // A row sits in a scrolling list: a touch the list took over for a scroll opens nothing.
        nameback->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            if (owner) owner->addTrainHeroPopup(rid);
        });
    }
    const std::pair<const char *, std::string> figures[] = {
        {"skillinfo", heroFigure(data::text::SKILL, field(row, "skill"))},
        {"lifeinfo", heroFigure(data::text::LIFE, screenkit::figure(row, "life"))},
        {"powerInfo", heroFigure(data::text::POWER, screenkit::figure(row, "power"))},
        {"speedInfo", heroFigure(data::text::SPEED, screenkit::figure(row, "speed"))}};
    for (const auto &[name, line] : figures)
        screenkit::setText(QuilUtils::seekChildByName(clone, name), line);
    infolight = QuilUtils::seekChildByName(clone, "infolight");
    wireInfo();

    // A count below 1 hides the whole count tip instead of showing a zero; from 1 on the number is
    // written.
    if (platform::lookup(row, "amount").asInt() < 1) {
        if (platform::Node *tip = QuilUtils::seekChildByName(clone, "numtip")) tip->setVisible(false);
    } else {
        screenkit::setText(QuilUtils::seekChildByName(clone, "num"), field(row, "amount"));
    }
    screenkit::showLevelStars(clone, platform::lookup(row, "level").asInt());
    return true;
}

// Redraws the count alone, but stores the whole row, so the summary is built from the newest
// values. Marking the row as kept is what saves it from the removal pass.
void HeroLayer::HeroListItem::updateView(const platform::VariantMap &fresh) {
    row = fresh;
    screenkit::setText(QuilUtils::seekChildByName(this, "num"), field(fresh, "amount"));
    kept = true;
}

void HeroLayer::HeroListItem::wireInfo() {
    auto *area = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(this, "infoBtnArea");
    if (!area) return;
    area->setTouchEnabled(true);
    area->addTouchEventListener([this](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
        using platform::ui::TouchPhase;
        auto fadeLight = [this] {
            if (infolight) infolight->runAction(platform::FadeOut::create(0.3f));
        };
        switch (phase) {
        case TouchPhase::Began:
            // A fade from the last touch may still be running and would dim the light again, so it
            // is stopped before full opacity is set.
            if (infolight) {
                infolight->stopAllActions();
                infolight->setVisible(true);
                infolight->setOpacity(255);
            }
            break;
        case TouchPhase::Moved: {
            const platform::Vec2 a = sender->getTouchBeganPosition(), b = sender->getTouchMovePosition();
            // Measured in a straight line from where the touch began: an offset of 12 and 16 is
            // exactly 20 and keeps the light, 15 and 20 is 25 and hides it. Moving back doesn't
            // relight it; that takes a new touch.
            if (infolight && std::hypot(b.x - a.x, b.y - a.y) > 20) infolight->setVisible(false);
            break;
        }
        case TouchPhase::Ended:
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            fadeLight();
            showInfo();
            break;
        case TouchPhase::Cancelled:
            // A touch taken over by the list gets the click and the fade at most, and only if it
            // stayed near its start. The summary opens on a real release alone.
            if (screenkit::stayedNear(sender, 25)) {
                SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
                fadeLight();
            }
            break;
        }
    });
}

void HeroLayer::HeroListItem::showInfo() {
    if (infolight) infolight->setVisible(false);
    const platform::Variant &effect = platform::lookup(row, "effect");
    // An effect that isn't a map gives an empty name; the line break after the effect line is
    // added all the same.
    const std::string effectName = effect.isMap() ? platform::lookup(effect.asMap(), "name").asString() : "";
    std::string text = field(row, "summary") + "\n";
    text += QuilUtils::effectLine(effectName) + "\n";
    text += heroFigure(data::text::SKILL, field(row, "skill")) + "\n";
    text += heroFiguresLine(screenkit::figure(row, "life"), screenkit::figure(row, "power"),
                            screenkit::figure(row, "speed"));
    if (owner) owner->showInfo(text, nameback.get());
}
