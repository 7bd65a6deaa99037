// The tutorial layer: its button registry, the step table's actions, and the pointers it puts up. Which
// button a lesson points at, and when, follows the tutorial's progress module; until a lesson asks for
// something the screen's buttons stay as the screen set them.
#include "Classes/guide/Guide.h"

#include "Classes/battle/BattleLayer.h"
#include "Classes/crusade/CrusadeMap.h"
#include "Classes/crusade/CrusadeMapPopupManager.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/User.h"
#include "Classes/guide/Finger.h"
#include "Classes/guide/Finger_Tips.h"
#include "Classes/guide/GuideLead.h"
#include "Classes/guide/GuideMask.h"
#include "Classes/guide/GuideSteps.h"
#include "Classes/guide/GuideTips.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Notice.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int RATION = 110104;
constexpr int LESSON_RATIONS = 15;
constexpr int RATION_LESSON = 110113;
constexpr int RATION_STEP = 2;
// "请点击手指指向的地方": a tap the lesson does not take.
constexpr int REFUSED_TAP_TEXT = 190900;

std::map<int, std::vector<int>> &everRegistered() {
    static std::map<int, std::vector<int>> ids;
    return ids;
}

std::vector<std::pair<int, int>> &everMissed() {
    static std::vector<std::pair<int, int>> misses;
    return misses;
}

constexpr int MINT_BUTTON = 110100;
constexpr int BUILD_BUTTON = 110200;
constexpr int HEROES_BUTTON = 110600;
constexpr int COLLECTION_BUTTON = 110900;
constexpr int BUILD_BACK = 1;
constexpr int HOUSING_ROW = 2;
constexpr int COLLECTION_BACK = 3;
constexpr int GATHER_BUTTON = 4;
constexpr int HERO_BACK = 11;
constexpr int RECRUIT_BUTTON = 12;
constexpr int RECRUIT_SURE = 13;
constexpr int RECRUIT_QUIT = 14;
constexpr float LEAD_CHECK_SECONDS = 0.5f;

int rowOf(int bid) { return data::Building::isSupport(bid) ? HOUSING_ROW : bid; }

// The way off a manor screen toward the main panel (0 on the main panel and elsewhere).
int backOf(int code) {
    switch (code) {
    case Guide::BUILD:
        return BUILD_BACK;
    case Guide::COLLECTION:
        return COLLECTION_BACK;
    case Guide::HERO:
        return HERO_BACK;
    case Guide::HERO_RECRUIT:
        return RECRUIT_QUIT;
    default:
        return 0;
    }
}

// The button of screen `code` that does the plan's next thing toward `target`.
int leadButton(int code, const guide_lead::Target &target, const guide_lead::Plan &plan) {
    using guide_lead::Plan;
    const bool main = code == Guide::MANOR_MAIN;
    switch (plan.step) {
    case Plan::Wait:
        return 0;
    case Plan::Go:
        if (target.kind == guide_lead::Target::Build)
            return main ? BUILD_BUTTON : code == Guide::BUILD ? rowOf(target.id) : backOf(code);
        return main                          ? HEROES_BUTTON
               : code == Guide::HERO         ? RECRUIT_BUTTON
               : code == Guide::HERO_RECRUIT ? RECRUIT_SURE
                                             : backOf(code);
    case Plan::Mint:
        return main ? MINT_BUTTON : backOf(code);
    case Plan::Gather:
        return main ? COLLECTION_BUTTON : code == Guide::COLLECTION ? GATHER_BUTTON : backOf(code);
    case Plan::AddWorker:
        return main ? COLLECTION_BUTTON : code == Guide::COLLECTION ? plan.id : backOf(code);
    case Plan::FreeWorker:
        return main ? COLLECTION_BUTTON : code == Guide::COLLECTION ? plan.id * 10 : backOf(code);
    case Plan::BuildFirst:
        return main ? BUILD_BUTTON : code == Guide::BUILD ? rowOf(plan.id) : backOf(code);
    }
    return 0;
}

constexpr int SHELTER_KIND = 110102;
constexpr int SHELTER_LESSON = 110125;
constexpr int BATTLE_LESSONS[] = {110120, 110121, 110122, 110123};
constexpr int SETTLEMENT_LESSON = 110124;
constexpr int SETTLEMENT_SHUT = 16;
constexpr int FIRST_LESSON = 110101;
constexpr int SALE_LESSON = 110126;
constexpr int LAST_LESSON = 110127;
constexpr int WAREHOUSE_BUTTON = 110300;

struct Cell {
    int x = 0, y = 0;
};

// The cell next to the party the map lead points at: a step toward the nearest shelter while its lesson
// waits, else toward the nearest cell still in the fog (walking is what brings the first battle). False when
// there is nowhere to go.
bool mapLeadStep(bool toShelter, Cell &next) {
    data::Crusade *crusade = data::Crusade::getInstance();
    const platform::VariantList rows = crusade->getStageMap();
    const int x = crusade->getX(), y = crusade->getY();
    bool found = false;
    Cell best;
    int bestDistance = 0;
    for (int cy = 0; cy < static_cast<int>(rows.size()); ++cy) {
        const platform::VariantList &row = rows[cy].asList();
        for (int cx = 0; cx < static_cast<int>(row.size()); ++cx) {
            const platform::Variant &cell = row[cx];
            const bool wanted =
                toShelter ? cell.get("fid").asInt() != 0 && cell.get("field").get("type").asInt() == SHELTER_KIND
                          : cell.get("fog").asInt() == 1;
            const int distance = std::abs(cx - x) + std::abs(cy - y);
            if (!wanted || distance == 0 || (found && distance >= bestDistance)) continue;
            found = true;
            best = {cx, cy};
            bestDistance = distance;
        }
    }
    if (!found) {
        // Standing on the only such cell (or none left): a step to a neighbour inside the map.
        if (rows.size() < 2) return false;
        next = {x, y > 0 ? y - 1 : y + 1};
        return true;
    }
    const int dx = best.x - x, dy = best.y - y;
    if (std::abs(dx) >= std::abs(dy))
        next = {x + (dx > 0 ? 1 : -1), y};
    else
        next = {x, y + (dy > 0 ? 1 : -1)};
    return true;
}

// The widget and every parent shown, and its centre on the window.
bool onScreen(const platform::Node *node) {
    for (const platform::Node *n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const platform::Size w = platform::Director::getInstance()->getVisibleSize();
    const platform::Size s = node->getContentSize();
    const platform::Rect r = node->worldTransform().mapRect(platform::Rect{{0, 0}, s});
    const float x = r.origin.x + r.size.width / 2, y = r.origin.y + r.size.height / 2;
    return x >= 0 && y >= 0 && x <= w.width && y <= w.height;
}

// A widget in a scrolling list that lies outside the list's view: the list moves it into the middle of the view
// (as far as the list goes), so a finger never points below the fold.
void bringIntoView(platform::Node *widget) {
    for (platform::Node *n = widget->getParent(); n; n = n->getParent()) {
        auto *view = dynamic_cast<platform::ui::ScrollView *>(n);
        if (!view) continue;
        const platform::Size s = widget->getContentSize();
        const platform::Rect r = widget->worldTransform().mapRect(platform::Rect{{0, 0}, s});
        const platform::Vec2 centre =
            view->convertToNodeSpace({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        const platform::Size v = view->getContentSize();
        if (centre.x >= 0 && centre.y >= 0 && centre.x <= v.width && centre.y <= v.height) return;
        const platform::Vec2 at = view->getInnerContainerPosition();
        view->setInnerContainerPosition(
            {at.x + (view->getDirection() == platform::ui::ScrollDirection::Vertical ? 0 : v.width / 2 - centre.x),
             at.y + (view->getDirection() == platform::ui::ScrollDirection::Horizontal ? 0 : v.height / 2 - centre.y)});
        return;
    }
}

void noteMissed(int code, int id) {
    platform::log(platform::LogLevel::Warn, "tutorial: screen %d has no button %d", code, id);
    everMissed().emplace_back(code, id);
}

} // namespace

std::shared_ptr<Guide> Guide::create(int code) {
    std::shared_ptr<Guide> guide(new Guide(code));
    guide->init();
    return guide;
}

Guide::~Guide() {
    dropVeil();
    clearEventPool();
    if (refusalListener) platform::Director::getInstance()->getEventDispatcher().removeListener(refusalListener);
}

void Guide::init() {
    setName("guide");
    // The layer covers its screen but never takes a touch itself.
    setTouchEnabled(false);
    data::Guid *guid = data::Guid::getInstance();
    addEventPool(guid->addListener(data::Guid::UPDATE_GUID,
                                   [this](const NamedEvent &e) {
                                       if (!e.data) return;
                                       const auto &payload = *static_cast<platform::VariantMap *>(e.data);
                                       fingerCheck(platform::lookup(payload, "guidId").asInt(),
                                                   platform::lookup(payload, "step").asInt());
                                   }),
                 guid);
    addEventPool(guid->addListener(data::Guid::DELETE_GUID, [this](const NamedEvent &) { onDelete(); }), guid);
    schedule([this](float) { refreshLead(); }, LEAD_CHECK_SECONDS, "tutorialLead");
    refusalListener = platform::TouchListener::create();
    refusalListener->swallow = false;
    refusalListener->onTouchBegan = [this](const platform::Touch &t) { return refusedTouch(t); };
}

void Guide::onEnter() {
    Layout::onEnter();
    platform::Director::getInstance()->getEventDispatcher().addListener(refusalListener, this);
}

void Guide::onExit() {
    dropVeil();
    platform::Director::getInstance()->getEventDispatcher().removeListener(refusalListener);
    Layout::onExit();
}

const std::map<int, std::vector<int>> &Guide::registeredEver() { return everRegistered(); }

const std::vector<std::pair<int, int>> &Guide::missedFingers() { return everMissed(); }

void Guide::insertButton(int id, const platform::ui::WidgetPtr &widget) {
    if (!widget) return;
    auto old = buttons.find(id);
    const bool replaced = old != buttons.end() && old->second != widget;
    if (old != buttons.end()) ereaseButton(id);
    buttons[id] = widget;
    order.push_back(id);
    std::vector<int> &ever = everRegistered()[code];
    if (std::find(ever.begin(), ever.end(), id) == ever.end()) ever.push_back(id);
    // A screen that rebuilds its rows hands over new widgets under the same ids: a finger on the old one
    // would point at nothing the player can see, so it moves to the new one (a lead is looked for again).
    if (pendingButton == id) {
        // The step asked for this button before the screen had built it: the finger goes up now.
        pendingButton = 0;
        auto &misses = everMissed();
        auto miss = std::find(misses.rbegin(), misses.rend(), std::make_pair(code, id));
        if (miss != misses.rend()) misses.erase(std::next(miss).base());
        addFinger(id, pendingDirection);
        return;
    }
    if (replaced && finger && fingerButton == id) {
        if (leadId)
            removeFinger();
        else
            addFinger(id, fingerDirection);
    }
}

void Guide::ereaseButton(int id) {
    buttons.erase(id);
    order.erase(std::remove(order.begin(), order.end(), id), order.end());
}

void Guide::clearButton() {
    buttons.clear();
    order.clear();
}

platform::ui::Widget *Guide::getButton(int id) const {
    if (id == 0 && !order.empty()) id = order.back();
    auto it = buttons.find(id);
    return it == buttons.end() ? nullptr : it->second.get();
}

std::vector<int> Guide::getButtonIds() const { return order; }

void Guide::setButtonEnable(bool enable) {
    for (auto &[id, widget] : buttons)
        widget->setTouchEnabled(enable);
    if (touchListener) touchListener->enabled = enable;
    if (mapTouchListener) mapTouchListener->enabled = enable;
}

void Guide::setButtonEnableByBtnId(int id) {
    if (platform::ui::Widget *widget = getButton(id)) widget->setTouchEnabled(true);
}

void Guide::retire(std::shared_ptr<platform::Node> node) {
    if (!node) return;
    node->setVisible(false);
    // The node may be the one whose touch handler is running right now: it goes once that is over.
    runAction(platform::CallFunc::create([node] { node->removeFromParent(); }));
    if (!isRunning()) node->removeFromParent();
}

void Guide::placeFinger(platform::Node *parent, platform::Vec2 at, int direction, platform::Node *target) {
    removeFinger();
    finger = Finger::create(at, parent, direction);
    if (!finger) return;
    finger->setTarget(target);
    addChild(finger);
}

void Guide::addFinger(int id, int direction) {
    platform::ui::Widget *widget = getButton(id);
    if (!widget || !widget->getParent()) {
        noteMissed(code, id);
        pendingButton = id;
        pendingDirection = direction;
        return;
    }
    pendingButton = 0;
    setButtonEnable(false);
    setButtonEnableByBtnId(id);
    bringIntoView(widget);
    platform::Vec2 at = widget->getPosition();
    if (id == 10) {
        const platform::Size s = widget->getContentSize();
        at = at + platform::Vec2{s.width / 2, s.height / 2};
    }
    placeFinger(widget->getParent(), at, direction, widget);
    // "The last registered" names the widget it is now.
    fingerButton = id == 0 && !order.empty() ? order.back() : id;
    fingerDirection = direction;
    refreshVeil();
}

void Guide::addFinger() {
    if (!player) return;
    placeFinger(player, player->getPosition(), Finger::MAP_PLAYER, player);
}

void Guide::removeFinger() {
    dropVeil();
    leadId = 0;
    fingerButton = 0;
    if (!finger) return;
    finger->removeFinger();
    retire(std::move(finger));
    finger = nullptr;
}

void Guide::setBattleBtnEnable(bool enable) {
    for (const platform::NodePtr &node : skillButtons)
        if (auto *button = dynamic_cast<BattleLayer::SkillButton *>(node.get())) button->setTouchResponse(enable);
    if (breadBtn) breadBtn->setTouchEnabled(enable);
    if (autoBattle) autoBattle->setTouchEnabled(enable);
}

void Guide::addBattleFinger(int id, int direction) {
    platform::Node *control = nullptr;
    if (id == AUTO_BATTLE) {
        control = autoBattle.get();
    } else if (id == BREAD_BUTTON) {
        control = breadBtn.get();
    } else {
        for (const platform::NodePtr &node : skillButtons) {
            auto *button = dynamic_cast<BattleLayer::SkillButton *>(node.get());
            if (button && button->getIndex() == id)
                control = button->getArea() ? static_cast<platform::Node *>(button->getArea()) : button;
        }
    }
    if (!control || !control->getParent()) {
        noteMissed(code, id);
        return;
    }
    setBattleBtnEnable(false);
    // The skill and auto lessons are given with the auto switch off (left on from an earlier battle, a skill
    // press would do nothing and the lesson would never move).
    if (id != BREAD_BUTTON && data::User::getInstance()->isAutoBattle()) {
        data::User::getInstance()->setAutoBattle(false);
        if (auto *box = dynamic_cast<platform::ui::CheckBox *>(autoBattle.get())) box->setSelected(false);
    }
    if (id == AUTO_BATTLE || id == BREAD_BUTTON) {
        static_cast<platform::ui::Widget *>(control)->setTouchEnabled(true);
    } else {
        for (const platform::NodePtr &node : skillButtons)
            if (auto *button = dynamic_cast<BattleLayer::SkillButton *>(node.get()); button && button->getIndex() == id)
                button->setTouchResponse(true);
    }
    placeFinger(control->getParent(), control->getPosition(), direction, control);
}

void Guide::removeBattleFinger() { removeFinger(); }

void Guide::addGuideTips(int textId) {
    if (mapTouchListener) mapTouchListener->enabled = false;
    if (packageBtn) packageBtn->setTouchEnabled(false);
    if (homeBtn) homeBtn->setTouchEnabled(false);
    if (!mapScene) return;
    platform::Node *target = nullptr;
    switch (textId) {
    case 130312:
        target = city;
        break;
    case 130314:
        target = breadText;
        break;
    case 130315:
        target = this;
        break;
    case 130325:
        target = tips ? player : city;
        break;
    default:
        return;
    }
    removeGuideTips();
    tips = GuideTips::create(target, mapScene, textId);
    if (tips) addChild(tips);
}

void Guide::removeGuideTips() {
    if (!tips) return;
    tips->removeTips();
    retire(std::move(tips));
    tips = nullptr;
}

Finger_Tips *Guide::getHomeHint() const {
    // A hint the player touched has put itself away.
    if (!homeHint || !homeHint->getParent() || !homeHint->isVisible()) return nullptr;
    return homeHint.get();
}

void Guide::addHomeGuid() {
    if (!homeBtn || !breadText || !mapScene) return;
    if (homeHint) {
        homeHint->removeTips();
        if (homeHint->getParent()) retire(homeHint);
    }
    homeHint = Finger_Tips::create(homeBtn->getParent(), breadText, mapScene);
    if (homeHint) addChild(homeHint);
}

void Guide::showNextLessonSoon(int finishedGroup) {
    runAction(platform::CallFunc::create([finishedGroup] {
        data::Guid *guid = data::Guid::getInstance();
        if (data::Guid::getCurrentGuidId() != finishedGroup) guid->showGuid(0);
    }));
}

void Guide::onDelete() {
    removeChildByName("guidFinish");
    removeFinger();
    setButtonEnable(true);
}

bool Guide::refusedTouch(const platform::Touch &touch) {
    // Only a finger on a button refuses: the map's own lessons answer taps themselves.
    if (!finger || leadId || finger->getDirection() == Finger::MAP_PLAYER || !isVisible()) return false;
    platform::Node *target = finger->getTarget();
    auto *widget = dynamic_cast<platform::ui::Widget *>(target);
    if (!widget || widget->hitTestWorld(touch.getLocation())) return false;
    Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(REFUSED_TAP_TEXT), 0);
    return false;
}

void Guide::fingerCheck(int guidId, int step) {
    const guide_steps::Action *action = guide_steps::find(code, guidId, step);
    if (!action) return;
    // A later step drops a finger still waiting for its button.
    pendingButton = 0;
    using guide_steps::Op;
    switch (action->op) {
    case Op::Finger:
        addFinger(action->arg, 0);
        break;
    case Op::FingerIfThere:
        if (getButton(action->arg)) addFinger(action->arg, 0);
        break;
    case Op::Remove:
        removeFinger();
        // The group's last step: the next group begins where the player now is, rather than leaving a screen
        // with every button off until some other screen happens to ask.
        if (data::Guid::getInstance()->getGuideTaskFinishState(guidId)) showNextLessonSoon(guidId);
        break;
    case Op::RemoveAndFree:
        removeFinger();
        setButtonEnable(true);
        if (data::Guid::getInstance()->getGuideTaskFinishState(guidId)) showNextLessonSoon(guidId);
        break;
    case Op::RationsFinger:
        // Shown again after screen events and restarts: the rations come with the first showing only.
        data::Guid::getInstance()->giveLessonGift(RATION_LESSON, RATION_STEP, RATION, LESSON_RATIONS);
        addFinger(action->arg, 0);
        break;
    case Op::WarehouseFinger:
        if (touchListener && cangkuBack) {
            setButtonEnable(false);
            touchListener->enabled = true;
            const platform::Size s = cangkuBack->getContentSize();
            placeFinger(cangkuBack, {s.width + 20, s.height + 50}, Finger::PLAIN, cangkuBack);
            if (finger) finger->setTapAtTip(true);
        }
        break;
    case Op::SaleFinger:
        if (cangkuCanSaleIndex != -1) {
            platform::ui::Widget *widget = getButton(cangkuCanSaleIndex);
            if (!widget || !widget->getParent()) {
                noteMissed(code, cangkuCanSaleIndex);
                break;
            }
            setButtonEnable(false);
            setButtonEnableByBtnId(cangkuCanSaleIndex);
            const platform::Size s = widget->getContentSize();
            placeFinger(widget->getParent(), widget->getPosition() + platform::Vec2{s.width / 2, s.height / 2},
                        Finger::PRESS_HERE, widget);
        }
        break;
    case Op::BattleFinger:
        addBattleFinger(action->arg, 0);
        break;
    case Op::BattleRemove:
        removeBattleFinger();
        break;
    case Op::BattleRemoveOff:
        removeBattleFinger();
        setBattleBtnEnable(false);
        break;
    case Op::BattleRemoveOn:
        removeBattleFinger();
        setBattleBtnEnable(true);
        break;
    case Op::Tip:
        addGuideTips(action->arg);
        break;
    case Op::TipRemove:
        removeGuideTips();
        break;
    case Op::TipRemoveFree:
        removeGuideTips();
        if (mapTouchListener) mapTouchListener->enabled = true;
        if (packageBtn) packageBtn->setTouchEnabled(true);
        if (homeBtn) homeBtn->setTouchEnabled(true);
        break;
    case Op::PointPlayer:
        addFinger();
        if (mapTouchListener) mapTouchListener->enabled = true;
        break;
    case Op::PointPlayerOff:
        if (mapTouchListener) mapTouchListener->enabled = false;
        removeFinger();
        // The last walk of the lesson: from now on the map is the player's (nothing else would turn it on).
        if (data::Guid::getInstance()->isCanMoveOtherDirection()) {
            if (mapTouchListener) mapTouchListener->enabled = true;
            if (packageBtn) packageBtn->setTouchEnabled(true);
            if (homeBtn) homeBtn->setTouchEnabled(true);
        }
        break;
    case Op::HomeHint:
        addHomeGuid();
        break;
    }
}

int Guide::wantedMapLead() const {
    data::Guid *guid = data::Guid::getInstance();
    if (data::Guid::isGuidFinish() || !guid->isCanMoveOtherDirection()) return 0;
    CrusadeMap *map = CrusadeMap::current();
    if (!map || !map->getPlayer() || !map->isTouchEnabled() || getHomeHint()) return 0;
    // A popup of the map (a field's question, a shelter, ...) answers first.
    if (platform::Node *popups = map->getPopupManager(); popups && !popups->getChildren().empty()) return 0;
    const bool shelter = !guid->getGuideTaskFinishState(SHELTER_LESSON);
    bool battles = false;
    for (int gid : BATTLE_LESSONS)
        battles = battles || !guid->getGuideTaskFinishState(gid);
    if (shelter || battles) return MAP_STEP;
    // Everything the map teaches is done: home, where the settlement's lesson waits.
    if (!guid->getGuideTaskFinishState(SETTLEMENT_LESSON) && homeBtn && onScreen(homeBtn.get())) return MAP_HOME;
    return 0;
}

bool Guide::inFront() const {
    if (!Manor::hasInstance()) return false;
    const int front = Manor::getInstance(GoManorType::kFetch)->getCurrentLayer();
    switch (code) {
    case MANOR_MAIN:
        return front == Manor::MAIN;
    case BUILD:
        return front == Manor::BUILD;
    case COLLECTION:
        return front == Manor::COLLECTION;
    case WAREHOUSE:
        return front == Manor::WAREHOUSE;
    case HERO:
    case HERO_RECRUIT:
        return front == Manor::HERO;
    case VENTURE:
        return front == Manor::VENTURE;
    default:
        return false;
    }
}

void Guide::dropVeil() {
    if (!veil) return;
    veil->removeFromParent();
    veil.reset();
}

void Guide::refreshVeil() {
    // The manor's lessons dim their screen but for what the finger asks to press (a lead leaves the screen bright:
    // everything on it answers).
    platform::Node *target = finger && !leadId && code <= VENTURE ? finger->getTarget() : nullptr;
    platform::Node *hand = finger ? finger->getSprite() : nullptr;
    if (!target || !hand || !onScreen(target) || !inFront()) {
        dropVeil();
        return;
    }
    const platform::Rect t = target->worldTransform().mapRect(platform::Rect{{0, 0}, target->getContentSize()});
    if (veil && t == veilAround) return;
    const platform::Rect h = hand->worldTransform().mapRect(platform::Rect{{0, 0}, hand->getContentSize()});
    // The hand bobs 30 points down and back.
    constexpr float PAD = 12, BOB = 30;
    const float l = std::min(t.minX(), h.minX()) - PAD, r = std::max(t.maxX(), h.maxX()) + PAD;
    const float b = std::min(t.minY(), h.minY()) - PAD - BOB, top = std::max(t.maxY(), h.maxY()) + PAD;
    dropVeil();
    // Under the tutorial layer's own pointers, over the screen it guides.
    veil = guide_mask::createAround({{l, b}, {r - l, top - b}}, this, -1);
    veilAround = t;
}

int Guide::wantedSaleLead() const {
    data::Guid *guid = data::Guid::getInstance();
    if (data::Guid::isGuidFinish() || !Manor::hasInstance()) return 0;
    const int front = Manor::getInstance(GoManorType::kFetch)->getCurrentLayer();
    // Everything before the sale is done: to the warehouse, where the sale's lesson starts.
    if (code == MANOR_MAIN && front == Manor::MAIN && !guid->getGuideTaskFinishState(SALE_LESSON)) {
        for (int gid = FIRST_LESSON; gid < SALE_LESSON; ++gid)
            if (!guid->getGuideTaskFinishState(gid)) return 0;
        platform::ui::Widget *w = getButton(WAREHOUSE_BUTTON);
        return w && w->getParent() && onScreen(w) ? WAREHOUSE_BUTTON : 0;
    }
    // The last lesson: the warehouse closes with a touch beside the goods.
    if (code == WAREHOUSE && front == Manor::WAREHOUSE && data::Guid::getCurrentGuidId() == LAST_LESSON &&
        !guid->getGuideTaskFinishState(LAST_LESSON) && cangkuBack && touchListener)
        return WAREHOUSE_CLOSE;
    return 0;
}

int Guide::wantedLead() const {
    if (code == CRUSADE_MAP) return wantedMapLead();
    // The spoils once their lesson is done: closed, back to the map.
    if (code == SETTLEMENT) {
        if (data::Guid::isGuidFinish() || !data::Guid::getInstance()->getGuideTaskFinishState(SETTLEMENT_LESSON))
            return 0;
        platform::ui::Widget *shut = getButton(SETTLEMENT_SHUT);
        return shut && shut->getParent() && onScreen(shut) ? SETTLEMENT_SHUT : 0;
    }
    // A field's question or a battle's choice in the middle of the tutorial: in, or away when the way in is shut.
    if (code == ENTER_CHOICE || code == BATTLE_CHOICE) {
        if (data::Guid::isGuidFinish()) return 0;
        int in = code == ENTER_CHOICE ? 18 : 20;
        // Of the fields only a shelter has a lesson; the others are for later.
        if (code == ENTER_CHOICE &&
            data::Crusade::getInstance()->fieldView().get("field").get("type").asInt() != SHELTER_KIND)
            ++in;
        for (int id : {in, in + 1})
            if (platform::ui::Widget *w = getButton(id); w && w->getParent() && onScreen(w)) return id;
        return 0;
    }
    // A sudden event in the middle of the tutorial: the finger shows how to answer it.
    if (code == SUDDEN) {
        platform::ui::Widget *answer = getButton(SUDDEN_CONFIRM);
        return !data::Guid::isGuidFinish() && answer && onScreen(answer) ? SUDDEN_CONFIRM : 0;
    }
    if (int sale = wantedSaleLead(); sale) return sale;
    const guide_lead::Target target = guide_lead::current();
    if (target.kind == guide_lead::Target::None || !Manor::hasInstance()) return 0;
    // Only the panel in front leads: the main panel stays underneath the others.
    if (!inFront()) return 0;
    const int id = leadButton(code, target, guide_lead::plan(target));
    platform::ui::Widget *widget = id ? getButton(id) : nullptr;
    return widget && widget->getParent() && onScreen(widget) ? id : 0;
}

// A lesson under way asks for a build or a recruit: it is held while that cannot be paid, or can but the player
// is not on the screen where the lesson asks for it; the finger leads there meanwhile.
bool lessonHeld() {
    const guide_lead::Target target = guide_lead::current();
    if (!target.inLesson) return false;
    if (guide_lead::plan(target).step != guide_lead::Plan::Go) return true;
    if (!Manor::hasInstance()) return true;
    const int front = Manor::getInstance(GoManorType::kFetch)->getCurrentLayer();
    return front != (target.kind == guide_lead::Target::Build ? Manor::BUILD : Manor::HERO);
}

void Guide::refreshLead() {
    refreshVeil();
    data::Guid *guid = data::Guid::getInstance();
    const bool held = !data::Guid::isGuidFinish() && Manor::hasInstance() && lessonHeld();
    // The lesson's finger on what cannot be paid goes while the lesson is held; lifting the hold shows the
    // lesson's step again (with its finger) where the player then is.
    if (held && finger && !leadId) {
        removeFinger();
        setButtonEnable(true);
    }
    guid->setOnHold(held);
    // A lesson's own finger or tip has the screen.
    if ((finger && !leadId) || tips) return;
    const int want = wantedLead();
    if (want == MAP_STEP) {
        Cell next;
        const bool toShelter = !data::Guid::getInstance()->getGuideTaskFinishState(SHELTER_LESSON);
        if (!mapLeadStep(toShelter, next)) {
            removeFinger();
            return;
        }
        CrusadeMap *map = CrusadeMap::current();
        // The party's marker as the map has it now (it is made anew when the map is restored).
        platform::Node *party = map->getPlayer();
        const platform::Vec2 at = map->cellCentre(next.x, next.y);
        if (leadId == MAP_STEP && finger && finger->getSprite() && finger->getSprite()->getPosition() == at) return;
        if (!party || !party->getParent()) return;
        // The finger stands on the cell to step to; a tap there moves the party one cell toward it.
        placeFinger(party->getParent(), at, Finger::PLAIN, party);
        if (finger) finger->setTapAtTip(true);
        leadId = MAP_STEP;
        return;
    }
    if (want == WAREHOUSE_CLOSE) {
        if (leadId == WAREHOUSE_CLOSE && finger) return;
        const platform::Size size = cangkuBack->getContentSize();
        placeFinger(cangkuBack, {size.width + 20, size.height + 50}, Finger::PLAIN, cangkuBack);
        if (finger) finger->setTapAtTip(true);
        leadId = WAREHOUSE_CLOSE;
        return;
    }
    if (want == MAP_HOME) {
        if (leadId == MAP_HOME && finger) return;
        placeFinger(homeBtn->getParent(), homeBtn->getPosition(), Finger::PLAIN, homeBtn.get());
        leadId = MAP_HOME;
        return;
    }
    if (want == leadId && (want == 0 || finger)) return;
    removeFinger();
    if (!want) return;
    platform::ui::Widget *widget = getButton(want);
    bringIntoView(widget);
    // A lesson before may have left the screen's buttons off: the one led to answers.
    widget->setTouchEnabled(true);
    placeFinger(widget->getParent(), widget->getPosition(), Finger::PLAIN, widget);
    leadId = want;
    fingerButton = want;
    fingerDirection = Finger::PLAIN;
}

void Guide::removeSelf() { removeFromParent(); }

Guide *attachGuide(platform::Node *host, int code,
                   std::initializer_list<std::pair<int, platform::ui::WidgetPtr>> buttons) {
    auto guide = Guide::create(code);
    for (const auto &[id, widget] : buttons)
        guide->insertButton(id, widget);
    if (host) host->addChild(guide, 60, "guide");
    return guide.get();
}
