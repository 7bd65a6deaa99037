// The expedition preparation panel and its rows.
#include "Classes/crusade/VentureLayer.h"

#include <utility>

#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/Role.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/Navigator.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextBase.h"

#include <algorithm>

using screenkit::get;

namespace {

// Drives the preparation for an expedition: units move between home and party through
// data::Crusade, and the screen follows its change events. A tap or hold on a row calls the data
// module, which holds the numbers; the row and the panel's totals then read them back in their
// listeners, so neither keeps a count of its own. The rows are rebuilt from templates whenever the
// panel is shown or a role is trained. The departure button stays hidden until its task unlocks
// it, and goVenture checks the party and the food before leaving for the map.
constexpr int REPEAT_TAG = 12;
constexpr int PULSE_TAG = 13;
constexpr int NUMBER_PULSE_TAG = 14;
constexpr int TASK_RESULT_BUTTON = 310101;

// A text of the table, with the trailing blanks the tips have always had.
void tip(int textId, const char *pad = "  ") {
    Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(textId) + pad);
}

// Turns a raw widget into a shared pointer through self(), so the holder shares ownership. Null
// gives an empty pointer, which lets callers pass the result of a failed lookup straight on.
platform::ui::WidgetPtr ptrOf(platform::ui::Widget *w) {
    return w ? std::static_pointer_cast<platform::ui::Widget>(w->self()) : nullptr;
}

} // namespace

// ---- a row

std::shared_ptr<VentureLayer::CrusadeListItem> VentureLayer::CrusadeListItem::create(VentureLayer *owner,
                                                                                     const platform::VariantMap &row) {
    // Owner and row must be set before init runs, because init clones the owner's template and
    // reads the name, count and id from the row.
    auto item = std::make_shared<CrusadeListItem>();
    item->owner = owner;
    item->row = row;
    item->init();
    return item;
}

// The listeners capture this row, so they have to go when it does; rows are thrown away on every
// rebuild of the list.
VentureLayer::CrusadeListItem::~CrusadeListItem() { clearEventPool(); }

void VentureLayer::CrusadeListItem::init() {
    platform::NodePtr look = owner->getItemTemplate() ? owner->getItemTemplate()->clone() : nullptr;
    if (!look) return;
    look->setVisible(true);
    look->setAnchorPoint({0, 0});
    look->setPosition(0, 0);
    setContentSize(look->getContentSize());
    addChild(look);
    screenkit::setText(this, "name", get(row, "name").asString());
    const int current = get(row, "current").asInt();
    screenkit::setText(this, "number", current > 0 ? std::to_string(current) : "0");

    plusArea = screenkit::widget(this, "increaseBtnArea");
    minusArea = screenkit::widget(this, "decreaseBtnArea");
    wire(plusArea, screenkit::widget(this, "inlight"), true);
    wire(minusArea, screenkit::widget(this, "delight"), false);

    data::Crusade *crusade = data::Crusade::getInstance();
    // The key present in the data decides the kind: "iid" makes a supply and is tested first,
    // "rid" makes a hero. Each kind listens only to its own change event. A row with neither key
    // stays NONE, and its buttons move nothing.
    if (row.count("iid")) {
        kind = SUPPLY;
        id = get(row, "iid").asInt();
        addEventPool(crusade->addListener(data::Crusade::PACKAGE_CHANGE, [this] { onNumberChange(); }), crusade);
    } else if (row.count("rid")) {
        kind = HERO;
        id = get(row, "rid").asInt();
        addEventPool(crusade->addListener(data::Crusade::CARRIAGE_CHANGE, [this] { onNumberChange(); }), crusade);
    }
}

void VentureLayer::CrusadeListItem::wire(platform::ui::Widget *area, platform::Node *light, bool plus) {
    if (!area) return;
    area->setTouchEnabled(true);
    // The list scrolls when the finger drags past the row.
    area->setSwallowTouches(false);
    // Only the plus side reports to the guide. A held button needs this because repeat goes
    // through stepBy, which reports nothing, while a tap reports from increase.
    auto reportStep = [this, plus] {
        if (plus)
            data::Guid::getInstance()->updateGuidInfo(kind == HERO ? data::lesson_step::HERO_LOADED
                                                                   : data::lesson_step::SUPPLY_LOADED);
    };
    // Clears the hold timer and the counters. Stopping the tagged action is what keeps a touch
    // shorter than 0.7 seconds from turning into a hold.
    auto finish = [this, plus] {
        stopActionByTag(HOLD_TAG);
        (plus ? heldPlus : heldMinus) = false;
        repeats = 0;
    };
    area->addTouchEventListener([this, light, plus, reportStep, finish](platform::ui::Widget *,
                                                                        platform::ui::TouchPhase phase) {
        using platform::ui::TouchPhase;
        SoundManager *sound = SoundManager::getInstance();
        switch (phase) {
        case TouchPhase::Began: {
            if (light) {
                light->stopAllActions();
                light->setOpacity(255);
            }
            // The step is taken out of the member before it is called, so it cannot run twice.
            // Both areas of the row share this one slot: touching minus while the plus light is
            // still fading first carries out the waiting plus step.
            if (pendingStep) std::exchange(pendingStep, nullptr)();
            // After 0.7 seconds the touch becomes a hold. The flag is set before the first fast
            // step because repeat reads it to decide whether to go on.
            auto hold =
                platform::Sequence::create(platform::DelayTime::create(0.7f), platform::CallFunc::create([this, plus] {
                                               (plus ? heldPlus : heldMinus) = true;
                                               SoundManager::getInstance()->playEffect(data::sound::FAST_ADD, true);
                                               if (plus)
                                                   increaseFast();
                                               else
                                                   decreaseFast();
                                           }));
            hold->setTag(HOLD_TAG);
            runAction(hold);
            break;
        }
        case TouchPhase::Moved:
            if (light) light->setOpacity(0);
            break;
        case TouchPhase::Ended: {
            sound->stopAllEffects();
            sound->playEffect(data::sound::FAST_ADD);
            // The flag must be read here, since finish clears it below. A hold has already moved
            // its units, so it only reports; a tap still has its one unit to move.
            const bool held = plus ? heldPlus : heldMinus;
            std::function<void()> planned;
            if (held)
                reportStep();
            else
                planned = [this, plus] { plus ? increase() : decrease(); };
            if (light) {
                pendingStep = planned;
                light->runAction(
                    platform::Sequence::create(platform::FadeTo::create(0.3f, 0), platform::CallFunc::create([this] {
                                                   // The slot may be empty by now, because a new touch
                                                   // on the other area can have run the step while this
                                                   // light was fading.
                                                   if (pendingStep) std::exchange(pendingStep, nullptr)();
                                               })));
            } else if (planned) {
                planned();
            }
            finish();
            break;
        }
        // A cancelled touch plans no single step, so a drag that the list takes over before the
        // hold begins moves no unit.
        case TouchPhase::Cancelled:
            sound->stopAllEffects();
            finish();
            reportStep();
            if (light) light->setOpacity(0);
            break;
        }
    });
}

// The tap version, which explains refusals: code 1 means there are no more to load and code 2 that
// the party or pack is full. Other codes show no tip. The number on the row is not touched here;
// it follows from the change event.
void VentureLayer::CrusadeListItem::increase() {
    data::Crusade *crusade = data::Crusade::getInstance();
    if (kind == HERO) {
        const int code = crusade->carriageIn(id, 1);
        if (code == 1) tip(data::text::NO_MORE_HEROES);
        if (code == 2) tip(data::text::PARTY_FULL);
        data::Guid::getInstance()->updateGuidInfo(data::lesson_step::HERO_LOADED);
    } else if (kind == SUPPLY) {
        const int code = crusade->packageIn(id, 1);
        if (code == 1) tip(data::text::NO_MORE_SUPPLIES);
        if (code == 2) tip(data::text::PACK_FULL_LOADING);
        data::Guid::getInstance()->updateGuidInfo(data::lesson_step::SUPPLY_LOADED);
    }
}

void VentureLayer::CrusadeListItem::decrease() {
    data::Crusade *crusade = data::Crusade::getInstance();
    if (kind == HERO) {
        crusade->carriageOut(id, 1);
    } else if (kind == SUPPLY) {
        if (crusade->packageOut(id, 1) == 3) tip(data::text::NONE_IN_PACK, " ");
    }
}

// Returns the data module's code, where repeat takes 0 as success. The -1 for a row without a kind
// therefore counts as a failure and ends the repetition on its first call.
int VentureLayer::CrusadeListItem::stepBy(bool plus, int n) {
    data::Crusade *crusade = data::Crusade::getInstance();
    if (kind == HERO) return plus ? crusade->carriageIn(id, n) : crusade->carriageOut(id, n);
    if (kind == SUPPLY) return plus ? crusade->packageIn(id, n) : crusade->packageOut(id, n);
    return -1;
}

void VentureLayer::CrusadeListItem::repeat(bool plus) {
    repeats += 1;
    // The first five calls move 1 unit each, then the step follows the counter up to a ceiling of
    // 8: 6, 7, 8, 8 and so on. Eight successful calls thus ask for 5 + 6 + 7 + 8 = 26 units.
    const int step = repeats <= 5 ? 1 : std::min(repeats, 8);
    const int result = stepBy(plus, step);
    const bool held = plus ? heldPlus : heldMinus;
    auto again = [this, plus] {
        // The next call comes from an action 0.1 seconds later rather than a loop, so the screen
        // keeps drawing and touches can still change the held flag between steps.
        auto next = platform::Sequence::create(platform::DelayTime::create(0.1f),
                                               platform::CallFunc::create([this, plus] { repeat(plus); }));
        next->setTag(REPEAT_TAG);
        runAction(next);
    };
    if (held && result == 0) {
        again();
        return;
    }
    // A failed large step gets one more try of a single unit before the repetition ends.
    if (repeats == 1) {
        repeats = 0;
        SoundManager::getInstance()->stopAllEffects();
    } else if (repeats > 1) {
        repeats = 0;
        again();
    }
}

void VentureLayer::CrusadeListItem::increaseFast() { repeat(true); }
void VentureLayer::CrusadeListItem::decreaseFast() { repeat(false); }

// Reads the count from the data module instead of adding to the label, so it is right whoever
// caused the change and however many units moved.
void VentureLayer::CrusadeListItem::onNumberChange() {
    data::Crusade *crusade = data::Crusade::getInstance();
    const int n = kind == HERO ? crusade->getCarriageCurrent(id) : crusade->getPackageCurrent(id);
    screenkit::setText(this, "number", std::to_string(n));
}

// ---- the panel

std::shared_ptr<VentureLayer> VentureLayer::create() {
    auto layer = std::make_shared<VentureLayer>();
    layer->init();
    return layer;
}

VentureLayer::~VentureLayer() { clearEventPool(); }

void VentureLayer::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    // The guide has to exist before wireButtons and upDateItems, as both register their widgets
    // with it.
    guide = &tutorial::attach(this, tutorial::VENTURE, {}, 10000);

    platform::NodePtr loaded = screenkit::loadWindowLayout("crusadeTavern.csb");
    setContentSize(window);
    if (!loaded) return;
    platform::Node *found = screenkit::widget(loaded.get(), "panel");
    if (!found) return;
    // This shared pointer keeps the panel alive between leaving the loaded layout and joining this
    // layer.
    platform::NodePtr keep = found->self();
    found->removeFromParent(false);
    addChild(keep);
    panel = keep.get();
    panel->setContentSize(window);
    if (auto *w = dynamic_cast<platform::ui::Widget *>(panel)) w->doLayout();

    list = dynamic_cast<platform::ui::ScrollView *>(screenkit::widget(panel, "list"));
    if (list) {
        // The templates are held by shared pointers before the list is emptied, so they outlive
        // their place in it. They are hidden here, which is why each clone is made visible again.
        if (platform::ui::Widget *item = screenkit::widget(list, "item")) itemTemplate = ptrOf(item);
        if (platform::ui::Widget *head = screenkit::widget(list, "item_0")) headTemplate = ptrOf(head);
        for (const platform::ui::WidgetPtr &t : {itemTemplate, headTemplate})
            if (t) t->setVisible(false);
        list->removeAllChildren();
    }
    wireButtons();
    // Hidden first, then updateBtns shows it if the button is already unlocked; in the other order
    // an unlocked button would vanish.
    if (platform::Node *depart = screenkit::widget(panel, "crusadenode")) depart->setVisible(false);
    updateBtns();
    upDateItems();
    if (platform::Node *sparkles = screenkit::widget(panel, "Particle_1"))
        sparkles->setPosition(480.0f, 1280.0f * 75 / 128);

    // upDateItems refreshes these totals too, but returns at once when the layout has no list, so
    // they are filled here in any case.
    onRoleChange();
    onPackageChange();
    data::Crusade *crusade = data::Crusade::getInstance();
    addEventPool(crusade->addListener(data::Crusade::CARRIAGE_CHANGE, [this] { onRoleChange(); }), crusade);
    addEventPool(crusade->addListener(data::Crusade::PACKAGE_CHANGE, [this] { onPackageChange(); }), crusade);
    data::Role *role = data::Role::getInstance();
    // The rows are rebuilt before the guide is shown, so that it finds anchors on the new buttons
    // and not on removed ones.
    addEventPool(role->addListener(data::Role::ROLE_TRAIN,
                                   [this] {
                                       upDateItems();
                                       data::Guid::getInstance()->showGuid(0);
                                   }),
                 role);
    data::Task *task = data::Task::getInstance();
    addEventPool(task->addListener(data::Task::TASK_COMPLETE,
                                   [this](const platform::VariantMap &done) { onTaskCompleted(done); }),
                 task);
}

void VentureLayer::wireButtons() {
    struct Button {
        const char *name;
        int number;
        std::function<void()> action;
    };
    const Button buttons[] = {
        {"achievementBtnArea", 8,
         [] {
             data::Task::getInstance()->buttonCheck(130400);
             Navigator::toManorPanel(manor_panel::ACHIEVEMENT);
         }},
        {"talentBtnArea", 9, [] { Navigator::toManorPanel(manor_panel::TALENT); }},
        {"rankBtnArea", 7, [] { Navigator::toManorPanel(manor_panel::RANKING); }},
        {"crusadeBtnArea", 5, [this] { goVenture(); }},
    };
    for (const Button &b : buttons) {
        platform::ui::Widget *area = screenkit::widget(panel, b.name);
        if (!area) continue;
        // The action is copied into the handler because the table of buttons is local and gone
        // once this method returns.
        screenkit::onRelease(area, [action = b.action] {
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            action();
        });
        guide->anchor(b.number, ptrOf(area));
    }
    if (platform::ui::Widget *depart = screenkit::widget(panel, "crusadeBtnArea")) depart->setSwallowTouches(false);

    platform::ui::Widget *back = screenkit::widget(panel, "gobacktBtnArea");
    if (!back) return;
    back_key::setButton(back);
    back->setTouchEnabled(true);
    // The resting position is captured once and the pressed one set as x + 20, so repeated presses
    // cannot push the button further along.
    const float x = back->getPositionX();
    back->addTouchEventListener([x](platform::ui::Widget *area, platform::ui::TouchPhase phase) {
        using platform::ui::TouchPhase;
        if (phase == TouchPhase::Began) {
            area->setPositionX(x + 20);
            return;
        }
        if (phase == TouchPhase::Moved) return;
        area->setPositionX(x);
        if (phase == TouchPhase::Ended) SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        data::Guid::getInstance()->updateGuidInfo(data::lesson_step::VENTURE_BACK);
        Navigator::toManorPanel(manor_panel::MAIN);
    });
    guide->anchor(6, ptrOf(back));
}

// Stopping the tagged action first means a node never carries two pulses, whose fades would fight
// over its opacity. One cycle takes a second.
void VentureLayer::pulse(platform::Node *node) {
    node->stopActionByTag(PULSE_TAG);
    auto forever = platform::RepeatForever::create(
        platform::Sequence::create(platform::FadeTo::create(0.5f, 127), platform::FadeTo::create(0.5f, 255)));
    forever->setTag(PULSE_TAG);
    node->runAction(forever);
}

void VentureLayer::updateBtns() {
    platform::Node *depart = panel ? screenkit::widget(panel, "crusadenode") : nullptr;
    if (!depart) return;
    data::Task *task = data::Task::getInstance();
    const std::vector<int> unlocked = task->getButtons();
    // While the unlock is absent the button is left as it was. Once unlocked it is visible, but
    // the pulse and the dot are added only until it has been touched.
    if (std::find(unlocked.begin(), unlocked.end(), DEPART_BUTTON) == unlocked.end()) return;
    depart->setVisible(true);
    if (task->BtnIsTouched(DEPART_BUTTON)) return;
    pulse(depart);
    if (platform::Node *dot = screenkit::widget(depart, "newdot")) dot->setVisible(true);
}

// Only queues the button. It appears when updateProperty next runs the check, so an unlock is
// played when the panel comes into view.
void VentureLayer::onTaskCompleted(const platform::VariantMap &payload) {
    platform::Node *depart = panel ? screenkit::widget(panel, "crusadenode") : nullptr;
    if (!depart) return;
    for (const platform::Variant &r : get(payload, "result").asList())
        if (get(r.asMap(), "type").asInt() == TASK_RESULT_BUTTON && get(r.asMap(), "type_id").asInt() == DEPART_BUTTON)
            waitingToShow.push_back(depart);
}

void VentureLayer::runButtonShowCheck() {
    if (waitingToShow.empty()) return;
    runAction(platform::Sequence::create(platform::DelayTime::create(0.2f),
                                         platform::CallFunc::create([this] { runButtonShowAct(); })));
}

void VentureLayer::runButtonShowAct() {
    // Tested again because several checks can be scheduled within the 0.2 seconds, and an earlier
    // one may have emptied the queue. Each call shows one node, starting at opacity 0 so that the
    // pulse fades it in.
    if (waitingToShow.empty()) return;
    platform::Node *node = waitingToShow.front();
    waitingToShow.erase(waitingToShow.begin());
    node->setVisible(true);
    node->setOpacity(0);
    if (platform::Node *dot = screenkit::widget(node, "newdot")) dot->setVisible(true);
    pulse(node);
}

void VentureLayer::updateProperty() {
    Notice *notice = Notice::getInstance();
    addChild(notice->getTips(), Notice::TIPS_Z_ORDER, "tips");
    runButtonShowCheck();
    // Shown again: the goods at home may have changed since (a lesson's rations, a recruit), and the rows
    // are what the player loads from.
    upDateItems();
}

void VentureLayer::upDateItems() {
    // The flag stops a rebuild from starting inside another one, which would empty the list while
    // it is being filled.
    if (updating || !list) return;
    updating = true;
    list->removeAllChildren();
    data::Crusade *crusade = data::Crusade::getInstance();
    std::vector<platform::VariantMap> rows;
    for (const platform::Variant &v : crusade->getPackage().asList())
        rows.push_back(v.asMap());
    for (const platform::Variant &v : crusade->getCarriage().asList())
        rows.push_back(v.asMap());

    const float rowH = itemTemplate ? itemTemplate->getContentSize().height : 120;
    const float headH = headTemplate ? headTemplate->getContentSize().height : 0;
    const platform::Size view = list->getContentSize();
    // One row more than needed is counted as room at the bottom, and a short list still fills the
    // view. With rows of 120, a head of 60 and 10 rows, the height is 120 * 11 + 60 = 1380; the
    // first row sits at 1200 and the last at 120.
    const float innerH = std::max(view.height, rowH * static_cast<float>(rows.size() + 1) + headH);
    list->setInnerContainerSize({view.width, innerH});
    if (headTemplate) {
        platform::NodePtr head = headTemplate->clone();
        head->setVisible(true);
        head->setAnchorPoint({0, 0});
        head->setPosition((view.width - head->getContentSize().width) / 2, innerH - headH);
        list->addChild(head);
    }
    // Falling z orders draw each row over the one below it.
    int z = 1000;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto item = CrusadeListItem::create(this, rows[i]);
        item->setPosition((view.width - item->getContentSize().width) / 2,
                          innerH - headH - static_cast<float>(i + 1) * rowH);
        list->addChild(item, z--);
        // Rebuilding replaces the buttons, so their anchors are registered again each time. The
        // plus area takes the row's id and the minus area ten times that: id 25 gives 25 and 250.
        guide->anchor(item->getId(), ptrOf(item->getPlusArea()));
        guide->anchor(item->getId() * 10, ptrOf(item->getMinusArea()));
    }
    list->jumpToTop();
    updating = false;
    onRoleChange();
    onPackageChange();
}

void VentureLayer::onRoleChange() {
    if (!panel) return;
    data::Crusade *crusade = data::Crusade::getInstance();
    screenkit::setText(panel, "carriageNum",
                       std::to_string(crusade->getCarriageCurrent()) + "/" +
                           std::to_string(crusade->getCarriageTotal()));
    if (platform::Node *n = screenkit::widget(panel, "carriageNum")) {
        // Changes can arrive faster than the 0.2 second bump lasts. The old one is stopped first,
        // and since the scales are absolute the label still ends at 1.0.
        n->stopAllActions();
        n->runAction(
            platform::Sequence::create(platform::ScaleTo::create(0.1f, 1.3f), platform::ScaleTo::create(0.1f, 1.0f)));
    }
}

void VentureLayer::onPackageChange() {
    if (!panel) return;
    data::Crusade *crusade = data::Crusade::getInstance();
    screenkit::setText(panel, "packageNum",
                       std::to_string(crusade->getPackageSpace()) + "/" + std::to_string(crusade->getPackageTotal()));
    if (platform::Node *n = screenkit::widget(panel, "packageNum")) {
        n->stopAllActions();
        n->runAction(
            platform::Sequence::create(platform::ScaleTo::create(0.1f, 1.3f), platform::ScaleTo::create(0.1f, 1.0f)));
    }
}

void VentureLayer::goVenture() {
    // The guide, the touched mark and the end of the pulse come before the checks, so a refused
    // departure counts as a press as well.
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::DEPART);
    data::Task::getInstance()->buttonCheck(DEPART_BUTTON);
    if (platform::Node *depart = panel ? screenkit::widget(panel, "crusadenode") : nullptr) {
        depart->stopActionByTag(PULSE_TAG);
        depart->setOpacity(255);
        if (platform::Node *dot = screenkit::widget(depart, "newdot")) dot->setVisible(false);
    }
    data::Crusade *crusade = data::Crusade::getInstance();
    int living = 0;
    for (const platform::Variant &r : data::Role::getInstance()->getUserRoles().asList())
        living += get(r.asMap(), "amount").asInt();
    const int party = crusade->getCarriageCurrent();
    const int food = crusade->getPackageCurrent(data::Crusade::FOOD_IID);
    const int units = crusade->getPackageCurrent();
    // The checks run from the most basic lack to the most specific, and the first that fails gives
    // the only tip. A party of 6 passes the size test and 7 does not.
    if (living < 1) return tip(data::text::NO_SOLDIERS);
    if (party < 1) return tip(data::text::PARTY_EMPTY, " ");
    if (party > MAX_PARTY) return tip(data::text::PARTY_TOO_LARGE);
    if (data::Item::getInstance()->getUserItemAmountByIID(data::Crusade::FOOD_IID) < 1)
        return tip(data::text::NO_SPACE_ENERGY, " ");
    if (food < 1) return tip(data::text::NO_ENERGY_LOADED);
    if (units > crusade->getPackageTotal())
        return tip(data::text::PACK_TOO_SMALL);
    // The map opens only after the data module has accepted the departure with 1; on any other
    // result the panel stays up.
    if (crusade->depart() != 1) return;
    Navigator::manorToMap();
}
