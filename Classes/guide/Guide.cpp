// The tutorial layer: its button registry, the step table's actions, and the pointers it puts up. Which
// button a lesson points at, and when, follows the tutorial's progress module; until a lesson asks for
// something the screen's buttons stay as the screen set them.
#include "Classes/guide/Guide.h"

#include "Classes/data/Guid.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/data/User.h"
#include "Classes/guide/Finger.h"
#include "Classes/guide/Finger_Tips.h"
#include "Classes/guide/GuideLead.h"
#include "Classes/guide/GuideMask.h"
#include "Classes/guide/GuideSteps.h"
#include "Classes/guide/GuideTips.h"
#include "Classes/guide/GuideView.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/Notice.h"
#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/CheckBox.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using guide_view::bringIntoView;
using guide_view::onScreen;

namespace {

constexpr int RATION = 110104;
constexpr int LESSON_RATIONS = 15;
constexpr int RATION_STEP = 2;

std::map<int, std::vector<int>> &everRegistered() {
    // Lives for the whole run, keyed by screen code, so ids stay listed after their guide is gone.
    static std::map<int, std::vector<int>> ids;
    return ids;
}

std::vector<std::pair<int, int>> &everMissed() {
    static std::vector<std::pair<int, int>> misses;
    return misses;
}

constexpr float LEAD_CHECK_SECONDS = 0.5f;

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
    // The event callbacks and the refusal listener capture this guide by bare pointer, so all of
    // them are dropped before it goes.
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
                                   [this](const platform::VariantMap &payload) {
                                       fingerCheck(platform::lookup(payload, "guidId").asInt(),
                                                   platform::lookup(payload, "step").asInt());
                                   }),
                 guid);
    addEventPool(guid->addListener(data::Guid::DELETE_GUID, [this] { onDelete(); }), guid);
    schedule([this](float) { refreshLead(); }, LEAD_CHECK_SECONDS, "tutorialLead");
    refusalListener = platform::TouchListener::create();
    refusalListener->swallow = false;
    refusalListener->onTouchBegan = [this](const platform::Touch &t) { return refusedTouch(t); };
    // A lesson that points at a button or shows a tip keeps the back key from closing its screen under it; a
    // lead between lessons does not. The main panel has nothing to close: the key arms the exit there as ever.
    back_key::setAnswer(
        this, [this] { return code != tutorial::MANOR_MAIN && ((finger && leadId == 0) || tips || getHomeHint()); });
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

void Guide::anchor(int id, const platform::ui::WidgetPtr &widget) {
    if (!widget) return;
    auto old = buttons.find(id);
    const bool replaced = old != buttons.end() && old->second != widget;
    if (old != buttons.end()) unanchor(id);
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

void Guide::unanchor(int id) {
    buttons.erase(id);
    order.erase(std::remove(order.begin(), order.end(), id), order.end());
}

void Guide::clearAnchors() {
    buttons.clear();
    order.clear();
}

void Guide::setSpot(tutorial::Spot spot, platform::Node *node) { spots[spot] = node; }

platform::Node *Guide::spot(tutorial::Spot which) const {
    auto it = spots.find(which);
    return it == spots.end() ? nullptr : it->second;
}

void Guide::setControl(tutorial::Control control, const platform::ui::WidgetPtr &widget) {
    (control == tutorial::Control::Home ? homeBtn : packageBtn) = widget;
}

// Id 0 asks for the most recently registered button. Null when nothing is registered under the id,
// which callers must check.
platform::ui::Widget *Guide::getButton(int id) const {
    if (id == 0 && !order.empty()) id = order.back();
    auto it = buttons.find(id);
    return it == buttons.end() ? nullptr : it->second.get();
}

std::vector<int> Guide::getButtonIds() const { return order; }

void Guide::setButtonEnable(bool enable) {
    // Covers the registered buttons and both touch listeners. Battle controls, the package button
    // and the home button have switches of their own, unless a screen registered them here too.
    for (auto &[id, widget] : buttons)
        widget->setTouchEnabled(enable);
    if (touchListener) touchListener->enabled = enable;
    if (mapTouchListener) mapTouchListener->enabled = enable;
}

void Guide::setButtonEnableByBtnId(int id) {
    if (platform::ui::Widget *widget = getButton(id)) widget->setTouchEnabled(true);
}

// Hides the node now and removes it later through an action that holds a shared reference. Callers
// may therefore drop their own pointer straight away.
void Guide::retire(std::shared_ptr<platform::Node> node) {
    if (!node) return;
    node->setVisible(false);
    // The node may be the one whose touch handler is running right now: it goes once that is over.
    runAction(platform::CallFunc::create([node] { node->removeFromParent(); }));
    // A guide that is not running can't count on its actions being stepped, so the node goes at
    // once.
    if (!isRunning()) node->removeFromParent();
}

void Guide::placeFinger(platform::Node *parent, platform::Vec2 at, int direction, platform::Node *target) {
    // Also clears leadId, fingerButton and the veil, so a caller must set its own values after
    // placeFinger, as addFinger does.
    removeFinger();
    finger = Finger::create(at, parent, direction);
    if (!finger) return;
    finger->setTarget(target);
    addChild(finger);
}

void Guide::pointAt(platform::Node *target, int direction) {
    // At the middle of what it shows, whatever the widget's anchor.
    platform::Node *parent = target->getParent();
    placeFinger(parent, parent->convertToNodeSpace(guide_mask::centreOf(target)), direction, target);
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
    pointAt(widget, direction);
    // "The last registered" names the widget it is now.
    fingerButton = id == 0 && !order.empty() ? order.back() : id;
    fingerDirection = direction;
    refreshVeil();
}

void Guide::addFinger() {
    platform::Node *player = spot(tutorial::Spot::Player);
    if (!player) return;
    placeFinger(player, player->getPosition(), Finger::MAP_PLAYER, player);
}

void Guide::removeFinger() {
    // Safe to call with no finger up: the veil and the lead are cleared either way. The sprites
    // hang in the target's parent, so the finger takes them down itself before its own node is
    // retired.
    dropVeil();
    leadId = 0;
    fingerButton = 0;
    if (!finger) return;
    finger->removeFinger();
    retire(std::move(finger));
    finger = nullptr;
}

void Guide::setBattleBtnEnable(bool enable) {
    for (const tutorial::SkillAnchor &skill : skillButtons)
        if (skill.setResponse) skill.setResponse(enable);
    if (platform::ui::Widget *bread = getButton(tutorial::BREAD_BUTTON)) bread->setTouchEnabled(enable);
    if (platform::ui::Widget *autoSwitch = getButton(tutorial::AUTO_BATTLE)) autoSwitch->setTouchEnabled(enable);
}

void Guide::addBattleFinger(int id, int direction) {
    using tutorial::AUTO_BATTLE;
    using tutorial::BREAD_BUTTON;
    platform::Node *control = nullptr;
    if (id == AUTO_BATTLE || id == BREAD_BUTTON) {
        control = getButton(id);
    } else {
        for (const tutorial::SkillAnchor &skill : skillButtons)
            if (skill.index == id) control = skill.target;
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
        if (auto *box = dynamic_cast<platform::ui::CheckBox *>(getButton(AUTO_BATTLE))) box->setSelected(false);
    }
    if (id == AUTO_BATTLE || id == BREAD_BUTTON) {
        static_cast<platform::ui::Widget *>(control)->setTouchEnabled(true);
    } else {
        for (const tutorial::SkillAnchor &skill : skillButtons)
            if (skill.index == id && skill.setResponse) skill.setResponse(true);
    }
    pointAt(control, direction);
}

void Guide::removeBattleFinger() { removeFinger(); }

void Guide::addGuideTips(int textId) {
    if (mapTouchListener) mapTouchListener->enabled = false;
    if (packageBtn) packageBtn->setTouchEnabled(false);
    if (homeBtn) homeBtn->setTouchEnabled(false);
    platform::Node *mapScene = spot(tutorial::Spot::MapScene);
    if (!mapScene) return;
    platform::Node *target = nullptr;
    switch (textId) {
    case data::text::TIP_BASE:
        target = spot(tutorial::Spot::City);
        break;
    case data::text::TIP_SPACE_ENERGY:
        target = spot(tutorial::Spot::BreadText);
        break;
    case data::text::TIP_MOVING:
        target = this;
        break;
    case data::text::TIP_SHELTER:
        target = spot(tips ? tutorial::Spot::Player : tutorial::Spot::City);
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
    platform::Node *breadText = spot(tutorial::Spot::BreadText), *mapScene = spot(tutorial::Spot::MapScene);
    if (!homeBtn || !breadText || !mapScene) return;
    if (homeHint) {
        homeHint->removeTips();
        if (homeHint->getParent()) retire(homeHint);
    }
    homeHint = Finger_Tips::create(homeBtn.get(), breadText, mapScene);
    if (homeHint) addChild(homeHint);
}

// Waits for the guide's next action step, then asks for a lesson only if the current group has
// moved on from the finished one. The callback holds just the number, not this guide.
void Guide::showNextLessonSoon(int finishedGroup) {
    runAction(platform::CallFunc::create([finishedGroup] {
        data::Guid *guid = data::Guid::getInstance();
        if (data::Guid::getCurrentGuidId() != finishedGroup) guid->showGuid(0);
    }));
}

// Clears the pointer and gives back the registered buttons and touch listeners that addFinger had
// switched off.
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
    Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::TAP_WHERE_FINGER_POINTS), 0);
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
        data::Guid::getInstance()->giveLessonGift(data::lesson::RATIONS, RATION_STEP, RATION, LESSON_RATIONS);
        addFinger(action->arg, 0);
        break;
    case Op::WarehouseFinger:
        if (platform::Node *cangkuBack = spot(tutorial::Spot::WarehouseBack); touchListener && cangkuBack) {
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
            pointAt(widget, Finger::PRESS_HERE);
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

void Guide::removeSelf() { removeFromParent(); }
