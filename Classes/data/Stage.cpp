// The expedition's worlds: open stages, the player's generated maps, fog and field states, field catalogue.
#include "Classes/data/Stage.h"

#include "Classes/data/ModuleInstance.h"

#include "Classes/data/Achievement.h"
#include "Classes/data/EventBatch.h"
#include "Classes/data/Item.h"
#include "Classes/data/Localized.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Ranking.h"
#include "Classes/data/Task.h"
#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Transaction.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

#include <algorithm>
#include <unordered_map>

namespace data {

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

const custom::EventName<platform::Variant> Stage::FIELD_CHANGE{"fieldChange"};
// Carries the id of the cleared cell. fieldClear posts it through EventBatch and the listener set
// up in init answers it.
const custom::EventName<int> Stage::TASK_CHECK{"stageTaskCheck"};
const std::string Stage::TABLE_STAGE = "stage";
const std::string Stage::TABLE_USER_STAGE = "user_stage";
const std::string Stage::TABLE_FIELD = "field";
const std::string Stage::TABLE_FIELD_KEY = "field_key";
const std::string Stage::TABLE_FIELD_MONSTER = "field_monster";
const std::string Stage::TABLE_FIELD_REWARD = "field_reward";
const std::string Stage::TABLE_STAGE_FIELD = "stage_field";
const std::string Stage::TABLE_USER_STAGE_MAP = "user_stage_map";

namespace {
ModuleInstance<Stage> instance;

std::string num(long long v) { return std::to_string(v); }

// Field types whose clearing turns the cell into the next field kind.
constexpr int TYPE_UPGRADE_A = 110101;
constexpr int TYPE_UPGRADE_B = 110301;
// Clearing sets the cell's visit to 1, which lasts until fieldRest, fieldFailed or fieldEnter puts
// it back to 0.
constexpr int TYPE_FINISH = 110102;
// Clearing only returns round to 0, so the same fight can start again at once; visit is left
// alone.
constexpr int TYPE_REFIGHT = 110201;
} // namespace

Stage *Stage::getInstance() { return instance.get(); }

void Stage::destroyInstance() { instance.destroy(); }

Stage::Stage() = default;

// The player's id and the connection come first, since the table upgrades need the connection and
// the later queries are built from uidText. The catalogue and player tables are upgraded before
// the other modules are made.
void Stage::init() {
    uid = User::getInstance()->getUID();
    uidText = num(uid);
    db = DBConnector::shared();
    upgradeStaticTables(
        db, {TABLE_STAGE, TABLE_FIELD, TABLE_FIELD_KEY, TABLE_FIELD_MONSTER, TABLE_FIELD_REWARD, TABLE_STAGE_FIELD});
    upgradePlayerTables(db, {TABLE_USER_STAGE, TABLE_USER_STAGE_MAP});
    // Modules used inside this module's changes are made first, so their table imports are never rolled back.
    Item::getInstance();
    Monster::getInstance();
    Task::getInstance();
    Achievement::getInstance();
    // The task scan runs before the ranking report, so whatever the scan changes is already in
    // place when the ranking looks for growth.
    addListener(TASK_CHECK, [](const int &id) {
        Task::getInstance()->scanCheck(id);
        Ranking::getInstance()->reportIfGrown();
    });
}

Stage::~Stage() = default;

// Never leaves a player without a stage while the catalogue has one: an empty result opens the
// stage with the lowest sid and the join is read again. With an empty catalogue the empty list is
// returned.
Variant Stage::getUserStages() {
    const std::string join =
        "SELECT u.*, s.* FROM user_stage AS u JOIN stage AS s ON u.sid = s.sid WHERE u.uid = " + uidText +
        " ORDER BY s.sid ASC";
    Variant stages = localized(db->getAll(join));
    if (!stages.empty()) return stages;
    const int first = db->getOne("SELECT sid FROM stage ORDER BY sid ASC LIMIT 1").asInt();
    if (first == 0) return stages;
    addUserStage(first);
    return localized(db->getAll(join));
}

void Stage::addUserStage(int sid) {
    // REPLACE writes a whole new row, so columns not named here, such as first and nofog, take
    // their table defaults even when the stage was already open. Opening a stage again therefore
    // resets them.
    db->query("REPLACE INTO user_stage (uid, sid, cdate) VALUES (" + uidText + ", " + num(sid) + ", ?)",
              {Variant(User::getTimeDate(0))});
}

// Asking uses the flag up: a set `first` is written back as 0 before the answer is returned. Keep
// the result instead of calling twice.
bool Stage::isUserStageFirstEnter(int sid) {
    const bool first = db->getOne("SELECT first FROM user_stage WHERE sid = " + num(sid) + " LIMIT 1").asBool();
    if (first) db->query("UPDATE user_stage SET first = 0 WHERE uid = " + uidText + " AND sid = " + num(sid));
    return first;
}

// Both sides are clamped on the way out, so a catalogue width of 200 is seen as 128 and a width of
// 0 as 1. When there is no such stage nothing is clamped, which is why the map methods still check
// for sides of zero or less.
Variant Stage::getStageBySID(int sid) {
    Variant stage = localized(db->getRow("SELECT * FROM stage WHERE sid = " + num(sid) + " LIMIT 1"));
    // The map's sides size what a start makes and draws: kept within what the game can hold, whatever the
    // catalogue says.
    if (stage.isMap())
        for (const char *side : {"width", "height"})
            stage.map()[side] = std::clamp(stage.get(side).asInt(), MIN_MAP_SIDE, MAX_MAP_SIDE);
    return stage;
}

// The order decides how a map is filled. COORD_FIXED is 0 and sorts first, so fixed fields take
// their cells before random ones look for free space; among the random ones, those with the fewest
// copies are placed first, while the map is emptiest.
Variant Stage::getStageFields(int sid) {
    return db->getAll("SELECT * FROM stage_field WHERE sid = " + num(sid) +
                      " ORDER BY coord_type ASC, amount ASC, rowid ASC");
}

// Makes sure the save holds a full map, then reads it in one query and joins each cell with its
// field and keys. The same rows are kept in loadedCells, which scanMap and fieldClear work on, so
// a stage has to be read here before its fog can be lifted.
Variant Stage::getStageMap(int sid) {
    const Variant stage = getStageBySID(sid);
    const int width = stage.get("width").asInt();
    const int height = stage.get("height").asInt();
    // Cells outside the stage's sides (a stage the catalogue made smaller) stay in the save, unseen: no
    // catalogue value ever takes away what the player made of a map.
    const std::string inside = " AND x >= 0 AND y >= 0 AND x < " + num(width) + " AND y < " + num(height);
    // Counts only cells within the present sides. A 20 by 20 map has 400; if the catalogue widens
    // it to 30 by 20, 400 differs from 600 and the gap is filled. If the stage shrinks, the count
    // inside still matches and nothing is written.
    const int count =
        db->getOne("SELECT COUNT(*) FROM user_stage_map WHERE uid = " + uidText + " AND sid = " + num(sid) + inside)
            .asInt();
    if (count == 0) {
        addUserStageMap(sid);
    } else if (count != width * height) {
        // A stage made larger: the new cells come in fogged and empty around what the player has.
        db::Transaction transaction(db);
        if (!addMissingCells(sid, width, height)) transaction.fail();
        transaction.commit();
    }

    // A negative height would convert to an enormous list size, so it becomes zero. loadedCells
    // and loadedSid are replaced together, since scanMap trusts the cells only when the sid
    // matches.
    VariantList rows(height > 0 ? height : 0, Variant(VariantList{}));
    loadedCells.assign(rows.size(), {});
    loadedSid = sid;
    // Field rows are memoised, but the keys are not: keep both per field id for this one read.
    std::unordered_map<int, std::pair<Variant, Variant>> fields;
    // The ordering is relied on: cells are appended to their row, so a cell's position in
    // loadedCells[y] equals its x only because the row arrives sorted and has no gaps.
    const VariantList cells = db->getAll("SELECT * FROM user_stage_map WHERE uid = " + uidText +
                                         " AND sid = " + num(sid) + inside + " ORDER BY y ASC, x ASC")
                                  .asList();
    for (const Variant &cell : cells) {
        const int y = cell.get("y").asInt();
        if (y < 0 || y >= height) continue;
        const int fid = cell.get("fid").asInt();
        auto it = fields.find(fid);
        if (it == fields.end())
            it = fields.emplace(fid, std::make_pair(getFieldByFID(fid), getFieldKeyByFID(fid))).first;
        Variant row = cell;
        row.map()["field"] = it->second.first;
        row.map()["field_key"] = it->second.second;
        rows[y].list().push_back(row);
        loadedCells[y].push_back(row);
    }
    return rows;
}

// Writes blank cells first, then lays the catalogue's fields over them one UPDATE at a time.
// `grid` mirrors what has been placed, so free cells are found without queries. It starts empty
// without reading the save, so the method suits a stage that has no cells inside its sides yet,
// which is what getStageMap checks.
bool Stage::addUserStageMap(int sid) {
    const Variant stage = getStageBySID(sid);
    const int width = stage.get("width").asInt();
    const int height = stage.get("height").asInt();
    if (width <= 0 || height <= 0) return false;
    const int midX = width / 2;
    const int midY = height / 2;
    std::vector<std::vector<int>> grid(height, std::vector<int>(width, EMPTY_FID));
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };

    db::Transaction transaction(db);
    if (!addMissingCells(sid, width, height)) return false;

    platform::Random &random = platform::Random::shared();
    for (const Variant &place : getStageFields(sid).asList()) {
        const int fid = place.get("fid").asInt();
        const int px = place.get("x").asInt();
        const int py = place.get("y").asInt();
        if (place.get("coord_type").asInt() == COORD_FIXED) {
            // Fixed coordinates are offsets from the middle and may be negative: on a map 20 wide
            // midX is 10, so an x of -3 means column 7. A field off the map is logged and skipped
            // while the rest are still placed. Occupied cells are not checked, so a later fixed
            // field replaces an earlier one.
            const int cx = midX + px;
            const int cy = midY + py;
            if (!inside(cx, cy)) {
                platform::log(platform::LogLevel::Warn, "stage %d: field %d at (%d, %d) lies off the map", sid, fid, cx,
                              cy);
                continue;
            }
            grid[cy][cx] = fid;
            addMapCoord(sid, fid, cx, cy);
            continue;
        }
        // No more copies than the map has cells, whatever the catalogue asks for.
        const int copies = std::min(place.get("amount").asInt(), width * height);
        for (int copy = 0; copy < copies; ++copy) {
            // A copy that finds no suitable cell in PLACE_TRIES attempts is dropped, so a crowded
            // map can end up with fewer copies than the catalogue's amount.
            for (int attempt = 0; attempt < PLACE_TRIES; ++attempt) {
                // For random fields x and y are not coordinates but the least and greatest
                // distance from the middle, counted in steps across plus steps down.
                const int d = random.uniformInt(px, py);
                // Splits the distance so that neither part exceeds midX. With midX 10 and d 14, f
                // is 4, so a runs from 4 to 10 and b from 10 to 4. With d 22, f is 12 but d - f
                // only 10, an empty range, so the attempt is given up.
                const int f = d > midX ? d - midX : 0;
                if (d - f < f) continue;
                const int a = random.uniformInt(f, d - f);
                const int b = d - a;
                // Each part gets its own random sign, which spreads the fields over all four
                // quarters. The split ignores midY, and on an even width midX + midX is one past
                // the last column, so the bounds test that follows is still needed.
                const int cx = random.uniform01() < 0.5f ? midX + a : midX - a;
                const int cy = random.uniform01() < 0.5f ? midY + b : midY - b;
                if (!inside(cx, cy) || grid[cy][cx] != EMPTY_FID) continue;
                // Keeps random fields from touching side by side; diagonal neighbours are allowed.
                // The edge tests come first in each pair so the grid is never indexed outside its
                // sides.
                if ((cx > 0 && grid[cy][cx - 1] != EMPTY_FID) || (cy > 0 && grid[cy - 1][cx] != EMPTY_FID) ||
                    (cx < width - 1 && grid[cy][cx + 1] != EMPTY_FID) ||
                    (cy < height - 1 && grid[cy + 1][cx] != EMPTY_FID))
                    continue;
                // Marked at once, so the next copies see this cell as taken and its neighbours as
                // too close.
                grid[cy][cx] = fid;
                addMapCoord(sid, fid, cx, cy);
                break;
            }
        }
    }
    return transaction.commit();
}

// Stops at the first row that cannot be written and returns false. Rows already inserted stay, so
// callers wrap the call in a transaction to keep a half-filled map out of the save.
bool Stage::addMissingCells(int sid, int width, int height) {
    const int midX = width / 2;
    const int midY = height / 2;
    // The start area around the middle is free of fog: with mid 10 that is 6 to 14, a square of 9
    // by 9 cells when both axes allow it. If either middle is below 5, as on sides under 10, the
    // whole map starts fogged.
    auto clearAround = [](int v, int mid) { return mid >= 5 && mid - 5 < v && v < mid + 5; };
    // One statement per map row; its cells come from a counting query rather than a long text of values,
    // which SQLite would have to parse cell by cell. A cell the save has already is left as it is.
    const std::string clearColumns =
        midX >= 5 ? "x > " + num(midX - 5) + " AND x < " + num(midX + 5) : std::string("0");
    for (int y = 0; y < height; ++y) {
        const std::string fog = clearAround(y, midY) ? "CASE WHEN " + clearColumns + " THEN 0 ELSE 1 END" : "1";
        // The recursive query counts x from 0 to width - 1, giving one insert per row. bgid
        // alternates like a chessboard between sid and sid + 1: for sid 3, cell (0, 0) gets 3 and
        // cell (1, 0) gets 4.
        const std::string sql = "WITH RECURSIVE xs(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM xs WHERE x + 1 < " +
                                num(width) +
                                ") INSERT OR IGNORE INTO user_stage_map (uid, x, y, sid, fid, bgid, fog) SELECT " +
                                uidText + ", x, " + num(y) + ", " + num(sid) + ", 0, " + num(sid) + " + (x + " +
                                num(y) + ") % 2, " + fog + " FROM xs ORDER BY x";
        if (!db->query(sql)) return false;
    }
    return true;
}

// Changes an existing cell and inserts none, so addMissingCells must have run. The visit of -1
// marks a field that has been placed but not entered; fieldEnter later moves it to 0.
void Stage::addMapCoord(int sid, int fid, unsigned x, unsigned y) {
    db->query("UPDATE user_stage_map SET fid = " + num(fid) + ", visit = -1 WHERE uid = " + uidText +
              " AND sid = " + num(sid) + " AND x = " + num(x) + " AND y = " + num(y));
}

// A result that is not a row passes through unchanged, so a lookup that found no cell stays
// recognisable to the caller instead of turning into a map with only field data.
Variant Stage::withField(Variant cell) {
    if (!cell.isMap()) return cell;
    const int fid = cell.get("fid").asInt();
    cell.map()["field"] = getFieldByFID(fid);
    cell.map()["field_key"] = getFieldKeyByFID(fid);
    return cell;
}

Variant Stage::getStageMapByCoord(int sid, int x, int y) {
    return withField(db->getRow("SELECT * FROM user_stage_map WHERE sid = " + num(sid) + " AND x = " + num(x) +
                                " AND y = " + num(y) + " LIMIT 1"));
}

// Returns the bare row. Callers that need the field's details look them up from its fid or pass
// the row through withField.
Variant Stage::getStageMapByID(int id) {
    return db->getRow("SELECT * FROM user_stage_map WHERE id = " + num(id) + " LIMIT 1");
}

Variant Stage::getPortal(int sid) {
    return db->getRow("SELECT * FROM user_stage_map WHERE sid = " + num(sid) + " AND fid = " + num(PORTAL_FID) +
                      " LIMIT 1");
}

// True only when this call lifted the fog. Bounds and fog are checked on the loaded cells, so
// stepping over uncovered ground costs no query; a stage other than the loaded one is refused.
bool Stage::scanMap(int sid, int x, int y) {
    if (sid != loadedSid || x < 0 || y < 0 || y >= static_cast<int>(loadedCells.size()) ||
        x >= static_cast<int>(loadedCells[y].size()))
        return false;
    Variant &cell = loadedCells[y][x];
    if (cell.get("fog").asInt() != 1) return false;
    // The loaded cell changes along with the save; otherwise every later scan of it would report a
    // fresh uncovering and write again.
    cell.map()["fog"] = "0";
    db->query("UPDATE user_stage_map SET fog = 0 WHERE uid = " + uidText + " AND sid = " + num(sid) +
              " AND y = " + num(y) + " AND x = " + num(x));
    if (db->getOne("SELECT nofog FROM user_stage WHERE sid = " + num(sid) + " LIMIT 1").asBool()) return true;
    // Only whether any covered cell is left matters, so stop at the first one.
    if (db->getOne("SELECT COUNT(*) FROM (SELECT 1 FROM user_stage_map WHERE fog = 1 LIMIT 1)").asInt() == 0) {
        Achievement::getInstance()->count(1, 1);
        db->query("UPDATE user_stage SET nofog = 1 WHERE sid = " + num(sid));
    }
    return true;
}

// The field row is completed with its monsters and rewards before it is memoised. The "monsters"
// and "items" keys exist only when there are some, so readers must allow for their absence. An
// unknown fid gives an empty map that is not remembered, so it is looked up again next time.
Variant Stage::getFieldByFID(int fid) {
    Variant field = getMem(fid);
    if (!field.isNull()) return field;
    field = localized(db->getRow("SELECT * FROM field WHERE fid = " + num(fid) + " LIMIT 1"));
    if (!field.isMap()) return VariantMap{};
    const Variant monsters = getFieldMonsterByFID(fid);
    if (!monsters.empty()) field.map()["monsters"] = monsters;
    const Variant items = getFieldReward(fid);
    if (!items.empty()) field.map()["items"] = items;
    setMem(fid, field);
    return field;
}

Variant Stage::getFieldMonsterByFID(int fid) {
    return db->getAll("SELECT * FROM field_monster WHERE fid = " + num(fid) + " ORDER BY sequence ASC");
}

Variant Stage::getFieldReward(int fid) {
    VariantList rewards;
    for (const Variant &row :
         db->getAll("SELECT * FROM field_reward WHERE fid = " + num(fid) + " ORDER BY rowid").asList()) {
        // The reward's iid and amount are laid over the item's catalogue row, so they win over
        // anything that row holds under the same names.
        Variant item = Item::getInstance()->getItemByIID(row.get("iid").asInt());
        item.map()["iid"] = row.get("iid");
        item.map()["amount"] = row.get("amount").asInt();
        rewards.push_back(item);
    }
    return rewards;
}

Variant Stage::getFieldKeyByFID(int fid) {
    return db->getAll("SELECT * FROM field_key WHERE fid = " + num(fid) + " ORDER BY rowid");
}

Variant Stage::getFieldMonster(int fid, int sequence) {
    // The tower's opponents come from the Monster module by sequence, not from field_monster.
    if (fid == TOWER_FID) return Monster::getInstance()->getTowerMonster(sequence);
    const int mid = db->getOne("SELECT mid FROM field_monster WHERE fid = " + num(fid) +
                               " AND sequence = " + num(sequence) + " LIMIT 1")
                        .asInt();
    return Monster::getInstance()->getMonsterByMID(mid);
}

int Stage::cellID(int sid, int x, int y) {
    return db
        ->getOne("SELECT id FROM user_stage_map WHERE uid = " + uidText + " AND sid = " + num(sid) +
                 " AND x = " + num(x) + " AND y = " + num(y) + " LIMIT 1")
        .asInt();
}

void Stage::fieldEnter(int id) { db->query("UPDATE user_stage_map SET visit = 0 WHERE id = " + num(id)); }

void Stage::fieldEnter(int sid, int x, int y) { fieldEnter(cellID(sid, x, y)); }

// Rounds count up from 0 and the field is beaten when they reach its `monster` value: with 3, the
// first two calls return false and the third true. The counter is not reset here; that is left to
// fieldClear.
bool Stage::fieldSiege(int id) {
    const Variant cell = getStageMapByID(id);
    const Variant field = getFieldByFID(cell.get("fid").asInt());
    const int round = cell.get("round").asInt() + 1;
    // The last round is written too: a game stopped before the field is cleared clears it when the cell
    // plays out again, rather than fighting that round a second time.
    db->query("UPDATE user_stage_map SET round = " + num(round) + " WHERE id = " + num(id));
    return round >= field.get("monster").asInt();
}

bool Stage::isFieldWon(int id) {
    const Variant cell = getStageMapByID(id);
    const int monsters = getFieldByFID(cell.get("fid").asInt()).get("monster").asInt();
    // Without the first test a field with no monsters would count as won straight away, since its
    // round of 0 already reaches 0.
    return monsters > 0 && cell.get("round").asInt() >= monsters;
}

bool Stage::fieldSiege(int sid, int x, int y) { return fieldSiege(cellID(sid, x, y)); }

// What clearing does depends on the field's type: it becomes another field, is marked finished, or
// is made ready for another fight. Cells of other types are left as they are.
void Stage::fieldClear(int id) {
    const Variant cell = getStageMapByID(id);
    const int fid = cell.get("fid").asInt();
    const int type = getFieldByFID(fid).get("type").asInt();
    if (type == TYPE_UPGRADE_A || type == TYPE_UPGRADE_B) {
        // The next kind is simply fid + 1, so the catalogue must number such fields consecutively.
        // visit and round restart for the new field. If the write fails, no event is sent and no
        // achievement counted.
        if (!db->query("UPDATE user_stage_map SET visit = 0, round = 0, fid = " + num(fid + 1) +
                       " WHERE id = " + num(id)))
            return;
        const int sid = cell.get("sid").asInt();
        const int x = cell.get("x").asInt();
        const int y = cell.get("y").asInt();
        // Read again after the update, so both the loaded map and the listeners receive the new
        // fid with its own field and key rows.
        const Variant changed = withField(getStageMapByID(id));
        if (sid == loadedSid && y >= 0 && y < static_cast<int>(loadedCells.size()) && x >= 0 &&
            x < static_cast<int>(loadedCells[y].size()))
            loadedCells[y][x] = changed;
        EventBatch::post(this, FIELD_CHANGE, changed);
        Achievement::getInstance()->count(110202, 1);
        // Posted rather than run here, so the task scan and ranking report in init's listener
        // follow the field change and the achievement count.
        EventBatch::post(this, TASK_CHECK, id);
    } else if (type == TYPE_FINISH) {
        db->query("UPDATE user_stage_map SET visit = 1, round = 0 WHERE id = " + num(id));
    } else if (type == TYPE_REFIGHT) {
        db->query("UPDATE user_stage_map SET round = 0 WHERE id = " + num(id));
    }
}

void Stage::fieldClear(int sid, int x, int y) { fieldClear(cellID(sid, x, y)); }

// Losing throws away the rounds already won, so the next fight starts from the first. Blank cells
// are excluded by the fid test.
void Stage::fieldFailed(int sid, int x, int y) {
    db->query("UPDATE user_stage_map SET visit = 0, round = 0 WHERE sid = " + num(sid) + " AND x = " + num(x) +
              " AND y = " + num(y) + " AND fid != 0");
}

// Reopens the stage's finished fields only. Fields not yet entered keep their -1, and a half-won
// fight, whose visit is 0, keeps its rounds.
void Stage::fieldRest(int sid) {
    db->query("UPDATE user_stage_map SET visit = 0, round = 0 WHERE sid = " + num(sid) + " AND visit = 1");
}

} // namespace data
