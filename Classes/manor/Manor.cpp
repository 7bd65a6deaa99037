// The strip of panels and its switches. Screens of later issues come through the panel registry; until they
// exist a placeholder stands in, so no button or swipe leads nowhere.
#include "Classes/manor/Manor.h"

#include "Classes/data/ButtonIds.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/ManorMainLayer.h"
#include "Classes/manor/PlaceholderLayer.h"
#include "Classes/shell/DoubleClickExit.h"
#include "Classes/shell/LayerBase.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/TouchEffect.h"
#include "Classes/shell/Translate.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps one current manor, whose strip node carries panels placed at multiples of the screen
// width; sliding the strip the opposite way brings a panel into view. Control meets in showLayer,
// which finds or builds the panel, closes the one in front, hands over the board and tips, slides,
// and then records the new id. Three panels are built with the manor, the others on demand.
// Factories must be registered before the manor is made, since init already asks for two of them.
std::shared_ptr<Manor> &instanceRef() {
    static std::shared_ptr<Manor> instance;
    return instance;
}

// A function-local static is built on first use, so registrations may run at start-up in whatever
// order without meeting an unbuilt map.
std::map<int, Manor::PanelFactory> &factories() {
    static std::map<int, Manor::PanelFactory> panels;
    return panels;
}

// Holds an empty function until a popup is registered; showSudden tests for that before calling
// it.
Manor::SuddenFactory &suddenFactory() {
    static Manor::SuddenFactory factory;
    return factory;
}

// Titles the placeholder panels. An id without a case of its own, such as MAIN, gets the manor's
// title.
int titleOf(int id) {
    switch (id) {
    case Manor::BUILD:
        return data::text::TITLE_BUILD;
    case Manor::WAREHOUSE:
        return data::text::TITLE_WAREHOUSE;
    case Manor::SETTINGS:
        return data::text::TITLE_SETTINGS;
    case Manor::SHOP:
        return data::text::TITLE_SHOP;
    case Manor::PRODUCE:
        return data::text::TITLE_PRODUCE;
    case Manor::HERO:
        return data::text::TITLE_HERO;
    case Manor::ACHIEVEMENT:
        return data::text::TITLE_ACHIEVEMENT;
    case Manor::TALENT:
        return data::text::TITLE_TALENT;
    case Manor::RANKING:
        return data::text::TITLE_RANKING;
    case Manor::COLLECTION:
        return data::text::TITLE_COLLECTION;
    case Manor::VENTURE:
        return data::text::TITLE_VENTURE;
    default:
        return data::text::TITLE_MANOR;
    }
}

// Tells whether Task lists the button as unlocked. Swipes and the lesson resume ask this first, so
// neither leads to a panel whose button the player does not have.
bool hasButton(int id) {
    std::vector<int> buttons = data::Task::getInstance()->getButtons();
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

LayerBase *asLayerBase(platform::Node *node) { return dynamic_cast<LayerBase *>(node); }

} // namespace

// Registering an id again replaces its factory, but panels already built from the old one stay as
// they are.
void Manor::registerPanel(int id, PanelFactory factory) { factories()[id] = std::move(factory); }
void Manor::registerSudden(SuddenFactory factory) { suddenFactory() = std::move(factory); }

platform::ScenePtr Manor::createScene(GoManorType type) {
    // A manor still held by a scene that is going away must not be moved into the new one.
    if (instanceRef() && instanceRef()->getParent()) instanceRef().reset();
    auto scene = platform::Scene::create();
    // The type makes no difference to which manor comes back. One that has no parent yet is reused
    // here, one already on a scene was dropped above, so addChild gets a manor that is free to be
    // attached.
    getInstance(type);
    scene->addChild(instanceRef());
    return scene;
}

namespace {
// The panels that carry lessons, by the tutorial's screen codes.
constexpr std::pair<int, int> LESSON_PANELS[] = {
    {Manor::MAIN, tutorial::MANOR_MAIN},     {Manor::BUILD, tutorial::BUILD}, {Manor::COLLECTION, tutorial::COLLECTION},
    {Manor::WAREHOUSE, tutorial::WAREHOUSE}, {Manor::HERO, tutorial::HERO},   {Manor::VENTURE, tutorial::VENTURE},
};

// The panel in front, as the tutorial names its screens.
int frontForTutorial() {
    // Asked first because getInstance would build a manor just to answer the question.
    if (!Manor::hasInstance()) return tutorial::NO_MANOR;
    const int front = Manor::getInstance(GoManorType::kFetch)->getCurrentLayer();
    for (const auto &[layer, screen] : LESSON_PANELS)
        if (layer == front) return screen;
    return tutorial::PANEL_WITHOUT_LESSONS;
}
} // namespace

// Makes the manor if the slot is empty. The caller gets a plain pointer that owns nothing, so it
// should not be kept past the manor's exit.
Manor *Manor::getInstance(GoManorType) {
    if (!instanceRef()) {
        // The slot is filled before init runs: init resumes a lesson, which can ask for the manor
        // through frontForTutorial. With the slot still empty, hasInstance would deny the manor,
        // and a call to getInstance would start building a second one.
        instanceRef() = std::make_shared<Manor>();
        instanceRef()->init();
    }
    return instanceRef().get();
}

bool Manor::hasInstance() { return instanceRef() != nullptr; }

void Manor::destory() {
    // The local pointer keeps the manor alive while it is taken off its scene, and onExit then
    // finds the slot already empty. The manor may be destroyed when this function returns.
    std::shared_ptr<Manor> manor = std::move(instanceRef());
    instanceRef().reset();
    if (manor) manor->removeFromParent();
}

// Builds the strip and its three fixed panels first, because recoverGuideLayer may call showLayer
// at once and that needs them all.
void Manor::init() {
    tutorial::setManorFront(frontForTutorial);
    const float w = platform::Director::getInstance()->getVisibleSize().width;
    setContentSize(platform::Director::getInstance()->getVisibleSize());
    strip = platform::Node::create();
    strip->setName("strip");
    addChild(strip);

    mainLayer = ManorMainLayer::create();
    strip->addChild(mainLayer, 0, "ManorMainLayer");
    ventureLayer = makePanel(VENTURE);
    // One width to the left, so the strip must stand at +w to show it. The collection mirrors
    // this: it lies at +w and shows when the strip stands at -w.
    ventureLayer->setPosition(-w, 0);
    strip->addChild(ventureLayer, 0, "ventureLayer");
    collectionLayer = makePanel(COLLECTION);
    collectionLayer->setPosition(w, 0);
    strip->addChild(collectionLayer, 0, "collectionLayer");

    recoverGuideLayer();

    swipeListener = platform::TouchListener::create();
    // Not swallowing lets the same touch still reach the buttons; the swipe is judged only when
    // the touch ends.
    swipeListener->swallow = false;
    swipeListener->onTouchBegan = [](const platform::Touch &) { return true; };
    swipeListener->onTouchEnded = [this](const platform::Touch &t) { swipe(t); };
    platform::Director::getInstance()->getEventDispatcher().addListener(swipeListener, -1);

    // Both this listener and the swipe listener capture a bare this, so the destructor has to take
    // them off again.
    suddenListener = data::Task::getInstance()->addListener(
        data::Task::SUDDEN_OCCUR, [this](const platform::VariantMap &task) { showSudden(task); });

    backKey = DoubleClickExit::create(data::Lang::getInstance()->getWord(data::text::PRESS_AGAIN_TO_QUIT) + "  ");
    addChild(backKey);

    // The high order keeps the touch effect above the transition that exitManorToMap adds at 101.
    addChild(TouchEffect::create(), 254);
}

Manor::~Manor() {
    platform::Director *director = platform::Director::getInstance();
    if (swipeListener) director->getEventDispatcher().removeListener(swipeListener);
    // Task is asked for only if a listener was registered, so a manor whose init never ran does
    // not touch it here.
    if (data::Task *task = suddenListener ? data::Task::getInstance() : nullptr) task->removeListener(suddenListener);
    director->purgeCachedData();
}

void Manor::onEnter() {
    Layer::onEnter();
    // The main panel takes the board as it enters; a manor that opens on another panel (a restart that
    // resumes a lesson there) hands it back to that panel.
    if (current != MAIN) giveOverlays(current);
}

// Moves the shared board and tips to the panel coming to the front. The panel's own refresh goes
// first; what it did not place is added afterwards.
void Manor::giveOverlays(int id) {
    // Every panel but the warehouse popup (which lies over the main panel and its board) shows the board
    // and the tips: a panel's refresh is where it puts them on itself.
    if (id == WAREHOUSE) return;
    if (id == MAIN) {
        mainLayer->showBoard();
        return;
    }
    platform::Node *panel = getLayer(id);
    if (!panel) return;
    if (LayerBase *layer = asLayerBase(panel)) layer->updateProperty();
    // A panel that does not place them itself gets them in the usual places.
    Notice *notice = Notice::getInstance();
    bool onPanel = false;
    // Climbs from the board through its parents. Meeting the panel on the way means the board
    // already sits somewhere inside it, at whatever depth, and must not be placed a second time.
    for (const platform::Node *n = notice->peekBoard().get(); n && !onPanel; n = n->getParent())
        onPanel = n == panel;
    if (onPanel) return;
    panel->addChild(notice->getBoard(false), Notice::BOARD_Z_ORDER);
    panel->addChild(notice->getTips(), Notice::TIPS_Z_ORDER, "tips");
}

void Manor::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    Navigator::manorArrived();
    armSuddenTimer();
}

// The comparison with this matters when one manor replaces another: createScene may already have
// put the new manor in the slot by the time the old one exits, and the old one must not clear it.
void Manor::onExit() {
    Layer::onExit();
    // Leaving the stage means the scene was replaced: the next visit builds a new manor.
    if (instanceRef().get() == this) instanceRef().reset();
}

// Returns a panel in either case. A missing factory leads quietly to the placeholder, while a
// factory that returns null also raises brokenPanel. The flag waits for the next completed
// showLayer, so a failure during init is told at a later switch.
platform::NodePtr Manor::makePanel(int id) {
    auto it = factories().find(id);
    if (it != factories().end() && it->second) {
        if (platform::NodePtr panel = it->second()) return panel;
        // The screen could not be made (its layout is missing or broken): a tip says so once the panel is on
        // show (moving the tips clears them), and the placeholder with its back button stands in rather than an
        // empty panel.
        brokenPanel = true;
    }
    auto placeholder = PlaceholderLayer::create(id, data::Lang::getInstance()->getWord(titleOf(id)));
    placeholder->setName(std::string("placeholder") + std::to_string(id));
    return placeholder;
}

// Only looks a panel up and never builds one, so a screen not opened yet gives null.
platform::Node *Manor::getLayer(int id) const {
    switch (id) {
    case MAIN:
        return mainLayer.get();
    case VENTURE:
        return ventureLayer.get();
    case COLLECTION:
        return collectionLayer.get();
    default: {
        auto it = registry.find(id);
        if (it != registry.end()) return it->second.get();
        // Settings never enters the registry; it is known only by its name on the strip, and so is
        // gone once closeCurrent removes it.
        if (id == SETTINGS) return strip->getChildByName("settingsLayer");
        return nullptr;
    }
    }
}

// Returns the panel, building and registering it on first request. For settings it returns null,
// because showLayer builds that one itself on each opening.
platform::Node *Manor::preInitCheck(int id) {
    if (id == MAIN || id == VENTURE || id == COLLECTION) return getLayer(id);
    if (id == SETTINGS) return nullptr;
    auto it = registry.find(id);
    if (it != registry.end()) return it->second.get();
    platform::NodePtr panel = makePanel(id);
    registry[id] = panel;
    // The warehouse hangs on the main panel instead of the strip, and starts hidden because
    // isWarehouseOpen and shutLayer can also be what builds it. Other new panels stay without a
    // parent until showLayer places them.
    if (id == WAREHOUSE) {
        panel->setVisible(false);
        mainLayer->addChild(panel, 51, "warehouseLayer");
    }
    return panel.get();
}

// Relies on current still naming the old panel, so showLayer must call it before storing the new
// id. The main, venture and collection panels are not in the registry and simply stay on the
// strip. The rest are told to remove themselves but keep their registry entry, which lets the same
// object be attached again later.
void Manor::closeCurrent() {
    if (current == SETTINGS) {
        strip->removeChildByName("settingsLayer");
        return;
    }
    // The popup is hidden by shutLayer, not here.
    if (current == WAREHOUSE) return;
    auto it = registry.find(current);
    if (it == registry.end()) return;
    if (LayerBase *layer = asLayerBase(it->second.get())) layer->removeSelf();
}

// Stops the running slide first, so that with two quick switches only the later target counts.
// With centre set, buttons waiting to appear are shown half a second after the strip has arrived,
// 0.7 after the start.
void Manor::slideTo(float x, bool centre) {
    strip->stopAllActions();
    if (centre)
        strip->runAction(
            platform::Sequence::create(platform::MoveTo::create(0.2f, {x, 0}), platform::DelayTime::create(0.5f),
                                       platform::CallFunc::create([this] { mainLayer->runButtonShowAct(); })));
    else
        strip->runAction(platform::MoveTo::create(0.2f, {x, 0}));
}

void Manor::showLayer(int id) {
    // The warehouse is let through even when it is current, so asking again makes it visible and
    // refreshes it.
    if (id == current && id != WAREHOUSE) return;
    const float w = platform::Director::getInstance()->getVisibleSize().width;
    platform::Node *panel = preInitCheck(id);
    closeCurrent();
    switch (id) {
    case COLLECTION:
        giveOverlays(COLLECTION);
        data::Task::getInstance()->buttonCheck(data::button::COLLECTION);
        slideTo(-w, false);
        break;
    case VENTURE:
        giveOverlays(VENTURE);
        data::Task::getInstance()->buttonCheck(data::button::VENTURE);
        slideTo(w, false);
        break;
    case MAIN:
        mainLayer->showBoard();
        slideTo(0, true);
        break;
    case WAREHOUSE:
        if (panel) {
            panel->setVisible(true);
            if (LayerBase *layer = asLayerBase(panel)) layer->updateProperty();
        }
        break;
    case BUILD:
    case SHOP:
    case PRODUCE:
    case HERO:
        // A panel that is still on the strip keeps its place; only one without a parent is
        // positioned and added.
        if (panel && !panel->getParent()) {
            panel->setPosition(w, 0);
            // Order 50 lays the panel over the collection, which rests at the same place. The
            // registry entry is passed because panel is only a plain pointer.
            strip->addChild(registry[id], 50);
        }
        giveOverlays(id);
        slideTo(-w, false);
        break;
    case ACHIEVEMENT:
    case TALENT:
    case RANKING:
        if (panel && !panel->getParent()) {
            // Two widths left, beyond the venture panel. With a width of 720 the panel lies at
            // -1440 and the strip slides to 1440.
            panel->setPosition(-2 * w, 0);
            strip->addChild(registry[id]);
        }
        giveOverlays(id);
        slideTo(2 * w, false);
        break;
    case SETTINGS:
        if (!strip->getChildByName("settingsLayer")) {
            platform::NodePtr settings = makePanel(SETTINGS);
            settings->setPosition(w, 0);
            strip->addChild(settings, 50, "settingsLayer");
        }
        giveOverlays(SETTINGS);
        slideTo(-w, false);
        break;
    default:
        platform::log(platform::LogLevel::Warn, "the manor has no layer %d", id);
        return;
    }
    // Stored only after a case has done its work; the default case returns earlier and leaves the
    // old id standing.
    current = id;
    armSuddenTimer();
    if (brokenPanel) {
        brokenPanel = false;
        Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::SCREEN_BROKEN), 1);
    }
}

// Only the warehouse is really hidden, and current falls back to MAIN because the main panel lies
// under it. For other ids the effect is just that swiping is switched on again.
void Manor::shutLayer(int id) {
    platform::Node *panel = preInitCheck(id);
    if (id == WAREHOUSE && panel) {
        panel->setVisible(false);
        if (current == WAREHOUSE) current = MAIN;
    }
    setTouchChangeEnable(true);
}

// Goes by visibility, not by current. The first question may build the popup, which starts hidden
// and so answers false.
bool Manor::isWarehouseOpen() {
    platform::Node *panel = preInitCheck(WAREHOUSE);
    return panel && panel->isVisible();
}

void Manor::setTouchChangeEnable(bool enable) {
    touchChangeEnabled = enable;
    // The listener is made after recoverGuideLayer, so a call during that step finds none.
    if (swipeListener) swipeListener->enabled = enable;
}

void Manor::armSuddenTimer() {
    // Removing the old timer by its tag leaves at most one. Each completed switch thus starts the
    // wait afresh, and the check runs once after SUDDEN_DELAY without a switch.
    stopActionByTag(SUDDEN_TAG);
    auto timer =
        platform::Sequence::create(platform::DelayTime::create(SUDDEN_DELAY),
                                   platform::CallFunc::create([] { data::Task::getInstance()->suddenCheck(); }));
    timer->setTag(SUDDEN_TAG);
    runAction(timer);
}

// Judges a finished touch by its sideways travel and by where the strip stands. With a width of
// 720 it takes more than 240 to count, and a swipe goes one step at a time.
void Manor::swipe(const platform::Touch &touch) {
    if (data::Guid::getInstance()->isNeedClearData()) return;
    const float w = platform::Director::getInstance()->getVisibleSize().width;
    const float dx = touch.getLocation().x - touch.getStartLocation().x;
    const float x = strip->getPositionX();
    // Compares with a tolerance of one unit. A strip caught in mid-slide matches no resting place,
    // so the swipe does nothing.
    auto at = [x](float where) { return std::abs(x - where) < 1; };
    // The bound on x rules out the venture panel at w and the screens at 2w, which have nothing to
    // reach by a swipe to the right.
    if (dx > w / 3 && x < w - 1) {
        if (at(0)) {
            if (hasButton(data::button::VENTURE)) showLayer(VENTURE);
        } else if (at(-w)) {
            showLayer(MAIN);
        }
    } else if (dx < -w / 3 && x > 1 - w) {
        if (at(0)) {
            if (hasButton(data::button::COLLECTION)) showLayer(COLLECTION);
        } else if (at(w)) {
            showLayer(MAIN);
        } else if (at(2 * w)) {
            showLayer(VENTURE);
        }
    }
}

void Manor::showSudden(const platform::VariantMap &sudden) {
    platform::Scene *scene = dynamic_cast<platform::Scene *>(getParent());
    // The scene is preferred as host, so the popup lies beside the manor and not inside it; the
    // name keeps a second popup from opening over the first.
    platform::Node *host = scene ? static_cast<platform::Node *>(scene) : this;
    if (host->getChildByName("sudden")) return;
    if (!suddenFactory()) {
        platform::log(platform::LogLevel::Info, "a sudden event came, but its popup is not part of this build yet");
        return;
    }
    if (platform::NodePtr popup = suddenFactory()(sudden)) host->addChild(popup, 70, "sudden");
}

// Runs at the end of building the panels. Say the saved code is 2 and the collection is unlocked
// but was never pressed: reachable is false, the main panel stays in front, and the guide points
// at the collection button unless something is already pointed at.
void Manor::recoverGuideLayer() {
    if (data::Guid::isGuidFinish()) return;
    struct Resume {
        int code, layer, button;
    };
    // Codes 4 and 5 lead to the same panel. A code that is not listed leaves resume null, and then
    // no panel is opened for it.
    static constexpr Resume kResumes[] = {
        {1, BUILD, data::button::BUILD},         {2, COLLECTION, data::button::COLLECTION},
        {3, WAREHOUSE, data::button::WAREHOUSE}, {4, HERO, data::button::HERO},
        {5, HERO, data::button::HERO},           {6, VENTURE, data::button::VENTURE},
    };
    const int code = data::Guid::getInstance()->getGuideLayer();
    const Resume *resume = nullptr;
    for (const Resume &r : kResumes)
        if (r.code == code) resume = &r;
    // A lesson resumes on its own panel only when the player has opened that panel before: a panel still
    // locked never opens by itself, and opening one the player never pressed would record the press. The
    // main panel then points at the button that leads there.
    data::Task *task = data::Task::getInstance();
    const bool reachable = resume && hasButton(resume->button) && task->BtnIsTouched(resume->button);
    if (code == 0 || (resume && !reachable)) showLayer(MAIN);
    if (reachable) {
        // Opening the lesson's panel again is no press of the player's: the lesson's step stays where it was.
        data::Guid::getInstance()->setOnHold(true);
        showLayer(resume->layer);
        data::Guid::getInstance()->setOnHold(false);
    }
    // Comes after the hold is lifted and the panel is chosen, so the tutorial sees the panel that
    // is really in front.
    data::Guid::getInstance()->showGuid(0);
    if (!resume || reachable || !mainLayer) return;
    tutorial::Anchors *guide = tutorial::anchorsOf(mainLayer.get());
    if (guide && !guide->isPointing() && hasButton(resume->button)) guide->pointAt(resume->button);
}

// Covers the screen first, then lets go of the panels beneath the cover, and moves to the map a
// second later. The wait runs as an action of the manor itself, so the manor must stay on stage
// until then.
void Manor::exitManorToMap() {
    addChild(Translate::create(), 101);
    registry.clear();
    strip->removeChildByName("ManorMainLayer");
    strip->removeChildByName("collectionLayer");
    // Still valid after the main panel has left the strip, because the mainLayer member keeps it
    // alive.
    mainLayer->removeChildByName("warehouseLayer");
    runAction(platform::Sequence::create(platform::DelayTime::create(1.0f), platform::CallFunc::create([] {
                                             Navigator::toMap(data::Crusade::getInstance()->getSid(), true);
                                         })));
}

bool Manor::isBackArmed() const { return backKey && backKey->isArmed(); }

void Manor::playStartAnimation() { mainLayer->playStartAnimation(); }

void Manor::runButtonShowAct() { mainLayer->runButtonShowAct(); }
