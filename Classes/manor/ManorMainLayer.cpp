// The main panel: built from "manor.csb"; its buttons act on release and report to the tasks and the tutorial.
#include "Classes/manor/ManorMainLayer.h"

#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/LoadingAction.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ActionTimeline.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

// Drives the main panel: it binds the layout's widgets, shows the buttons that Task has unlocked
// and turns taps into screen switches. Wiring fills the buttons map, which nearly all later steps
// read, so it comes before showing, sorting and anchoring. A tap is reported to Task, passed to
// Manor and then, for some buttons, to the tutorial. Buttons unlocked later wait unseen in toShow
// until the panel stands at the centre, and the purse labels follow the item events.
constexpr int kFirstGroup[] = {ManorMainLayer::MINT,    ManorMainLayer::BUILD,   ManorMainLayer::WAREHOUSE,
                               ManorMainLayer::STORE,   ManorMainLayer::PRODUCE, ManorMainLayer::HERO,
                               ManorMainLayer::SETTINGS};

// The group holds the buttons laid out in rows; its order is also their order on screen. The
// collection and venture labels are outside it and keep the place the layout gives them.
bool isFirstGroup(int id) {
    return std::find(std::begin(kFirstGroup), std::end(kFirstGroup), id) != std::end(kFirstGroup);
}

// What the purse labels showed last; kept for the whole run, so a new panel animates only real changes.
int lastShown[3] = {0, 0, 0};

// The visual is the node that is shown, moved and faded; the area is the widget that takes the
// touches and is looked for inside the visual.
struct ButtonNames {
    int id;
    const char *visual;
    const char *area;
};
// Both the wiring and the tutorial anchors walk this table, so a button needs a row here to work
// and to be pointed at.
constexpr ButtonNames kButtonNames[] = {
    {ManorMainLayer::MINT, "alchemyBtn", "alchemyBtnArea"},
    {ManorMainLayer::BUILD, "buildBtn", "buildBtnArea"},
    {ManorMainLayer::WAREHOUSE, "warehouseBtn", "warehouseBtnArea"},
    {ManorMainLayer::STORE, "storeBtn", "storeBtnArea"},
    {ManorMainLayer::PRODUCE, "produceBtn", "produceBtnArea"},
    {ManorMainLayer::HERO, "heroBtn", "heroBtnArea"},
    {ManorMainLayer::SETTINGS, "settingsBtn", "settingsBtnArea"},
    {ManorMainLayer::COLLECTION, "collectionTextArea", "collectionTextArea"},
    {ManorMainLayer::VENTURE, "ventureTextArea", "ventureTextArea"},
};

std::vector<int> unlockedButtons() { return data::Task::getInstance()->getButtons(); }

} // namespace

// Gives the place of one button among count shown ones. With five shown, index 3 falls in the
// second row, which holds two: it lands at 360 - 86 = 274 and index 4 at 446, both at height 750.
platform::Vec2 ManorMainLayer::buttonPlace(int count, int index) {
    // Rows of three from the top row down, each row centred on x 360 with 172 between neighbours.
    static const float rowY[] = {840, 750, 662};
    // An index outside the count gets the middle of the top row, the same place a single button
    // has.
    if (count <= 0 || index < 0 || index >= count) return {360, 840};
    // Only three rows exist, so later indexes stay in the last one. The seven buttons of the first
    // group fill 3, 3 and 1.
    const int row = std::min(index / 3, 2);
    const int inRow = std::min(3, count - 3 * row);
    const int column = index - 3 * row;
    return {360 - 86.0f * static_cast<float>(inRow - 1) + 172.0f * static_cast<float>(column), rowY[row]};
}

std::shared_ptr<ManorMainLayer> ManorMainLayer::create() {
    auto layer = std::make_shared<ManorMainLayer>();
    layer->init();
    return layer;
}

// Binds the layout, then wires, shows and anchors the buttons in that order, since each step uses
// what the one before it left in the map.
void ManorMainLayer::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    root = screenkit::addWindowLayout(this, "manor.csb");
    // Without the layout the panel stays empty but usable: labels, buttons and listeners are never
    // set up, which is why the other methods test for them.
    if (!root) return;

    platform::Node *userData = QuilUtils::seekChildByName(root, "userData");
    goldTxt = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(userData, "goldTxt");
    foodTxt = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(userData, "foodTxt");
    rmbTxt = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(userData, "rmbTxt");
    // Fills the labels without the bounce of itemChange and leaves lastShown alone, so the next
    // item event still notices what differs from the last amounts shown.
    refreshPurse();

    // Half the width as variance to each side spreads the particles over the full width. The
    // height is worked out in whole numbers: 1280 gives 1280 * 75 / 128 = 750.
    if (auto *sparkles = QuilUtils::seekChildByNameWithRetType<platform::ui::ParticleSystem>(
            QuilUtils::seekChildByName(root, "particlesRoot"), "quilbackparticle"))
        sparkles->setPosVar({window.width * 0.5f, static_cast<float>(static_cast<int>(window.height) * 75 / 128)});

    timeline = platform::ui::LayoutReader::createTimeline("manor.csb");
    if (timeline) root->runAction(timeline);

    wireButtons();
    updateBtns();
    // The tutorial points at the panel's buttons by their ids.
    tutorial::Anchors &guide = tutorial::attach(this, tutorial::MANOR_MAIN, {}, 10000);
    for (const ButtonNames &names : kButtonNames) {
        auto it = buttons.find(names.id);
        // A button without a touch area gets no anchor, so the tutorial cannot point at it.
        if (it == buttons.end() || !it->second.area) continue;
        guide.anchor(names.id, std::static_pointer_cast<platform::ui::Widget>(it->second.area->self()));
    }

    // Subscribed last, because the handlers look up buttons and labels that must be bound by then.
    addEventPool(data::Task::getInstance()->addListener(
                     data::Task::TASK_COMPLETE, [this](const platform::VariantMap &done) { onTaskCompleted(done); }),
                 data::Task::getInstance());
    addEventPool(data::Item::getInstance()->addListener(data::Item::USER_ITEM_CHANGE, [this] { itemChange(); }),
                 data::Item::getInstance());
}

// Finds each button's nodes, hides the button and attaches its touch handler. Hiding all of them
// here lets updateBtns work by showing alone.
void ManorMainLayer::wireButtons() {
    data::Task *task = data::Task::getInstance();
    for (const ButtonNames &names : kButtonNames) {
        Btn btn;
        btn.visual = QuilUtils::seekChildByName(root, names.visual);
        btn.area = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(btn.visual, names.area);
        if (!btn.visual) continue;
        btn.visual->setVisible(false);
        // Stored before the area is tested, so a button whose area is missing can still be shown,
        // though it takes no taps.
        buttons[names.id] = btn;
        if (!btn.area) continue;
        btn.area->setTouchEnabled(true);
        const int id = names.id;
        if (id == COLLECTION || id == VENTURE) {
            const bool collection = id == COLLECTION;
            platform::Node *image = QuilUtils::seekChildByName(btn.visual, collection ? "Image_2" : "Image_1");
            platform::Node *text = QuilUtils::seekChildByName(btn.visual, collection ? "Text_14" : "Text_13");
            // The resting places are read once, at wiring time. Read during a press, they would
            // already include the lean, and the labels would drift further with each move.
            const float imageX = image ? image->getPositionX() : 0, textX = text ? text->getPositionX() : 0;
            // Pressed, the collection label leans right and the expedition label left, toward their panels.
            const float shift = collection ? 20.0f : -20.0f;
            btn.area->addTouchEventListener([this, collection, image, text, imageX, textX,
                                             shift](platform::ui::Widget *area, platform::ui::TouchPhase phase) {
                using platform::ui::TouchPhase;
                if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
                    const platform::Vec2 at =
                        phase == TouchPhase::Began ? area->getTouchBeganPosition() : area->getTouchMovePosition();
                    // Outside the enlarged box the labels go back to rest.
                    platform::Rect box = area->boundingBox();
                    // The bounding box is given in the parent's space, so the touch point has to
                    // be brought there before the two are compared.
                    const platform::Vec2 local = area->getParent()->convertToNodeSpace(at);
                    const float cx = box.origin.x + box.size.width / 2, cy = box.origin.y + box.size.height / 2;
                    // The box is enlarged by a third about its centre: for a width of 100 the
                    // finger may stray 66.5 to either side before the labels go back.
                    const bool inside = std::abs(local.x - cx) <= box.size.width * 1.33f / 2 &&
                                        std::abs(local.y - cy) <= box.size.height * 1.33f / 2;
                    pressFeedback(area, image, text, imageX, textX, shift, inside);
                    return;
                }
                // The labels return to rest before the panel changes, so they do not stand leaning
                // when the player comes back.
                pressFeedback(area, image, text, imageX, textX, shift, false);
                if (collection)
                    collectionCall();
                else
                    ventureCall();
            });
            // These two are done; the handler below serves the first group only.
            continue;
        }
        btn.area->addTouchEventListener([this, id](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            // Acting on the release alone lets the player slide off a button and change their
            // mind.
            if (phase != platform::ui::TouchPhase::Ended) return;
            switch (id) {
            case MINT:
                alchemyBtnCall();
                break;
            case BUILD:
                buildBtnCall();
                break;
            case WAREHOUSE:
                warehouseBtnCall();
                break;
            case STORE:
                storeBtnCall();
                break;
            case PRODUCE:
                practiceBtnCall();
                break;
            case HERO:
                heroBtnCall();
                break;
            case SETTINGS:
                settingsBtnCall();
                break;
            default:
                break;
            }
        });
    }
    // A dot marks a button the player has not pressed yet. Mint and settings are not in this list.
    for (int id : {BUILD, WAREHOUSE, STORE, PRODUCE, HERO}) {
        platform::Node *visual = getButton(id);
        if (platform::Node *dot = visual ? visual->getChildByName("newdot") : nullptr)
            dot->setVisible(!task->BtnIsTouched(id));
    }
}

// Places the labels from their resting positions, never from where they stand now, so repeated
// move events do not add up. From a rest at 100 the collection label goes to 120 and the venture
// label to 80.
void ManorMainLayer::pressFeedback(platform::ui::Widget *, platform::Node *image, platform::Node *text, float imageX,
                                   float textX, float shift, bool inside) {
    if (image) image->setPositionX(inside ? imageX + shift : imageX);
    if (text) text->setPositionX(inside ? textX + shift : textX);
}

// Gives null for an id that was not wired, so callers have to test the result.
platform::Node *ManorMainLayer::getButton(int id) const {
    auto it = buttons.find(id);
    return it == buttons.end() ? nullptr : it->second.visual;
}

void ManorMainLayer::refreshPurse() {
    data::Item *item = data::Item::getInstance();
    platform::ui::Text *labels[3] = {goldTxt, foodTxt, rmbTxt};
    const int ids[3] = {data::Item::GOLD, data::Item::FOOD, data::Item::PREMIUM};
    for (int i = 0; i < 3; ++i) {
        if (!labels[i]) continue;
        const int amount = item->getUserItemAmountByIID(ids[i]);
        // A negative amount is shown as 0.
        labels[i]->setString(std::to_string(std::max(0, amount)));
    }
}

// Writes the new amounts first, then reads the labels back and compares them with lastShown. Gold
// going from 120 to 150 makes its label bounce once; a second event with 150 still shown does not.
void ManorMainLayer::itemChange() {
    platform::ui::Text *labels[3] = {goldTxt, foodTxt, rmbTxt};
    refreshPurse();
    for (int i = 0; i < 3; ++i) {
        if (!labels[i]) continue;
        const int shown = std::atoi(labels[i]->getString().c_str());
        if (shown == lastShown[i]) continue;
        lastShown[i] = shown;
        labels[i]->runAction(
            platform::Sequence::create(platform::ScaleTo::create(0.1f, 1.5f), platform::ScaleTo::create(0.1f, 1.0f)));
    }
}

// Needed each time this panel comes to the front, not just on entry, because the other panels take
// over the same board and tips.
void ManorMainLayer::showBoard() {
    Notice *notice = Notice::getInstance();
    addChild(notice->getBoard(true), Notice::BOARD_Z_ORDER);
    addChild(notice->getTips(), Notice::TIPS_Z_ORDER, "tips");
}

void ManorMainLayer::onEnter() {
    Layout::onEnter();
    showBoard();
    // Besides the animation this starts the per-frame update, so update plays no waiting buttons
    // before the delay has passed.
    runAction(platform::Sequence::create(platform::DelayTime::create(0.7f),
                                         platform::CallFunc::create([this] { playStartAnimation(); })));
    data::Task::getInstance()->baseCheck();
    // A save whose counters passed their targets before they were checked gets what it has earned.
    data::Task::getInstance()->counterCheck(0);
    outLineGainCheck();
}

void ManorMainLayer::outLineGainCheck() { Notice::getInstance()->postGainReport(); }

void ManorMainLayer::playStartAnimation() {
    // Without a timeline the update is still scheduled, so the buttons appear even when there is
    // no animation to wait for.
    if (timeline) {
        timeline->setTimeSpeed(1.0f);
        timeline->play("startanimation", false);
    }
    scheduleUpdate();
}

// Watches for the moment when buttons may appear: the panel must be at rest at the centre and the
// opening animation done or at frame 150. It keeps running afterwards, so a button unlocked later
// is shown on the next frame that meets these conditions.
void ManorMainLayer::update(float) {
    const platform::Vec2 at = getWorldPosition();
    // The panel moves with the strip, so its world position is off zero while another panel is in
    // front or a slide is under way.
    if (std::abs(at.x) > 0.5f || std::abs(at.y) > 0.5f) return;
    if (timeline && timeline->isPlaying() && timeline->getCurrentFrame() != 150) return;
    runButtonShowAct();
    if (untouchedStarted) return;
    // The first-time glow is started once per panel; starting it on each frame would reset the
    // pulse before it could be seen.
    untouchedStarted = true;
    initShowUnTouchState();
}

// Gives the glow to visible buttons not pressed yet, then asks the tutorial to show itself now
// that the buttons are in place.
void ManorMainLayer::initShowUnTouchState() {
    data::Task *task = data::Task::getInstance();
    for (int id : kFirstGroup) {
        platform::Node *visual = getButton(id);
        if (visual && visual->isVisible() && !task->BtnIsTouched(id)) showUnTouchState(id);
    }
    data::Guid::getInstance()->showGuid(0);
}

void ManorMainLayer::showUnTouchState(int id) {
    platform::Node *visual = getButton(id);
    if (!visual) return;
    // The glow behind the button breathes; the button itself stays at full strength (a button fading in and
    // out reads as disabled).
    visual->stopAllActions();
    // Stopping the actions may cut a fade-in short, so full strength is set by hand.
    visual->setOpacity(255);
    platform::Node *glow = visual->getChildByName("btnback");
    if (!glow) return;
    glow->stopAllActions();
    glow->setOpacity(255);
    // Half a second down to 60 and half a second back to 255, repeated until stopBtnShowAct stops
    // it.
    glow->runAction(platform::RepeatForever::create(
        platform::Sequence::create(platform::FadeTo::create(0.5f, 60), platform::FadeTo::create(0.5f, 255))));
}

// Fades in the buttons waiting in toShow, the glow along with the button; the glow then goes over
// to pulsing. With nothing waiting it does nothing, so update can call it on every frame.
void ManorMainLayer::runButtonShowAct() {
    // The list is taken over whole before the loop, so each button fades in once and an id queued
    // in the meantime waits for the next call. The clear that follows puts the moved-from vector
    // into a known empty state.
    std::vector<int> queued = std::move(toShow);
    toShow.clear();
    for (int id : queued) {
        platform::Node *visual = getButton(id);
        if (!visual) continue;
        if (platform::Node *glow = visual->getChildByName("btnback"))
            glow->runAction(platform::Sequence::create(
                platform::FadeTo::create(0.7f, 255), platform::CallFunc::create([this, id] { showUnTouchState(id); })));
        visual->runAction(platform::FadeTo::create(0.7f, 255));
    }
}

void ManorMainLayer::stopBtnShowAct(int id) {
    // Taken out of the waiting list too, or a later runButtonShowAct would start the glow again on
    // a button already used.
    toShow.erase(std::remove(toShow.begin(), toShow.end(), id), toShow.end());
    platform::Node *visual = getButton(id);
    if (!visual) return;
    visual->stopAllActions();
    // Tried once, the button is no longer new: its glow goes out, as on the next start.
    if (platform::Node *glow = visual->getChildByName("btnback")) {
        glow->stopAllActions();
        glow->setOpacity(0);
    }
}

// Only ever shows buttons. Ids from Task that have no button on this panel are skipped.
void ManorMainLayer::updateBtns() {
    for (int id : unlockedButtons())
        if (platform::Node *visual = getButton(id)) visual->setVisible(true);
    sortBtns();
}

// Places the visible buttons of the first group without gaps. A button that is visible at opacity
// 0 counts as well, so its place is free when it fades in. With just mint and settings shown they
// stand at x 274 and 446.
void ManorMainLayer::sortBtns() {
    std::vector<int> shown;
    for (int id : kFirstGroup)
        if (platform::Node *visual = getButton(id); visual && visual->isVisible()) shown.push_back(id);
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i)
        getButton(shown[static_cast<std::size_t>(i)])->setPosition(buttonPlace(count, i));
}

// Answers in world coordinates, and with no value while the warehouse button is missing or still
// locked, so callers must handle that case.
std::optional<float> ManorMainLayer::getWareHouseBtnCentreX() {
    platform::Node *visual = getButton(WAREHOUSE);
    if (!visual || !visual->isVisible()) return std::nullopt;
    const platform::Size s = visual->getContentSize();
    return visual->convertToWorldSpace({s.width / 2, s.height / 2}).x;
}

// Applies the results of a finished task to the buttons; a task without a result list changes
// nothing, and unknown result types are passed over.
void ManorMainLayer::onTaskCompleted(const platform::VariantMap &task) {
    const platform::Variant &results = platform::lookup(task, "result");
    if (!results.isList()) return;
    data::Task *tasks = data::Task::getInstance();
    auto newDot = [this](int id, bool show) {
        platform::Node *visual = getButton(id);
        if (platform::Node *dot = visual ? visual->getChildByName("newdot") : nullptr) dot->setVisible(show);
    };
    for (const platform::Variant &entry : results.asList()) {
        if (!entry.isMap()) continue;
        const platform::VariantMap &result = entry.asMap();
        const int type = platform::lookup(result, "type").asInt(), id = platform::lookup(result, "type_id").asInt();
        switch (type) {
        case data::Task::RES_BUTTON:
            if (isFirstGroup(id)) {
                if (platform::Node *visual = getButton(id)) {
                    visual->setVisible(true);
                    // Made visible but fully transparent, so sortBtns counts it and the neighbours
                    // make room now, while the fade itself waits for runButtonShowAct.
                    visual->setOpacity(0);
                    sortBtns();
                    toShow.push_back(id);
                }
            } else if (id == COLLECTION || id == VENTURE) {
                // These two labels appear at once, without the waiting list; the tutorial is then
                // asked again because its target may just have come into view.
                if (platform::Node *area = getButton(id)) area->setVisible(true);
                data::Guid::getInstance()->showGuid(0);
            }
            break;
        case data::Task::RES_BUILD:
            newDot(BUILD, true);
            // Task is told as well as the dot being lit, since the dot itself lasts no longer than
            // this panel.
            tasks->setBtnShowNew(BUILD);
            data::Guid::getInstance()->showGuid(0);
            break;
        case data::Task::RES_SHOP:
            newDot(STORE, true);
            tasks->setBtnShowNew(STORE);
            break;
        case data::Task::RES_PRODUCT_ADD:
            newDot(PRODUCE, true);
            tasks->setBtnShowNew(PRODUCE);
            break;
        default:
            break;
        }
    }
}

// A button pressed in the middle of its fade-in would stay half transparent once the fade is
// stopped, hence the full opacity before the glow is put out.
void ManorMainLayer::stopPulse(int id) {
    platform::Node *visual = getButton(id);
    if (!visual) return;
    visual->stopAllActions();
    visual->setOpacity(255);
    stopBtnShowAct(id);
}

void ManorMainLayer::alchemyBtnCall() {
    SoundManager::getInstance()->playEffect(data::sound::MINT);
    auto found = buttons.find(MINT);
    platform::ui::Widget *area = found == buttons.end() ? nullptr : found->second.area;
    // The button is locked for 0.3, as long as the bar takes to fill, whether or not the mint
    // succeeds. The action runs on the area itself, so the captured pointer is valid whenever the
    // callback comes.
    if (area) {
        area->setTouchEnabled(false);
        area->runAction(platform::Sequence::create(
            platform::DelayTime::create(0.3f), platform::CallFunc::create([area] { area->setTouchEnabled(true); })));
    }
    // A failed mint leaves here, before the press is reported, the bar runs or the lesson moves
    // on.
    if (!data::Item::getInstance()->mint()) {
        // The gain tip comes only with coins that landed; a failed mint says so instead.
        Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::MINT_FAILED), 1);
        return;
    }
    data::Task::getInstance()->buttonCheck(MINT);
    if (auto *bar =
            QuilUtils::seekChildByNameWithRetType<platform::ui::LoadingBar>(getButton(MINT), "alchemyLoading")) {
        bar->setVisible(true);
        // Drops a fill still running, whose closing Hide would otherwise blank the new one.
        bar->stopAllActions();
        bar->runAction(platform::Sequence::create(LoadingAction::create(0.3f, 0, 100), platform::Hide::create()));
    }
    data::Guid::getInstance()->updateGuidInfo(data::lesson::MINT);
    stopPulse(MINT);
}

// The shared path of the buttons that open a screen. The press is reported first, then the panel
// is switched, and the lesson moves on last, so the tutorial finds the new panel in front. A
// guideAction of 0 means that no lesson step hangs on the button.
void ManorMainLayer::openScreen(int button, int layer, int guideAction) {
    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
    data::Task::getInstance()->buttonCheck(button);
    Manor::getInstance(GoManorType::kFetch)->showLayer(layer);
    platform::Node *visual = getButton(button);
    if (platform::Node *dot = visual ? visual->getChildByName("newdot") : nullptr) dot->setVisible(false);
    stopPulse(button);
    if (guideAction) data::Guid::getInstance()->updateGuidInfo(guideAction);
}

void ManorMainLayer::buildBtnCall() { openScreen(BUILD, Manor::BUILD, data::lesson_step::BUILD_OPENED); }

void ManorMainLayer::warehouseBtnCall() {
    // With the popup already open the tap makes its sound and nothing more: the press is not
    // reported again and the popup is not refreshed.
    if (Manor::getInstance(GoManorType::kFetch)->isWarehouseOpen()) {
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        return;
    }
    openScreen(WAREHOUSE, Manor::WAREHOUSE, 0);
}

void ManorMainLayer::storeBtnCall() { openScreen(STORE, Manor::SHOP, 0); }

void ManorMainLayer::practiceBtnCall() { openScreen(PRODUCE, Manor::PRODUCE, 0); }

void ManorMainLayer::heroBtnCall() { openScreen(HERO, Manor::HERO, data::lesson_step::HERO_OPENED); }

void ManorMainLayer::settingsBtnCall() { openScreen(SETTINGS, Manor::SETTINGS, 0); }

void ManorMainLayer::collectionCall() {
    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
    Manor *manor = Manor::getInstance(GoManorType::kFetch);
    // Closing the warehouse first is needed because showLayer leaves the popup alone; it would
    // still lie over the main panel on return. The call also sets current back to MAIN and turns
    // swiping on.
    manor->shutLayer(Manor::WAREHOUSE);
    data::Task::getInstance()->buttonCheck(COLLECTION);
    manor->showLayer(Manor::COLLECTION);
    // Reported after the switch, when the collection is already the current layer.
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::COLLECTION_OPENED);
}

void ManorMainLayer::ventureCall() {
    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
    Manor *manor = Manor::getInstance(GoManorType::kFetch);
    manor->shutLayer(Manor::WAREHOUSE);
    data::Task::getInstance()->buttonCheck(VENTURE);
    // Both checks run before showLayer, which refreshes the venture panel on its way in, so that
    // refresh comes after them.
    data::Task::getInstance()->acheivementCheck(0);
    data::Task::getInstance()->talentCheck(0);
    manor->showLayer(Manor::VENTURE);
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::VENTURE_OPENED);
}
