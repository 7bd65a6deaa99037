// The tutorial layer's leads: where, on each screen, the finger points when no lesson step does (the next
// thing toward what a lesson waits for, the party's next step on the map, the way to the sale), whether a lesson
// is held meanwhile, and the dim veil around what a lesson's finger asks to press.
#include "Classes/data/LessonIds.h"
#include "Classes/guide/Guide.h"

#include "Classes/data/Buiding.h"
#include "Classes/data/ButtonIds.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/guide/Finger.h"
#include "Classes/guide/Finger_Tips.h"
#include "Classes/guide/GuideLead.h"
#include "Classes/guide/GuideMask.h"
#include "Classes/guide/GuideView.h"
#include "Classes/shell/QuilUtils.h"
#include "platform/scene/Director.h"

#include <algorithm>
#include <cstdlib>

using guide_view::bringIntoView;
using guide_view::onScreen;

namespace {

constexpr int MINT_BUTTON = data::button::MINT;
constexpr int BUILD_BUTTON = data::button::BUILD;
constexpr int HEROES_BUTTON = data::button::HERO;
constexpr int COLLECTION_BUTTON = data::button::COLLECTION;
constexpr int BUILD_BACK = 1;
constexpr int HOUSING_ROW = 2;
constexpr int COLLECTION_BACK = 3;
constexpr int GATHER_BUTTON = 4;
constexpr int HERO_BACK = 11;
constexpr int RECRUIT_BUTTON = 12;
constexpr int RECRUIT_SURE = 13;
constexpr int RECRUIT_QUIT = 14;

int rowOf(int bid) { return data::Building::isSupport(bid) ? HOUSING_ROW : bid; }

// The way off a manor screen toward the main panel (0 on the main panel and elsewhere).
int backOf(int code) {
    switch (code) {
    case tutorial::BUILD:
        return BUILD_BACK;
    case tutorial::COLLECTION:
        return COLLECTION_BACK;
    case tutorial::HERO:
        return HERO_BACK;
    case tutorial::HERO_RECRUIT:
        return RECRUIT_QUIT;
    default:
        return 0;
    }
}

// The button of screen `code` that does the plan's next thing toward `target`.
int leadButton(int code, const guide_lead::Target &target, const guide_lead::Plan &plan) {
    using guide_lead::Plan;
    const bool main = code == tutorial::MANOR_MAIN;
    switch (plan.step) {
    case Plan::Wait:
        return 0;
    case Plan::Go:
        if (target.kind == guide_lead::Target::Build)
            return main ? BUILD_BUTTON : code == tutorial::BUILD ? rowOf(target.id) : backOf(code);
        return main                             ? HEROES_BUTTON
               : code == tutorial::HERO         ? RECRUIT_BUTTON
               : code == tutorial::HERO_RECRUIT ? RECRUIT_SURE
                                                : backOf(code);
    case Plan::Mint:
        return main ? MINT_BUTTON : backOf(code);
    case Plan::Gather:
        return main ? COLLECTION_BUTTON : code == tutorial::COLLECTION ? GATHER_BUTTON : backOf(code);
    case Plan::AddWorker:
        return main ? COLLECTION_BUTTON : code == tutorial::COLLECTION ? plan.id : backOf(code);
    case Plan::FreeWorker:
        return main ? COLLECTION_BUTTON : code == tutorial::COLLECTION ? plan.id * 10 : backOf(code);
    case Plan::BuildFirst:
        return main ? BUILD_BUTTON : code == tutorial::BUILD ? rowOf(plan.id) : backOf(code);
    }
    return 0;
}

constexpr int SHELTER_KIND = 110102;
constexpr int BATTLE_LESSONS[] = {data::lesson::BATTLE_SKILL, data::lesson::BATTLE_SKILL_AGAIN,
                                  data::lesson::BATTLE_AUTO, data::lesson::BATTLE_BREAD};
constexpr int SETTLEMENT_SHUT = 16;

struct Cell {
    int x = 0, y = 0;
};

// What the map lead walks the party to: the nearest shelter while its lesson waits, else the fog while the
// battle lessons wait (walking is what brings the first battle), else the portal home, where the lessons still
// to come wait (a step onto it brings the party home for free). A field kind, or 0 for the fog.
int mapLeadGoal() {
    data::Guid *guid = data::Guid::getInstance();
    if (!guid->getGuideTaskFinishState(data::lesson::SHELTER)) return SHELTER_KIND;
    for (int gid : BATTLE_LESSONS)
        if (!guid->getGuideTaskFinishState(gid)) return 0;
    return data::Crusade::HOME_PORTAL_TYPE;
}

// The cell next to the party the map lead points at: a step toward the nearest cell of `goal` (mapLeadGoal).
// False when there is nowhere to go.
bool mapLeadStep(int goal, Cell &next) {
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
            const bool wanted = goal ? cell.get("fid").asInt() != 0 && cell.get("field").get("type").asInt() == goal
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

} // namespace

int Guide::wantedMapLead() const {
    data::Guid *guid = data::Guid::getInstance();
    if (data::Guid::isGuidFinish() || !guid->isCanMoveOtherDirection()) return 0;
    if (!mapView.party || !mapView.party() || !mapView.awaitsStep() || getHomeHint()) return 0;
    return MAP_STEP;
}

bool Guide::inFront() const {
    const int front = tutorial::manorFront();
    switch (code) {
    case tutorial::MANOR_MAIN:
    case tutorial::BUILD:
    case tutorial::COLLECTION:
    case tutorial::WAREHOUSE:
    case tutorial::HERO:
    case tutorial::VENTURE:
        return front == code;
    case tutorial::HERO_RECRUIT:
        return front == tutorial::HERO;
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
    platform::Node *target = finger && !leadId && code <= tutorial::VENTURE ? finger->getTarget() : nullptr;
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

platform::ui::Widget *Guide::salePopupButton() const {
    // The warehouse's popups open beside it, on the main panel.
    platform::Node *warehouse = getParent();
    platform::Node *host = warehouse ? warehouse->getParent() : nullptr;
    platform::Node *popup = host ? host->getChildByName("longpresslayer") : nullptr;
    if (!popup || !popup->isVisible()) return nullptr;
    for (const char *name : {"tenBtnArea", "quitBtnArea"}) {
        auto *w = dynamic_cast<platform::ui::Widget *>(QuilUtils::seekChildByName(popup, name));
        if (w && w->getParent() && w->isTouchEnabled() && onScreen(w)) return w;
    }
    return nullptr;
}

int Guide::wantedSaleLead() const {
    data::Guid *guid = data::Guid::getInstance();
    const int front = tutorial::manorFront();
    if (data::Guid::isGuidFinish() || front == tutorial::NO_MANOR) return 0;
    // Everything before the sale is done: to the warehouse, where the sale's lesson starts.
    if (code == tutorial::MANOR_MAIN && front == tutorial::MANOR_MAIN &&
        !guid->getGuideTaskFinishState(data::lesson::SALE)) {
        for (int gid = data::lesson::MINT; gid < data::lesson::SALE; ++gid)
            if (!guid->getGuideTaskFinishState(gid)) return 0;
        platform::ui::Widget *w = getButton(data::button::WAREHOUSE);
        return w && w->getParent() && onScreen(w) ? data::button::WAREHOUSE : 0;
    }
    // The last lesson: the warehouse closes with a touch beside the goods, once the sale the hold opened is
    // answered (the finger shows the smallest sale meanwhile: the sale popup covers the warehouse).
    if (code == tutorial::WAREHOUSE && front == tutorial::WAREHOUSE &&
        data::Guid::getCurrentGuidId() == data::lesson::LAST && !guid->getGuideTaskFinishState(data::lesson::LAST) &&
        spot(tutorial::Spot::WarehouseBack) && touchListener)
        return salePopupButton() ? SALE_POPUP : WAREHOUSE_CLOSE;
    return 0;
}

int Guide::wantedLead() const {
    using namespace tutorial;
    if (code == CRUSADE_MAP) return wantedMapLead();
    // The spoils once their lesson is done: closed, back to the map.
    if (code == SETTLEMENT) {
        if (data::Guid::isGuidFinish() || !data::Guid::getInstance()->getGuideTaskFinishState(data::lesson::SETTLEMENT))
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
    if (target.kind == guide_lead::Target::None || manorFront() == NO_MANOR) return 0;
    // Only the panel in front leads: the main panel stays underneath the others.
    if (!inFront()) return 0;
    const int id = leadButton(code, target, guide_lead::plan(target));
    platform::ui::Widget *widget = id ? getButton(id) : nullptr;
    return widget && widget->getParent() && onScreen(widget) ? id : 0;
}

namespace {
// A lesson under way asks for a build or a recruit: it is held while that cannot be paid, or can but the player
// is not on the screen where the lesson asks for it; the finger leads there meanwhile.
bool lessonHeld() {
    const guide_lead::Target target = guide_lead::current();
    if (!target.inLesson) return false;
    if (guide_lead::plan(target).step != guide_lead::Plan::Go) return true;
    return tutorial::manorFront() != (target.kind == guide_lead::Target::Build ? tutorial::BUILD : tutorial::HERO);
}
} // namespace

void Guide::refreshLead() {
    refreshVeil();
    data::Guid *guid = data::Guid::getInstance();
    const bool held = !data::Guid::isGuidFinish() && tutorial::manorFront() != tutorial::NO_MANOR && lessonHeld();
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
        if (!mapLeadStep(mapLeadGoal(), next)) {
            removeFinger();
            return;
        }
        // The party's marker as the map has it now (it is made anew when the map is restored).
        platform::Node *party = mapView.party();
        const platform::Vec2 at = mapView.cellCentre(next.x, next.y);
        if (leadId == MAP_STEP && finger && finger->getPoint() == at) return;
        if (!party || !party->getParent()) return;
        // The finger stands on the cell to step to; a tap there moves the party one cell toward it.
        placeFinger(party->getParent(), at, Finger::PLAIN, party);
        if (finger) finger->setTapAtTip(true);
        leadId = MAP_STEP;
        return;
    }
    if (want == SALE_POPUP) {
        platform::ui::Widget *sell = salePopupButton();
        if (leadId == SALE_POPUP && finger && finger->getTarget() == sell) return;
        pointAt(sell, Finger::PLAIN);
        leadId = SALE_POPUP;
        return;
    }
    if (want == WAREHOUSE_CLOSE) {
        if (leadId == WAREHOUSE_CLOSE && finger) return;
        platform::Node *cangkuBack = spot(tutorial::Spot::WarehouseBack);
        const platform::Size size = cangkuBack->getContentSize();
        placeFinger(cangkuBack, {size.width + 20, size.height + 50}, Finger::PLAIN, cangkuBack);
        if (finger) finger->setTapAtTip(true);
        leadId = WAREHOUSE_CLOSE;
        return;
    }
    if (want == leadId && (want == 0 || finger)) return;
    removeFinger();
    if (!want) return;
    platform::ui::Widget *widget = getButton(want);
    bringIntoView(widget);
    // A lesson before may have left the screen's buttons off: the one led to answers.
    widget->setTouchEnabled(true);
    pointAt(widget, Finger::PLAIN);
    leadId = want;
    fingerButton = want;
    fingerDirection = Finger::PLAIN;
}
