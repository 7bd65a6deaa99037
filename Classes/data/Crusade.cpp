// The expedition: record, walk, food, fog, encounters, fields, battle bookkeeping, wipe-out and return home.
// The pack, the carriage and the spoils live in CrusadePackage.cpp.
#include "Classes/data/Crusade.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/ModuleInstance.h"

#include "Classes/data/Achievement.h"
#include "Classes/data/EventBatch.h"
#include "Classes/data/Item.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

#include <algorithm>
#include <cstdlib>

namespace data {

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

// Runs the expedition as a series of saved changes: a step writes the new position, then feeds the
// party, opens a field or rolls for a monster, and uncovers the fog around it. The user_crusade
// row is the authority; sid, x, y, food, stage and cells are a working copy that getUserCrusade
// refills, and it reloads the map only when cells is empty. Operations that call one another
// inside an open EventBatch, as ace does with townPortal, form one change, and their events follow
// once it is kept. After a won battle killMonster must run before fieldSiege, because it records
// the round that fieldSiege then judges.
const custom::EventName<platform::Variant> Crusade::ENCOUNTER{"userEncounter"};
const custom::EventName<> Crusade::NOTHING_HAPPEN{"nothing_happen"};
const custom::EventName<platform::Variant> Crusade::FIELD_ENTER{"fieldEnter"};
const custom::EventName<> Crusade::FIELD_CLEAR{"fieldClear"};
const custom::EventName<platform::VariantList> Crusade::FOG_CLEAR{"fogClear"};
const custom::EventName<platform::VariantMap> Crusade::ACE{"crusadeTeamAce"};
const custom::EventName<> Crusade::SHELTER_DROP{"shelterPickUp"};
const custom::EventName<platform::Variant> Crusade::PACKAGE_CHANGE{"crusadePackageChange"};
const custom::EventName<platform::Variant> Crusade::CARRIAGE_CHANGE{"crusadeCarriageChange"};
const custom::EventName<platform::VariantMap> Crusade::TASK_CHECK{"crusadeTaskCheck"};
const std::string Crusade::TABLE_USER_CRUSADE = "user_crusade";
const std::string Crusade::TABLE_USER_CRUSADE_DROP = "user_crusade_drop";
const std::string Crusade::TABLE_USER_CRUSADE_PACKAGE = "user_crusade_package";
const std::string Crusade::TABLE_USER_CRUSADE_CARRIAGE = "user_crusade_carriage";

namespace {
ModuleInstance<Crusade> instance;
// Optional: while no poster is set, postBoard still writes its text to the log and nothing else
// happens.
std::function<void(const std::string &)> boardPoster;

std::string num(long long v) { return std::to_string(v); }

// The tutorial's monster: weak enough for the one recruit its lessons send out, and it never roams a stage.
constexpr int LESSON_MONSTER = 110001;
// The value of the scan buff widens the square that scan uncovers; the value of the ration buff
// multiplies the food cost of a step. Without the buff, buffValue hands back the neutral 0 and 1.
constexpr int BUFF_SCAN = 110301;
constexpr int BUFF_RATION = 110401;
constexpr int COUNTER_KILLS = 110707;
constexpr int TOWER_TOKEN_IID = 110202;
} // namespace

Crusade *Crusade::getInstance() { return instance.get(); }

void Crusade::destroyInstance() { instance.destroy(); }

void Crusade::setBoardPoster(std::function<void(const std::string &)> poster) { boardPoster = std::move(poster); }

void Crusade::postBoard(const std::string &text) {
    platform::log(platform::LogLevel::Info, "%s", text.c_str());
    if (boardPoster) boardPoster(text);
}

Crusade::Crusade() = default;

// The order matters: uidText goes into the SQL of this module's queries, and the player tables are
// upgraded before the other modules come up and before any of those queries can run.
void Crusade::init() {
    supplyItems = {FOOD_IID, 110701, 110702, 110703, 110704};
    uid = User::getInstance()->getUID();
    uidText = num(uid);
    db = DBConnector::shared();
    upgradePlayerTables(
        db, {TABLE_USER_CRUSADE, TABLE_USER_CRUSADE_DROP, TABLE_USER_CRUSADE_PACKAGE, TABLE_USER_CRUSADE_CARRIAGE});
    // The modules a step relies on bring their tables up now, never inside one of this module's changes
    // (a change that is rolled back would take their freshly imported rows with it).
    Item::getInstance();
    Role::getInstance();
    Stage::getInstance();
    Monster::getInstance();
    Task::getInstance();
    Achievement::getInstance();
    Talent::getInstance();
    // Task checks travel as events so that they run after the change that caused them. The "check"
    // string picks the call, and any value other than "wormhole" is treated as a cleared field
    // whose fid is in "id".
    addListener(TASK_CHECK, [](const VariantMap &check) {
        if (platform::lookup(check, "check").asString() == "wormhole")
            Task::getInstance()->wormholeCheck();
        else
            Task::getInstance()->fieldClearCheck(platform::lookup(check, "id").asInt());
    });
}

// Queues a task check behind the current change instead of calling Task directly, so a step that
// is rolled back advances no task. The id is ignored for "wormhole", which is why consume passes
// 0.
void Crusade::afterChange(const std::string &check, int id) {
    EventBatch::post(this, TASK_CHECK, VariantMap{{"check", check}, {"id", id}});
}

Crusade::~Crusade() = default;

// ---- Record and queries -------------------------------------------------------------------------------------

Variant Crusade::getUserCrusadeWithoutInit() {
    const std::string read = "SELECT * FROM user_crusade WHERE uid = " + uidText + " LIMIT 1";
    if (db->getOne("SELECT COUNT(*) FROM user_crusade WHERE uid = " + uidText + " LIMIT 1").asInt() == 0) {
        const Variant first = Stage::getInstance()->getUserStages().at(0);
        const std::string now = User::getTimeDate(0);
        if (!db->query("REPLACE INTO user_crusade (uid, sid, x, y, depart, steps, cdate, mdate) VALUES (" + uidText +
                           ", " + num(first.get("sid").asInt()) + ", 0, 0, 0, 0, ?, ?)",
                       {Variant(now), Variant(now)}))
            return Variant();
    }
    Variant row = db->getRow(read);
    if (!row.isMap() || row.empty()) return Variant();
    return row;
}

// Refreshes the working copy from the save. Position and food are replaced on each successful
// call, but stage and cells are kept while cells holds anything, so code that moves the party to
// another stage must clear cells first or the old map stays in use.
Variant Crusade::getUserCrusade() {
    Variant row = getUserCrusadeWithoutInit();
    if (row.isNull()) return row;
    sid = row.get("sid").asInt();
    x = row.get("x").asInt();
    y = row.get("y").asInt();
    // The pack holds whole rations while food also carries the part of a ration already eaten, so
    // a refresh drops that part: 9.5 with 10 in the pack becomes 10.
    food = static_cast<float>(getPackageCurrent(FOOD_IID));
    if (cells.empty()) {
        cells = Stage::getInstance()->getStageMap(sid).asList();
        stage = Stage::getInstance()->getStageBySID(sid).asMap();
    }
    return row;
}

VariantMap Crusade::getStage() { return stage; }

VariantList Crusade::getStageMap() { return cells; }

bool Crusade::inMap(int cx, int cy) const {
    return cx >= 0 && cy >= 0 && cx < lookup(stage, "width").asInt() && cy < lookup(stage, "height").asInt();
}

// The map is stored by rows, so the index is cells[y][x]. The pointer leads into cells and is dead
// once cells is cleared or reloaded. Coordinates outside the loaded map give nullptr, which
// callers must check.
Variant *Crusade::cachedCell(int cx, int cy) {
    if (cx < 0 || cy < 0 || cy >= static_cast<int>(cells.size())) return nullptr;
    VariantList &row = cells[cy].list();
    if (cx >= static_cast<int>(row.size())) return nullptr;
    return &row[cx];
}

// Serves a cell from the working copy and reads it from Stage again when it is not a map yet or
// has been marked by coordExpire. The fresh cell replaces the marked one, so one expiry costs one
// read. Off the map the result is null.
Variant Crusade::getCoord(int cx, int cy) {
    Variant *cell = cachedCell(cx, cy);
    if (!cell) return Variant();
    if (!cell->isMap() || cell->get("expire").asInt() == 1)
        *cell = Stage::getInstance()->getStageMapByCoord(sid, cx, cy);
    return *cell;
}

// Must follow any change to a cell in the save, otherwise getCoord goes on returning the old visit
// state and round. Coordinates off the loaded map are ignored.
void Crusade::coordExpire(int cx, int cy) {
    if (Variant *cell = cachedCell(cx, cy)) cell->map()["expire"] = 1;
}

// Builds the data for the field popup from the saved position and a fresh cell, not from the
// cached one. A cell without a field is returned as it is.
Variant Crusade::fieldView() {
    const Variant record = getUserCrusadeWithoutInit();
    Stage *stages = Stage::getInstance();
    Variant cell = stages->getStageMapByCoord(sid, record.get("x").asInt(), record.get("y").asInt());
    const int fid = cell.get("fid").asInt();
    if (fid == 0) return cell;
    Variant field = cell.get("field");
    const Variant keys = cell.get("field_key");
    // The round stored in the cell counts the rounds already won, so the next opponent is round +
    // 1: with 2 rounds won, monster 3 is shown.
    if (!field.get("monsters").isNull() || fid == Stage::TOWER_FID)
        cell.map()["monster"] = stages->getFieldMonster(fid, cell.get("round").asInt() + 1);
    // The popup reads the key state from the field row; the cell's own flag stays 1.
    cell.map()["key"] = 1;
    for (const Variant &key : keys.asList()) {
        if (getPackageCurrent(key.get("iid").asInt()) < key.get("num").asInt()) {
            field.map()["key"] = 0;
            break;
        }
    }
    cell.map()["field"] = field;
    return cell;
}

bool Crusade::isInTAI() {
    const Variant cell = getCoord(x, y);
    return cell.get("fid").asInt() == TAI_FID;
}

bool Crusade::isDeparted() { return getUserCrusadeWithoutInit().get("depart").asInt() == 1; }

// ---- Expedition course -----------------------------------------------------------------------------------

int Crusade::depart() { return depart(getUserCrusade().get("sid").asInt()); }

// Puts the party under way on the target stage, both from the manor and from one stage to the
// next. It returns 1 when the departure was saved and 0 when it was not. The departed flag has to
// be read before the UPDATE sets it, because packageDelivery depends on the old value.
int Crusade::depart(int target) {
    // Gates and exits depart again while under way: the supplies left the manor at the first departure only.
    const bool leavingHome = !isDeparted();
    {
        EventBatch batch(db);
        // An UPDATE that succeeds but matches no row also counts as a failure, as there is no
        // expedition record to depart with.
        if (!db->query("UPDATE user_crusade SET sid = " + num(target) + ", depart = 1 WHERE uid = " + uidText) ||
            db->changes() == 0) {
            batch.fail();
            return 0;
        }
        if (leavingHome) packageDelivery();
        Stage::getInstance()->fieldRest(target);
        // The stage's map and the party's place on its portal belong to the same departure: a party is never
        // under way on a stage without its map or off its portal.
        cells.clear();
        // With cells just emptied, this loads the map of the new stage. It has to come before
        // move, which checks the portal's coordinates against that map.
        getUserCrusade();
        const Variant portal = Stage::getInstance()->getPortal(target);
        // A quiet move plays no step out: the tutorial has nothing to say of it.
        move(portal.get("x").asInt(), portal.get("y").asInt(), true, ExpeditionLessons{});
        if (!batch.commit()) {
            reloadFromSave();
            return 0;
        }
    }
    return 1;
}

// Brings the working copy back in line after a change that was not kept. Clearing cells first is
// what makes getUserCrusade read the map and stage again as well as the position.
void Crusade::reloadFromSave() {
    cells.clear();
    getUserCrusade();
}

// Returns 1 when the party went through, 0 when keys are missing, and -1 when it is not under way
// or the save failed. Keys are due on the first entry only, while the gate's visit is -1; later
// passes are free. Payment, the gate's new state and the departure share one batch, so keys are
// not spent on a passage that did not happen.
int Crusade::passGate(int target) {
    if (!isDeparted()) return -1;
    if (cells.empty()) getUserCrusade();
    Stage *stages = Stage::getInstance();
    // Read straight from Stage rather than through the cached map, so that the decision to charge
    // keys rests on the saved visit state.
    const Variant cell = cellByCoord(x, y);
    const bool firstEntry = cell.get("visit").asInt() == -1;
    const Variant keys = stages->getFieldKeyByFID(cell.get("fid").asInt());
    if (firstEntry && !hasKeys(keys)) return 0;
    bool kept = false;
    {
        EventBatch batch(db);
        if (firstEntry) {
            kept = payKeys(keys);
            if (kept) stages->fieldEnter(cell.get("id").asInt());
        } else {
            kept = true;
        }
        kept = kept && depart(target) == 1;
        if (!kept)
            batch.fail();
        else
            kept = batch.commit();
    }
    if (!kept) {
        // The move was given up with the keys: the party is where the save says, on the gate.
        cells.clear();
        getUserCrusade();
        return -1;
    }
    return 1;
}

// Ends the expedition: clears the departed flag and brings the pack home in one change. The saved
// stage and position stay in the row, while sid becomes 0 in memory until getUserCrusade reads it
// again, so work that needs sid must be done before this call. The board line is posted only after
// the commit succeeds, and not at all when it is empty.
void Crusade::townPortal() {
    std::string line;
    {
        EventBatch batch(db);
        if (!db->query("UPDATE user_crusade SET depart = 0 WHERE uid = " + uidText)) {
            batch.fail();
            return;
        }
        line = takePackageHome();
        if (!batch.commit()) return;
    }
    sid = 0;
    if (!line.empty()) postBoard(custom::formatText(Lang::getInstance()->getWord(text::BROUGHT_HOME), {line}));
}

// A price listed in the manor shop wins over the item's own price, which is used when the listing
// is missing or blank. A listed 0 is a real price and is returned, and homeFare then treats the
// trip as free.
int Crusade::beaconPrice() {
    const Variant listed =
        db->getOne("SELECT price FROM shop WHERE fid = ? AND iid = ? LIMIT 1", {MANOR_SHOP_FID, BEACON_IID});
    if (!listed.isNull() && !listed.asString().empty()) return listed.asInt();
    return Item::getInstance()->getItemByIID(BEACON_IID).get("price").asInt();
}

// Picks the fare in order: a beacon in stock, then buying one, then free. A party that cannot pay
// is still let home: at a price of 50, 50 gold gives Bought and 49 gives Free.
Crusade::HomeFare Crusade::homeFare() {
    Item *items = Item::getInstance();
    if (items->getUserItemAmountByIID(BEACON_IID) > 0) return HomeFare::Beacon;
    const int price = beaconPrice();
    return price > 0 && items->getGold() >= price ? HomeFare::Bought : HomeFare::Free;
}

// Pays the fare and goes home in one change, so a failed trip gives the beacon or gold back. The
// fare is settled before the batch opens, and a refused payment leaves before anything in memory
// has changed.
bool Crusade::goHomeByBeacon() {
    Item *items = Item::getInstance();
    const HomeFare fare = homeFare();
    {
        EventBatch batch(db);
        const bool paid = fare == HomeFare::Beacon   ? items->userItemReduce(BEACON_IID, 1) != 0
                          : fare == HomeFare::Bought ? items->userItemReduce(Item::GOLD, beaconPrice()) != 0
                                                     : true;
        if (!paid) {
            batch.fail();
            return false;
        }
        townPortal();
        if (batch.commit()) return true;
    }
    // townPortal may already have set sid to 0, so a trip that was not kept needs the working copy
    // restored from the save.
    reloadFromSave();
    return false;
}

void Crusade::ace(const ExpeditionLessons &lessons) { ace(CAUSE_DEFEATED, lessons); }

// Handles a wiped-out party: counts its dead, empties the carriage, takes the losses from the
// pack, marks the field as failed and sends the party home. The ACE event carries the lost items,
// the fallen heroes and the cause for whoever shows the result.
void Crusade::ace(int cause, const ExpeditionLessons &lessons) {
    bool emptied = false;
    bool committed = false;
    // Inside the tutorial a party that fails comes home whole: a lesson never costs a hero for good.
    const bool spared = lessons.running;
    {
        EventBatch batch(db);
        VariantList roles;
        Role *heroes = Role::getInstance();
        // A carriage row stands for several heroes of one kind, so dead runs once for each of them
        // while the event gets a single entry: current = 3 makes three calls and one entry with
        // amount 3. Rows with none left are skipped. A spared party gets an empty list, so no hero
        // is recorded as dead.
        for (const Variant &row : spared ? VariantList() : getCarriage(true).asList()) {
            const int rid = row.get("rid").asInt();
            const int current = row.get("current").asInt();
            if (current <= 0) continue;
            Variant hero = heroes->getRoleByRID(rid);
            hero.map()["amount"] = current;
            roles.push_back(hero);
            for (int i = 0; i < current; ++i)
                heroes->dead(rid);
        }
        emptied = db->query("DELETE FROM user_crusade_carriage");
        // The pack's losses and the failed field must be settled before townPortal below, which
        // takes the pack home and sets sid to 0.
        const Variant items = packageLose();
        Stage::getInstance()->fieldFailed(sid, x, y);
        if (emptied) {
            VariantMap payload{{"items", items}, {"roles", roles}, {"cause", cause}, {"spared", spared}};
            EventBatch::post(this, ACE, payload);
        }
        // The fallen party and its trip home are one change: a crash between them would leave an expedition
        // under way with nobody on it.
        townPortal();
        committed = batch.commit();
    }
    // Tells the step that is still running that the party is gone: playStep then skips the
    // encounter and move skips the fog.
    wipedOut = true;
    // A wipe-out that could not be written still sends the party home, as its own change.
    if (!committed) townPortal();
}

// ---- Movement --------------------------------------------------------------------------------------------

CrusadePoint Crusade::moveNorth(const ExpeditionLessons &lessons) {
    // North is towards larger y. At the edge nothing is saved, eaten or rolled; the coordinate is
    // just held inside the map, so with height 10 a party at y = 9 stays at 9. The outer max keeps
    // y at 0 when no stage is loaded and the height is 0. The other three directions follow the
    // same pattern.
    const int height = lookup(stage, "height").asInt();
    if (y < height - 1) return move(x, y + 1, false, lessons);
    y = std::max(0, height - 1);
    return {static_cast<float>(x), static_cast<float>(y)};
}

CrusadePoint Crusade::moveSouth(const ExpeditionLessons &lessons) {
    if (y > 0) return move(x, y - 1, false, lessons);
    y = 0;
    return {static_cast<float>(x), 0.0f};
}

CrusadePoint Crusade::moveEast(const ExpeditionLessons &lessons) {
    const int width = lookup(stage, "width").asInt();
    if (x < width - 1) return move(x + 1, y, false, lessons);
    x = std::max(0, width - 1);
    return {static_cast<float>(x), static_cast<float>(y)};
}

CrusadePoint Crusade::moveWest(const ExpeditionLessons &lessons) {
    if (x > 0) return move(x - 1, y, false, lessons);
    x = 0;
    return {0.0f, static_cast<float>(y)};
}

// Takes the party to a cell and returns where it stands afterwards. The target need not be a
// neighbour: depart uses this to jump to a portal. A quiet move saves the position and uncovers
// fog but skips food, fields and encounters. A target off the map changes nothing.
CrusadePoint Crusade::move(int tx, int ty, bool quiet, const ExpeditionLessons &lessons) {
    if (cells.empty()) getUserCrusade();
    if (!inMap(tx, ty)) {
        platform::log(platform::LogLevel::Warn, "expedition: (%d, %d) lies off the map of stage %d; not moved", tx, ty,
                      sid);
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    // One step is one change of the save (position, food, fog); its events follow once it is kept.
    EventBatch batch(db);
    const bool written =
        db->query("UPDATE user_crusade SET x = " + num(tx) + ", y = " + num(ty) + ", mdate = ? WHERE uid = " + uidText,
                  {Variant(User::getTimeDate(0))});
    // The new position must be in place before playStep, because consume measures the distance to
    // the map's centre from x and y. The wipedOut flag is cleared here too, since ace may set it
    // during the step and scan depends on it.
    x = tx;
    y = ty;
    wipedOut = false;
    if (written && !quiet) playStep(x, y, true, true, lessons);
    // A party that starved on this step is already home: nothing is left to uncover.
    if (!wipedOut) scan(x, y);
    // A step the save did not keep is not taken here either.
    if (!batch.commit()) reloadFromSave();
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Plays the current cell again without walking: no food is eaten and the tutorial conditions are
// not applied, yet a field can open and a monster can appear. As nothing is eaten the party cannot
// starve here, so scan needs no wipedOut test.
CrusadePoint Crusade::moveOrigin(const ExpeditionLessons &lessons) {
    if (cells.empty()) getUserCrusade();
    if (!inMap(x, y)) return {static_cast<float>(x), static_cast<float>(y)};
    EventBatch batch(db);
    const bool written =
        db->query("UPDATE user_crusade SET x = " + num(x) + ", y = " + num(y) + ", mdate = ? WHERE uid = " + uidText,
                  {Variant(User::getTimeDate(0))});
    wipedOut = false;
    if (written) playStep(x, y, false, false, lessons);
    scan(x, y);
    batch.commit();
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Decides what a cell does to the party. Bare ground and fields with visit 1 cost food and roll
// for a monster; a field whose last round is won is cleared; any other field is announced with
// FIELD_ENTER and costs no food. A visit of -1 means its keys are still due, while another value
// short of 1 means it was entered before and is open without payment.
void Crusade::playStep(int cx, int cy, bool needsTutorial, bool eats, const ExpeditionLessons &lessons) {
    const Variant cell = getCoord(cx, cy);
    const int fid = cell.get("fid").asInt();
    const int visit = cell.get("visit").asInt();
    if (fid < 1 || visit == 1) {
        // The meal comes first, so a party that starves on this step meets no monster afterwards.
        if (eats) consume(lessons);
        if (wipedOut) return;
        rollEncounter(needsTutorial, lessons);
    } else if (Stage::getInstance()->isFieldWon(cell.get("id").asInt())) {
        // Its last round was won but the game stopped before the field was cleared: clear it now.
        fieldClear(cell);
    } else {
        Variant field = cell.get("field");
        VariantMap &f = field.map();
        f["visit"] = visit;
        f["x"] = cx;
        f["y"] = cy;
        // The flag starts at 1 and falls to 0 at the first key that is short. Stock in the manor
        // counts only for items that goesHomeAlways accepts, and the two stocks are not added up:
        // with 2 needed, 1 in the pack and 1 at home is not enough.
        f["key"] = 1;
        const Variant keys = cell.get("field_key");
        if (!keys.empty() && visit == -1) {
            for (const Variant &key : keys.asList()) {
                const int iid = key.get("iid").asInt();
                const int need = key.get("num").asInt();
                if (getPackageCurrent(iid) >= need) continue;
                if (goesHomeAlways(iid) && Item::getInstance()->getUserItemAmountByIID(iid) >= need) continue;
                f["key"] = 0;
                break;
            }
        }
        if (f["type"].asInt() == HOME_PORTAL_TYPE) townPortal();
        EventBatch::post(this, FIELD_ENTER, field);
        // The field may be entered or its state changed after this announcement, so the next look
        // at the cell has to come from Stage.
        coordExpire(cx, cy);
    }
    // Counted after the roll, and for field cells too. As an encounter sets the counter to 0
    // during the roll, the following step starts from 1. A party that starved has returned earlier
    // and is not counted.
    stepsSinceEncounter += 1.0f;
}

// Ends each call with exactly one event, ENCOUNTER or NOTHING_HAPPEN, so a listener waiting for
// the outcome of the step gets an answer even when encounters are switched off or the stage has no
// monster to offer.
void Crusade::rollEncounter(bool needsTutorial, const ExpeditionLessons &lessons) {
    if (!encounterSwitch) {
        EventBatch::post(this, NOTHING_HAPPEN);
        return;
    }
    const float r = platform::Random::shared().uniform01();
    const Variant row = Stage::getInstance()->getStageBySID(sid);
    // The chance grows with each step since the last monster. With encounter 0.05 and
    // encounter_increase 0.01, the first step after a fight has 0.06 and the next 0.07, until a
    // monster comes and the counter restarts.
    const float chance = row.get("encounter").asFloat() + stepsSinceEncounter * row.get("encounter_increase").asFloat();
    // On ordinary steps no monster can appear until the walking lessons are done; moveOrigin
    // passes false and skips this condition.
    const bool tutorialDone = !needsTutorial || lessons.walksDone;
    // The battle lessons meet the party on its first step after the walking lessons, while it has rations.
    const bool lessonDue = needsTutorial && tutorialDone && !lessons.battleLessonsDone;
    if (lessonDue || (tutorialDone && r < chance)) {
        Monster *monsters = Monster::getInstance();
        Variant monster = lessonDue ? monsters->getMonsterByMID(LESSON_MONSTER) : monsters->getMonsterBySID(sid);
        // Inside the tutorial the one recruit its lessons send out meets the tutorial's monster instead.
        if (monster.get("mid").asInt() != 0 && lessons.running) monster = monsters->getMonsterByMID(LESSON_MONSTER);
        // A stage without roaming monsters yields a row without an id: there is nothing to fight.
        if (monster.get("mid").asInt() != 0) {
            EventBatch::post(this, ENCOUNTER, monster);
            stepsSinceEncounter = 0.0f;
            return;
        }
    }
    EventBatch::post(this, NOTHING_HAPPEN);
}

// The buffs are keyed by their id as text, hence num. The fallback is what the caller wants when
// the player lacks the buff, so it should be the value that changes nothing in the caller's
// formula.
float Crusade::buffValue(int buffId, float otherwise) {
    const Variant buffs = Talent::getInstance()->getUserBuff();
    const Variant &buff = buffs.get(num(buffId));
    if (buff.isNull()) return otherwise;
    return buff.get("value").asFloat();
}

// Charges one step's food. The float food runs ahead of the pack's whole rations, and one leaves
// the pack once a full ration has been eaten: at a cost of 0.5 with 10 packed, the first step
// gives 9.5 and removes nothing, the second gives 9.0 and the pack drops to 9.
void Crusade::consume(const ExpeditionLessons &lessons) {
    if (!moveConsumeSwitch) return;
    food -= buffValue(BUFF_RATION, 1.0f) * foodPerMove;
    // Reaching exactly 0 is survived: at a cost of 1 the last ration feeds this step, and the
    // party starves on the next one, when food would fall to -1.
    if (food < 0.0f) {
        ace(CAUSE_STARVED, lessons);
        return;
    }
    // The pack's food already left the manor at departure, so a meal is taken from the pack alone.
    if (static_cast<float>(getPackageCurrent(FOOD_IID)) - food >= 1.0f) {
        packageOut(FOOD_IID, 1);
        food = static_cast<float>(getPackageCurrent(FOOD_IID));
    }
    const int width = lookup(stage, "width").asInt();
    const int height = lookup(stage, "height").asInt();
    // Counts the steps along the grid to the map's centre. On a 21 by 21 map the centre is (10,
    // 10), so from (3, 6) it is 7 + 4 = 11; with 10 rations left the wormhole check is queued,
    // with 11 it is not. A started ration is cut off by the cast.
    const int distance = std::abs(width / 2 - x) + std::abs(height / 2 - y);
    if (distance > static_cast<int>(food)) afterChange("wormhole", 0);
}

// Takes one whole ration during a battle. It needs at least 1 in food, so unlike consume it cannot
// starve the party. Afterwards food is set to the pack's count, which drops any started ration.
void Crusade::consumeByEnhanceLife() {
    if (!battleConsumeSwitch || food < 1.0f) return;
    packageOut(FOOD_IID, 1);
    food = static_cast<float>(getPackageCurrent(FOOD_IID));
}

// Uncovers a square around the party and reports the cells that scanMap accepted in a single
// FOG_CLEAR, or sends no event if there were none. Each one is expired before it is read, so that
// the list holds its uncovered state and not the cached one.
void Crusade::scan(int cx, int cy) {
    const int radius = static_cast<int>(buffValue(BUFF_SCAN, 0.0f));
    Stage *stages = Stage::getInstance();
    VariantList uncovered;
    EventBatch batch(db);
    if (stages->scanMap(sid, cx, cy)) {
        coordExpire(cx, cy);
        uncovered.push_back(getCoord(cx, cy));
    }
    // The loops cover 2 * radius + 3 cells a side, with offsets from -(radius + 1) to radius + 1:
    // radius 0 gives 3 by 3, radius 1 gives 5 by 5. The middle cell was handled above and is
    // skipped.
    const int side = 2 * radius + 2;
    for (int i = 0; i <= side; ++i) {
        for (int j = 0; j <= side; ++j) {
            if (i == radius + 1 && j == radius + 1) continue;
            const int px = cx + i - radius - 1;
            const int py = cy + j - radius - 1;
            if (!stages->scanMap(sid, px, py)) continue;
            coordExpire(px, py);
            uncovered.push_back(getCoord(px, py));
        }
    }
    if (!uncovered.empty()) EventBatch::post(this, FOG_CLEAR, uncovered);
    batch.commit();
}

// ---- Fields ----------------------------------------------------------------------------------------------

Variant Crusade::cellByID(int id) { return Stage::getInstance()->getStageMapByID(id); }

Variant Crusade::cellByCoord(int cx, int cy) { return Stage::getInstance()->getStageMapByCoord(sid, cx, cy); }

// Tests the keys without spending them; an empty list passes. Each key must be covered in full by
// one stock, either the pack or, for items that goesHomeAlways accepts, the manor.
bool Crusade::hasKeys(const Variant &keys) {
    Item *items = Item::getInstance();
    for (const Variant &key : keys.asList()) {
        const int iid = key.get("iid").asInt();
        const int need = key.get("num").asInt();
        if (getPackageCurrent(iid) >= need) continue;
        if (goesHomeAlways(iid) && items->getUserItemAmountByIID(iid) >= need) continue;
        return false;
    }
    return true;
}

// Spends the keys, from the pack when it can cover the need and otherwise from the manor. A failed
// write can return false after earlier keys were paid, so callers must run it inside a batch and
// fail that batch.
bool Crusade::payKeys(const Variant &keys) {
    Item *items = Item::getInstance();
    // Every key is checked before any is paid, so a missing last key costs nothing.
    if (!hasKeys(keys)) return false;
    for (const Variant &key : keys.asList()) {
        const int iid = key.get("iid").asInt();
        const int need = key.get("num").asInt();
        if (need <= 0) continue;
        if (getPackageCurrent(iid) >= need) {
            // The two calls report success differently: packageOut returns 0, userItemReduce
            // returns 1.
            if (packageOut(iid, need) != 0) return false;
        } else if (items->userItemReduce(iid, need) != 1) {
            return false;
        }
    }
    return true;
}

// Enters a field for real: pays the keys on the first visit, records the entry, then either hands
// out the rewards of a field without monsters or announces the next fight. It returns false for a
// field already done, for missing keys and for a save that failed.
bool Crusade::fieldEnter(const Variant &cell) {
    Stage *stages = Stage::getInstance();
    const int fid = cell.get("fid").asInt();
    const Variant field = stages->getFieldByFID(fid);
    const Variant keys = stages->getFieldKeyByFID(fid);
    const int visit = cell.get("visit").asInt();
    if (visit == 1) return false;
    EventBatch batch(db);
    if (visit == -1 && !payKeys(keys)) {
        batch.fail();
        return false;
    }
    stages->fieldEnter(cell.get("id").asInt());
    if (field.get("monster").asInt() < 1) {
        const int halfW = lookup(stage, "width").asInt() / 2;
        const int halfH = lookup(stage, "height").asInt() / 2;
        // Rewards grow with the distance from the map's centre, using the larger axis halved, plus
        // 2. On a 21 by 21 map the cell (2, 7) gives max(8 / 2, 3 / 2) + 2 = 6, so a reward of 5
        // becomes 30; the centre itself gives 2.
        const int m =
            std::max(std::abs(cell.get("x").asInt() - halfW) / 2, std::abs(cell.get("y").asInt() - halfH) / 2) + 2;
        const VariantList rewards = stages->getFieldReward(fid).asList();
        for (const Variant &reward : rewards)
            drop(reward.get("iid").asInt(), m * reward.get("amount").asInt());
        if (!rewards.empty()) EventBatch::post(this, SHELTER_DROP);
        // With no fight to win, the field is finished in the same change as its rewards, so they
        // cannot be collected a second time.
        fieldClear(cell);
    } else {
        Variant monster = stages->getFieldMonster(fid, cell.get("round").asInt() + 1);
        // The field mark and the cell travel with the monster, so that listeners can tell this
        // fight from a roaming one and know which cell it belongs to.
        monster.map()["field"] = 1;
        monster.map()["block"] = cell;
        EventBatch::post(this, ENCOUNTER, monster);
    }
    return batch.commit();
}

bool Crusade::fieldEnter(int id) { return fieldEnter(cellByID(id)); }

bool Crusade::fieldEnter(int cx, int cy) { return fieldEnter(cellByCoord(cx, cy)); }

// Closes a field in the save, expires its cached cell so that playStep treats it as bare ground
// from then on, and queues the task check with the field's fid.
void Crusade::fieldClear(const Variant &cell) {
    const Variant field = Stage::getInstance()->getFieldByFID(cell.get("fid").asInt());
    EventBatch batch(db);
    Stage::getInstance()->fieldClear(cell.get("id").asInt());
    coordExpire(cell.get("x").asInt(), cell.get("y").asInt());
    afterChange("fieldClear", field.get("fid").asInt());
    EventBatch::post(this, FIELD_CLEAR);
    batch.commit();
}

void Crusade::fieldClear(int id) { fieldClear(cellByID(id)); }

void Crusade::fieldClear(int cx, int cy) { fieldClear(cellByCoord(cx, cy)); }

void Crusade::fieldFailed(const Variant &cell) {
    Stage::getInstance()->fieldFailed(sid, cell.get("x").asInt(), cell.get("y").asInt());
    coordExpire(cell.get("x").asInt(), cell.get("y").asInt());
}

void Crusade::fieldFailed(int id) { fieldFailed(cellByID(id)); }

void Crusade::fieldFailed(int cx, int cy) { fieldFailed(cellByCoord(cx, cy)); }

// Judges a field after a won round: true when that was the last one and the field is now cleared,
// false when more remain. In the second case the cell is expired so that the next round is read
// from the save.
bool Crusade::fieldSiege(const Variant &cell) {
    // The round itself was credited with the victory's spoils (killMonster).
    if (Stage::getInstance()->isFieldWon(cell.get("id").asInt())) {
        fieldClear(cell);
        return true;
    }
    coordExpire(cell.get("x").asInt(), cell.get("y").asInt());
    return false;
}

bool Crusade::fieldSiege(int id) { return fieldSiege(cellByID(id)); }

bool Crusade::fieldSiege(int cx, int cy) { return fieldSiege(cellByCoord(cx, cy)); }

// ---- Battle outcome --------------------------------------------------------------------------------------

void Crusade::killMonster(int mid, int fieldCellId) {
    if (mid == 0) {
        pushTower(fieldCellId);
        return;
    }
    Monster::getInstance()->getMonsterByMID(mid);
    {
        EventBatch batch(db);
        for (const Variant &item : Monster::getInstance()->getMonsterDropItems(mid).asList())
            drop(item.get("iid").asInt(), item.get("fit").asInt());
        // The cell has to be read before the round is recorded below, because the test for the
        // last round adds 1 to the rounds won so far. With 3 monsters, round 2 gives 2 + 1 = 3 and
        // pays the field's rewards; rounds 0 and 1 do not.
        const Variant cell = getCoord(x, y);
        const int fid = cell.get("fid").asInt();
        const Variant field = Stage::getInstance()->getFieldByFID(fid);
        if (fid != 0 && cell.get("round").asInt() + 1 == field.get("monster").asInt())
            for (const Variant &reward : Stage::getInstance()->getFieldReward(fid).asList())
                drop(reward.get("iid").asInt(), reward.get("amount").asInt());
        // The round is won in the same change as its spoils: a game stopped on the spoils screen neither loses
        // it nor fights it again.
        if (fieldCellId) Stage::getInstance()->fieldSiege(fieldCellId);
        // A victory whose spoils the save refused is not counted either.
        if (!batch.commit()) return;
    }
    Achievement::getInstance()->count(COUNTER_KILLS, 1);
    Task::getInstance()->killEnemyCheck(mid);
}

// Pays a tower victory by height: 20 gold plus the rounds won before this fight, and one token. At
// round 5 that is 25 gold. The round is read before fieldSiege records the win, and towerCheck
// gets that same earlier number, once the spoils are saved.
void Crusade::pushTower(int fieldCellId) {
    const Variant cell = getCoord(x, y);
    const int round = cell.get("round").asInt();
    {
        EventBatch batch(db);
        drop(GOLD_IID, round + 20);
        drop(TOWER_TOKEN_IID, 1);
        if (fieldCellId) Stage::getInstance()->fieldSiege(fieldCellId);
        if (!batch.commit()) return;
    }
    Task::getInstance()->towerCheck(round);
}

} // namespace data
