// The collection panel: worker rows with hold-to-repeat plus and minus, the gain cycle that restarts itself
// on the frame after each settlement, and the gather button with its 10 s cooldown.
#include "Classes/manor/CollectionLayer.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Achievement.h"
#include "Classes/data/Amounts.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/HoldRepeat.h"
#include "Classes/shell/LoadingAction.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/Summary.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

using screenkit::intOf;
using screenkit::textOf;

namespace {

// Red has two uses: the count of free workers while any wait for work, and a worker kind whose
// yield is negative.
constexpr platform::Color4B kRed{255, 84, 84, 255};
// The same colour as kProduct, written in hexadecimal: 0xE2 is 226, 0xE4 is 228 and 0xA5 is 165.
constexpr platform::Color4B kIdleNone{0xE2, 0xE4, 0xA5, 255};
constexpr platform::Color4B kProduct{226, 228, 165, 255};
constexpr platform::Color4B kNumber{211, 213, 224, 255};

// Null stays null, and so does a node of another type, so search results can be passed in
// unchecked.
platform::ui::WidgetPtr widgetPtr(platform::Node *node) {
    return node ? std::dynamic_pointer_cast<platform::ui::Widget>(node->self()) : nullptr;
}

} // namespace

// ---- the countdown ----

std::string CollectionLayer::TimerAction::textAt(float seconds, float t) {
    // t runs from 0 to 1, and the whole seconds still left are shown: 10 seconds at t 0.25 leave
    // 7.5, shown as 00:07.
    int n = static_cast<int>(std::floor(seconds * (1 - t)));
    // At the very start nothing has been rounded down yet, so one is taken off: a count of 10
    // opens with 00:09 and not with 00:10.
    if (t == 0) n -= 1;
    // Zero seconds at t 0 would otherwise give -1.
    n = std::max(0, n);
    // The minutes are a fixed 00, so the text reads as a clock for intervals of up to 60 seconds,
    // which open with 00:59.
    return (n > 9 ? "00:" : "00:0") + std::to_string(n);
}

// On a target that is no text label nothing is written, but the action still takes its full time.
void CollectionLayer::TimerAction::update(float t) {
    if (auto *label = dynamic_cast<platform::ui::Text *>(getTarget())) label->setString(textAt(duration_, t));
}

// ---- the panel ----

std::shared_ptr<CollectionLayer> CollectionLayer::create() {
    // A layer is returned even if its page could not be loaded; its widget pointers are then null,
    // which the methods check before use.
    auto layer = std::make_shared<CollectionLayer>();
    layer->init();
    return layer;
}

// Moves the panel out of the loaded page, wires its buttons, fills the list, starts the gain cycle
// and adds the data listeners last. The guide has to be attached before the list is filled,
// because the rows register their anchors with it.
void CollectionLayer::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    platform::NodePtr loaded = platform::ui::LayoutReader::createNode("base.csb", window);
    if (!loaded) return;
    platform::Node *found = QuilUtils::seekChildByName(loaded.get(), "Panel");
    if (!found) return;
    // page holds the panel between its old parent and this layer; the rest of the loaded tree is
    // let go when init ends.
    platform::NodePtr page = found->self();
    page->removeFromParent(false);
    page->setContentSize(window);
    addChild(page);
    // The layout is worked out again after the resize, so the children are placed for the window's
    // size.
    if (auto *widget = dynamic_cast<platform::ui::Widget *>(page.get())) widget->doLayout();
    panel = page.get();
    setTouchEnabled(true);

    workCurNum = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(panel, "workCurNum");
    workTolNum = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(panel, "workTolNum");
    // The resting scale is read once, before any animation, so that onWorkerChange can return to
    // it.
    if (workCurNum) workCurScale = workCurNum->getScaleX();
    produceTime = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(panel, "producetime");
    workImage = QuilUtils::seekChildByName(panel, "workImage");
    setWorkerLabels();

    auto *back = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, "gobackArea");
    backBtn = QuilUtils::seekChildByName(panel, "backBtn");
    // The resting place is read before any touch can move the arrow.
    if (backBtn) backRestX = backBtn->getPositionX();
    if (back) {
        back_key::setButton(back);
        back->setTouchEnabled(true);
        back->addTouchEventListener([this](platform::ui::Widget *area, platform::ui::TouchPhase phase) {
            using platform::ui::TouchPhase;
            // While the finger is on the area the arrow stands 20 to the left. Sliding off puts it
            // back and sliding on again shifts it, because the hit test is repeated with every
            // move.
            if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
                const platform::Vec2 at =
                    phase == TouchPhase::Began ? area->getTouchBeganPosition() : area->getTouchMovePosition();
                if (backBtn) backBtn->setPositionX(area->hitTestWorld(at) ? backRestX - 20 : backRestX);
                return;
            }
            if (phase == TouchPhase::Ended) SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            if (backBtn) backBtn->setPositionX(backRestX);
            data::Guid::getInstance()->updateGuidInfo(data::lesson_step::COLLECTION_BACK);
            if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::MAIN);
        });
    }

    collectionBtn = QuilUtils::seekChildByName(panel, "collectionBtn");
    collectionBtnArea = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, "collectionBtnArea");
    collectionLoading = QuilUtils::seekChildByName(panel, "collectionLoading");
    // Hidden until gather starts the cooldown.
    if (collectionLoading) collectionLoading->setVisible(false);
    if (collectionBtnArea) {
        collectionBtnArea->setTouchEnabled(true);
        collectionBtnArea->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase == platform::ui::TouchPhase::Ended) gather();
        });
    }
    // The numbers 3 and 4 are fixed for the back and gather buttons; updateItems adds anchors
    // numbered from the worker ids.
    guide = &tutorial::attach(this, tutorial::COLLECTION, {{3, widgetPtr(back)}, {4, widgetPtr(collectionBtnArea)}});
    addReadyEffect();
    data::Task *task = data::Task::getInstance();
    std::vector<int> buttons = task->getButtons();
    // The gather button counts as unlocked once its id is among the buttons the task data lists.
    const bool unlocked = std::find(buttons.begin(), buttons.end(), GATHER_BUTTON) != buttons.end();
    showGatherButton(unlocked);
    // An unlocked button that has not been used yet pulses and carries a dot; the first gather
    // ends both.
    if (unlocked && !task->BtnIsTouched(GATHER_BUTTON) && collectionBtn) {
        pulse(collectionBtn);
        if (platform::Node *dot = collectionBtn->getChildByName("newdot")) dot->setVisible(true);
    }

    list = QuilUtils::seekChildByNameWithRetType<platform::ui::ScrollView>(panel, "list");
    if (list) {
        // The member pointers keep both patterns alive after the list is emptied below. They are
        // hidden here, so every clone has to be made visible again.
        if (platform::Node *item = list->getChildByName("item")) itemPattern = item->self();
        if (platform::Node *head = list->getChildByName("item_0")) headerPattern = head->self();
        if (itemPattern) itemPattern->setVisible(false);
        if (headerPattern) headerPattern->setVisible(false);
        list->removeAllChildren();
    }
    updateItems();
    checkTimerAble();
    // Without any workers there is nothing to assign, so picture and list stay hidden until
    // onWorkerChange sees a total above 0.
    if (data::Building::getInstance()->getWorkTotal() < 1) {
        if (workImage) workImage->setVisible(false);
        if (list) list->setVisible(false);
    }
    if (auto *sparkles = QuilUtils::seekChildByNameWithRetType<platform::ui::ParticleSystem>(panel, "Particle_1"))
        sparkles->setPosVar({window.width * 0.5f, window.height * 75 / 128});

    // The callbacks hold a bare this, so each is handed to addEventPool together with the object
    // it listens to; none may outlive the panel.
    data::Building *buildings = data::Building::getInstance();
    addEventPool(buildings->addListener(data::Building::BUILD, [this] { updateItems(); }), buildings);
    addEventPool(buildings->addListener(data::Building::WORKER_CHANGE, [this] { onWorkerChange(); }), buildings);
    addEventPool(task->addListener(data::Task::TASK_COMPLETE,
                                   [this](const platform::VariantMap &done) { onTaskCompleted(done); }),
                 task);
}

void CollectionLayer::showGatherButton(bool shown) {
    if (collectionBtn) collectionBtn->setVisible(shown);
    // The touch area lies beside the button: it works only while the button is shown.
    if (collectionBtnArea) collectionBtnArea->setVisible(shown);
}

// The name par keeps this to one sparkle: a second call finds it and returns. gather removes it by
// the same name, and the end of the cooldown adds it again, behind the button at depth -1.
void CollectionLayer::addReadyEffect() {
    if (!collectionBtn || collectionBtn->getChildByName("par")) return;
    if (auto sparkle = platform::ui::ParticleSystem::create("building_click.plist")) {
        sparkle->setPosition(95, 34);
        collectionBtn->addChild(sparkle, -1, "par");
    }
}

// Fades down to 127 and back to 255, half a second each way, without end. Earlier actions are
// stopped first so that two pulses cannot overlap. Stopping a pulse leaves the opacity where it
// was, so whoever stops it must set it back.
void CollectionLayer::pulse(platform::Node *node) {
    node->stopAllActions();
    node->runAction(platform::RepeatForever::create(
        platform::Sequence::create(platform::FadeTo::create(0.5f, 127), platform::FadeTo::create(0.5f, 255))));
}

void CollectionLayer::setWorkerLabels() {
    data::Building *buildings = data::Building::getInstance();
    const int free = buildings->getWorkFree();
    if (workCurNum) {
        workCurNum->setString(std::to_string(free));
        // Red calls attention to workers without a job, beginning with a single one.
        workCurNum->setTextColor(free >= 1 ? kRed : kIdleNone);
    }
    if (workTolNum) {
        workTolNum->setString("/" + std::to_string(buildings->getWorkTotal()));
        // The total moves right by one DIGIT_WIDTH for each digit of the free count: 7 shifts it
        // by one, 12 by two. A negative count is measured as 0, so its minus sign adds no width.
        const int digits = static_cast<int>(std::to_string(std::max(0, free)).size());
        if (workCurNum) workTolNum->setPositionX(workCurNum->getPositionX() + DIGIT_WIDTH * static_cast<float>(digits));
    }
}

void CollectionLayer::onEnter() {
    Layout::onEnter();
    // Without this, update would not be called and the gain cycle would stop after its first
    // round.
    scheduleUpdate();
}

// gainCall sets the flag from inside the sequence that is just ending, and the next sequence is
// started from here, outside that callback. The flag is cleared first, so one settlement starts
// one cycle.
void CollectionLayer::update(float) {
    if (!restart) return;
    restart = false;
    runTimeAction();
}

// Starts the cycle once. timerStarted is not reset, so later calls cannot set a second countdown
// running beside the first.
void CollectionLayer::checkTimerAble() {
    if (timerStarted) return;
    data::Building::getInstance()->getUserGainList();
    timerStarted = true;
    runTimeAction();
}

void CollectionLayer::runTimeAction() {
    // The label carries the sequence, so without it there is no countdown and no settlement.
    if (!produceTime) return;
    // Asked for at every start, so a changed interval takes effect with the next cycle.
    const float interval = static_cast<float>(data::Building::getInstance()->getGainInterval());
    produceTime->runAction(
        platform::Sequence::create(TimerAction::create(interval), platform::CallFunc::create([this] { gainCall(); })));
}

// Settles one interval: the data layer books the gains, and they are reported in a single notice
// with one line for each item.
void CollectionLayer::gainCall() {
    platform::VariantMap gained = data::Building::getInstance()->gain();
    data::Lang *lang = data::Lang::getInstance();
    std::string lines;
    for (const auto &[iid, entry] : gained) {
        const platform::VariantMap &row = entry.asMap();
        const int amount = intOf(row, "amount");
        // Items that were used up or did not change are left out of the notice.
        if (amount <= 0) continue;
        lines += lang->getWord(data::text::GAINED) + " : " + data::amountText(textOf(row, "name"), amount) + ", " +
                 lang->getWord(data::text::IN_STOCK) + ": " + data::numberText(intOf(row, "total")) + "\n";
    }
    if (!lines.empty()) Notice::getInstance()->postTips(lines);
    // Set even when nothing was gained, or the cycle would end with the first empty settlement.
    restart = true;
}

// Reminds the player of idle workers once at least IDLE_HINT of them are free. The number is
// copied into the callback, so the notice gives the count from the time of the call and not from
// half a second later.
void CollectionLayer::show() {
    const int free = data::Building::getInstance()->getWorkFree();
    if (free < IDLE_HINT) return;
    runAction(platform::Sequence::create(platform::DelayTime::create(0.5f), platform::CallFunc::create([free] {
                                             data::Lang *lang = data::Lang::getInstance();
                                             Notice::getInstance()->postTips(
                                                 data::withPlural(custom::formatText(lang->getWord(data::text::IDLE_WORKERS),
                                                                                     {static_cast<std::int64_t>(free)}),
                                                                  free) +
                                                 "\n" + lang->getWord(data::text::ASSIGN_WORKERS));
                                         })));
}

void CollectionLayer::showBoard() { screenkit::attachOverlays(this); }

// The overlays are attached at once. A waiting button follows after 0.2 seconds and the hint about
// idle workers after 0.5.
void CollectionLayer::updateProperty() {
    showBoard();
    runButtonShowCheck();
    show();
}

// Rebuilds the whole list from the data and is skipped when the data has not changed. Changes in
// worker numbers go through onWorkerChange, which leaves the rows standing.
void CollectionLayer::updateItems() {
    // updating keeps out a call that comes back here while the rows are being rebuilt, which would
    // clear items in the middle of the loop.
    if (updating || !list) return;
    platform::VariantList rows = data::Building::getInstance()->getUserGainList();
    // listed lets the first run through even with an empty list, so the header and the inner size
    // are set.
    if (listed && rows == lastList) return;
    updating = true;
    listed = true;
    lastList = rows;
    for (const auto &item : items)
        item->removeFromParent();
    items.clear();
    // Takes away the header too, which is not held in items.
    list->removeAllChildren();

    const float h = itemPattern ? itemPattern->getContentSize().height : 120;
    const float headerH = headerPattern ? headerPattern->getContentSize().height : 0;
    const float width = list->getContentSize().width;
    // One extra row height stays free at the bottom: four rows of 120 under a header of 60 give 5
    // * 120 + 60 = 660, and the last row ends at 120.
    const float inner = h * static_cast<float>(rows.size() + 1) + headerH;
    list->setInnerContainerSize({width, inner});
    // Read back because the view may hold a larger inner size than it was asked for, and rows are
    // measured down from the real top.
    const float innerH = list->getInnerContainerSize().height;
    if (headerPattern) {
        platform::NodePtr head = platform::ui::cloneNode(*headerPattern);
        head->setVisible(true);
        head->setPosition(width / 2, innerH - headerH / 2);
        list->addChild(head);
    }
    int z = 1000;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto item = CollectionItem::create(rows[i].asMap(), this, itemPattern);
        if (!item) continue;
        // Gives the row's centre: with an inner height of 660, a header of 60 and rows of 120, the
        // first is at 540 and the second at 420.
        item->setPosition(width / 2, innerH - headerH - static_cast<float>(i) * h - h / 2);
        list->addChild(item, z--);
        // Kept beside the list's own children so that onWorkerChange can find a row by its worker
        // id.
        items.push_back(item);
        if (guide) {
            // One id yields three anchors: worker 12 has 12 for plus, 120 for minus and 1200 for
            // the name.
            const int wid = item->getWid();
            guide->anchor(wid, widgetPtr(item->area("increaseBtnArea")));
            guide->anchor(wid * 10, widgetPtr(item->area("decreaseBtnArea")));
            guide->anchor(wid * 100, widgetPtr(item->area("nameBtnArea")));
        }
    }
    // Cleared before the guide is called, so a refresh that the guide sets off is not turned away.
    updating = false;
    data::Guid::getInstance()->showGuid(0);
}

// Rewrites the rows in place instead of rebuilding them, so the button under a held finger
// survives the change it has caused.
void CollectionLayer::onWorkerChange() {
    if (workCurNum) {
        // Quick changes can arrive during the bounce; going back to the resting scale first keeps
        // the number from growing further each time.
        workCurNum->stopAllActions();
        workCurNum->setScale(workCurScale);
        workCurNum->runAction(platform::Sequence::create(platform::ScaleTo::create(0.1f, workCurScale * 1.3f),
                                                         platform::ScaleTo::create(0.1f, workCurScale)));
    }
    setWorkerLabels();
    // Data and rows are matched by worker id. An id without a row is passed over here, as new rows
    // are made by updateItems.
    for (const platform::Variant &entry : data::Building::getInstance()->getUserGainList()) {
        const platform::VariantMap &row = entry.asMap();
        for (const auto &item : items)
            if (item->getWid() == intOf(row, "wid")) item->updateView(row);
    }
    // The counterpart of the check in init. It can only show the two, so they stay visible if the
    // total falls back to 0.
    if (data::Building::getInstance()->getWorkTotal() > 0) {
        if (workImage) workImage->setVisible(true);
        if (list) list->setVisible(true);
    }
}

// Puts the button in a queue and does not show it yet; updateProperty starts the reveal.
void CollectionLayer::onTaskCompleted(const platform::VariantMap &task) {
    for (const platform::Variant &entry : platform::lookup(task, "result").asList()) {
        // Both the type and the id have to match; the task's other results are passed over.
        if (entry.get("type").asInt() != 310101 || entry.get("type_id").asInt() != GATHER_BUTTON) continue;
        if (collectionBtn) toShow.push_back(collectionBtn);
    }
}

// Does nothing with an empty queue, so the usual refresh adds no action.
void CollectionLayer::runButtonShowCheck() {
    if (toShow.empty()) return;
    runAction(platform::Sequence::create(platform::DelayTime::create(0.2f),
                                         platform::CallFunc::create([this] { runButtonShowAct(); })));
}

void CollectionLayer::runButtonShowAct() {
    // Checked again after the delay, because two refreshes in quick succession start two reveals
    // and the first may have emptied the queue.
    if (toShow.empty()) return;
    platform::Node *node = toShow.front();
    // One node is taken from the front for each call; others wait for the next refresh.
    toShow.erase(toShow.begin());
    // The node starts out transparent, so the pulse's first fade, up to 127, doubles as its fade
    // in.
    node->setOpacity(0);
    // The gather button needs its touch area switched on with it, which setVisible on the node
    // alone would not do.
    if (node == collectionBtn)
        showGatherButton(true);
    else
        node->setVisible(true);
    if (platform::Node *dot = node->getChildByName("newdot")) dot->setVisible(true);
    pulse(node);
}

// Starts the cooldown bar, collects the yield, tells the player the result and takes away the
// marks that invite a tap.
void CollectionLayer::gather() {
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::GATHERED);
    SoundManager::getInstance()->playEffect(data::sound::GATHER);
    if (auto *bar = dynamic_cast<platform::ui::LoadingBar *>(collectionLoading)) {
        bar->setVisible(true);
        bar->setPercent(0);
        bar->stopAllActions();
        // The bar fills from 0 to 100 over the cooldown, and its end makes the button usable
        // again: touch on, bar hidden, sparkle back.
        bar->runAction(platform::Sequence::create(LoadingAction::create(GATHER_COOLDOWN, 0, 100),
                                                  platform::CallFunc::create([this] {
                                                      if (collectionBtnArea) collectionBtnArea->setTouchEnabled(true);
                                                      if (collectionLoading) collectionLoading->setVisible(false);
                                                      addReadyEffect();
                                                  })));
    }
    // Turned off before the yield is collected, so a further tap during the cooldown does not
    // gather again.
    if (collectionBtnArea) collectionBtnArea->setTouchEnabled(false);
    platform::VariantList yields = data::Building::getInstance()->gather();
    std::string text;
    for (const platform::Variant &entry : yields) {
        const platform::VariantMap &row = entry.asMap();
        text += custom::formatText(data::Lang::getInstance()->getWord(data::text::GATHERED),
                                   {textOf(row, "name"), static_cast<std::int64_t>(intOf(row, "amount")),
                                    static_cast<std::int64_t>(intOf(row, "total"))}) +
                "\n";
    }
    // An empty list is taken as a failure and shown with the SAVE_FAILED text instead of the
    // yields.
    if (yields.empty())
        Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::SAVE_FAILED), 1);
    else
        Notice::getInstance()->postTips(text);
    data::Achievement::getInstance()->count(110606, 1);
    data::Task::getInstance()->buttonCheck(GATHER_BUTTON);
    if (collectionBtn) {
        if (platform::Node *dot = collectionBtn->getChildByName("newdot")) dot->setVisible(false);
        // With the sparkle gone the button no longer looks ready; addReadyEffect brings it back
        // after the cooldown.
        collectionBtn->removeChildByName("par");
        collectionBtn->stopAllActions();
        // The pulse may have been stopped anywhere between 127 and 255.
        collectionBtn->setOpacity(255);
    }
}

void CollectionLayer::showInfo(const std::string &text, platform::Node *anchor) {
    screenkit::toggleSummary(this, "Textpop", text, anchor, 100);
}

// ---- one worker kind ----

std::shared_ptr<CollectionLayer::CollectionItem>
CollectionLayer::CollectionItem::create(const platform::VariantMap &row, CollectionLayer *layer,
                                        const platform::NodePtr &pattern) {
    // Without a pattern there is no row, and updateItems skips the null it gets back.
    if (!pattern) return nullptr;
    auto item = std::make_shared<CollectionItem>();
    item->layer = layer;
    item->init(row, pattern);
    return item;
}

// Looks inside this row's own pattern, so the same name in another row is not found. Gives null
// when the pattern is missing.
platform::ui::Widget *CollectionLayer::CollectionItem::area(const char *name) const {
    return pattern ? QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(pattern, name) : nullptr;
}

// Builds the row from a clone of the pattern, fills in its texts and wires the three touch areas.
void CollectionLayer::CollectionItem::init(const platform::VariantMap &from, const platform::NodePtr &source) {
    platform::NodePtr copy = platform::ui::cloneNode(*source);
    // A bare pointer: addChild below makes the row the owner of the copy, so it lives as long as
    // it stays a child.
    pattern = dynamic_cast<platform::ui::Widget *>(copy.get());
    if (!pattern) return;
    pattern->setVisible(true);
    const platform::Size size = pattern->getContentSize();
    // updateItems places the row by its centre.
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    pattern->setAnchorPoint({0.5f, 0.5f});
    pattern->setPosition(size.width / 2, size.height / 2);
    addChild(copy);
    updateView(from);
    // Set once for the life of the row. updateView replaces the data but not this id, which the
    // button handlers and onWorkerChange rely on.
    wid = intOf(from, "wid");

    if (auto *name = area("nameBtnArea")) {
        name->setTouchEnabled(true);
        name->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase == platform::ui::TouchPhase::Ended) showWorkerInfo();
        });
    }
    // The single step goes through increase, which posts a notice when no worker is free. The step
    // by n calls the data directly and hands back whether it succeeded, without a notice; the
    // guide step is therefore reported by a callback of its own.
    HoldRepeat::attach(area("increaseBtnArea"), QuilUtils::seekChildByName(pattern, "inlight"),
                       {[this] { increase(); },
                        [this](int n) { return data::Building::getInstance()->workerPlus(wid, n) == 1; },
                        [] { data::Guid::getInstance()->updateGuidInfo(data::lesson_step::WORKER_PLUS); }});
    // Built like the plus button. Here a refused single step posts no notice either.
    HoldRepeat::attach(area("decreaseBtnArea"), QuilUtils::seekChildByName(pattern, "delight"),
                       {[this] { reduce(); },
                        [this](int n) { return data::Building::getInstance()->workerReduce(wid, n) == 1; },
                        [] { data::Guid::getInstance()->updateGuidInfo(data::lesson_step::WORKER_MINUS); }});
}

// Stores the data, which showWorkerInfo reads later, and rewrites texts and colours. It runs for a
// new row and again on every worker change.
void CollectionLayer::CollectionItem::updateView(const platform::VariantMap &from) {
    row = from;
    auto *name = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "name");
    auto *number = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "number");
    auto *product = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "product");
    if (name) name->setString(textOf(row, "name"));
    if (number) number->setString(std::to_string(intOf(row, "amount")));
    const platform::VariantMap gather = platform::lookup(row, "gather").asMap();
    const int change = intOf(gather, "amount");
    // A negative number brings its own minus sign as the divider, so the space is added for zero
    // and above: 5 reads "name 5" and -3 reads "name-3".
    if (product) product->setString(textOf(gather, "name") + (change >= 0 ? " " : "") + std::to_string(change));
    // Zero is not a loss and keeps the normal colours.
    const bool losing = change < 0;
    if (product) product->setTextColor(losing ? kRed : kProduct);
    if (number) number->setTextColor(losing ? kRed : kNumber);
}

// The guide step is reported whether or not a worker could be added, so the lesson moves on even
// with none free.
void CollectionLayer::CollectionItem::increase() {
    const int done = data::Building::getInstance()->workerPlus(wid, 1);
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::WORKER_PLUS);
    if (!done) Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::NO_FREE_WORKER), 1);
}

// The guide gets the minus step if a worker was taken away; if that was refused, it gets the plus
// step instead.
void CollectionLayer::CollectionItem::reduce() {
    const int done = data::Building::getInstance()->workerReduce(wid, 1);
    data::Guid::getInstance()->updateGuidInfo(done ? data::lesson_step::WORKER_MINUS : data::lesson_step::WORKER_PLUS);
}

// The popup is opened through the layer and not on the row, since rows are thrown away when the
// list is rebuilt.
void CollectionLayer::CollectionItem::showWorkerInfo() {
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::WORKER_INFO);
    SoundManager::getInstance()->playEffect(data::sound::POPUP);
    layer->showInfo(textOf(row, "summary"), area("nameBtnArea"));
}
