// The simulated player: one visit every half hour from 08:00 to midnight, eight hours away at night, an
// expedition every two hours once a party exists.
#include "EconomySimulator.h"

#include "Classes/data/Achievement.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Game.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Modules.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Table.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Random.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TaskPool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <set>
#include <sstream>

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

namespace sim {

namespace {
// Ids that the game names itself are taken from its own classes, so a change there carries over.
// The ones spelled out below must be kept in step with the game's data by hand.
constexpr int GOLD = data::Item::GOLD;
constexpr int FOOD = data::Item::FOOD;
constexpr int PREMIUM = data::Item::PREMIUM;
constexpr int REVIVE = data::Role::REVIVE_ITEM;
constexpr int BEACON = 110206;     // takes the party home from anywhere
constexpr int BASIC_HERO = 110001; // the recruit every hero line starts from
// Button ids as Task::getButtons() lists them. collect() looks these three up and leaves out the
// work whose button the player does not hold yet.
constexpr int MINT_BUTTON = 110100;
constexpr int GATHER_BUTTON = 120100;
constexpr int COLLECTION_BUTTON = 110900;
// Counters that the simulated actions raise through Achievement::count(), one step for a kill, a
// field taken or a gathering.
constexpr int KILLS = 110707, FIELDS_TAKEN = 110202, GATHERINGS = 110606;
// Values of a field's "type", compared in gateKeeperOf() and hiveOf().
constexpr int GATE_KEEPER = 110301, HIVE = 110201;

constexpr int VISITS_A_DAY = 32;    // every half hour from 08:00
// 32 visits 1800 s apart put the first at 08:00 and the last at 23:30, which leaves 8.5 hours
// until the next morning's first.
constexpr int VISIT_GAP = 1800;     // seconds
constexpr int TAPS_A_VISIT = 30;    // mint taps
constexpr int GATHERS_A_VISIT = 6;  // one minute at the gather button's 10 s pace
// run() counts visits from 0 and calls 3, 7, 11 and so on up to 31 due, so the first trip of a day
// sets out at 09:30 and a day has at most eight.
constexpr int EXPEDITION_EVERY = 4; // visits
constexpr int RATIONS_A_FIGHT = 3;  // bread-button taps the player allows in one fight
// The win rates the player wants before setting out: a roaming monster is met many times a trip, a gate keeper once.
constexpr double SURE = 0.99;
// The bar applies to one round of a field, not to the whole field. With 40 tries a single loss
// gives 0.975, which passes here but fails SURE, so a roaming monster has to be beaten 40 times
// out of 40.
constexpr double SURE_KEEPER = 0.95;
// Estimates move in steps of 1/40 = 0.025. More tries make the choice of stage steadier, and the
// time spent on choosing grows in proportion.
constexpr int TRIES = 40; // fights rolled to estimate a win rate

// timegm() reads the fields as UTC, so the machine's time zone has no say. It counts years from
// 1900 and months from 0, hence the two subtractions: month 1 goes in as 0.
int64_t epochUTC(int year, int month, int dayOfMonth, int hour) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = dayOfMonth;
    t.tm_hour = hour;
    return static_cast<int64_t>(timegm(&t));
}

bool hasButton(const std::vector<int> &buttons, int id) {
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

// The stream is local so that the fixed format and the precision do not stick to the caller's
// output.
std::string fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}
} // namespace

EconomySimulator::EconomySimulator(Options options) : options(std::move(options)) {}

// Works for a simulator that was not run as well, since closeSave() returns at once when no save
// directory is set.
EconomySimulator::~EconomySimulator() { closeSave(); }

// Sets both clocks together: the simulator reckons with `now`, and code that asks platform::Clock
// gets the same moment. Setting just one would let the two drift apart.
void EconomySimulator::setClock(int64_t epoch) {
    now = epoch;
    platform::Clock::setNow(epoch);
}

void EconomySimulator::settleJobs() {
    // A completion may queue further jobs (a granted item runs its own item check), so go round until quiet.
    do {
        // The pool has to be idle before the queue is drained, or completions of jobs still at
        // work would be missed. A drain that reports nothing run ends the loop.
        platform::TaskPool::getInstance()->waitIdle();
    } while (platform::MainQueue::drain() > 0);
}

// Starts a fresh game in a temporary directory. Paths, random seed and clock are in place before
// the modules are made, so whatever these read or roll at creation already belongs to the
// simulated world.
bool EconomySimulator::openSave() {
    // Local time becomes UTC, so that days begin at the same moment on whatever machine runs this.
    // tzset() makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    std::string pattern = (std::filesystem::temp_directory_path() / "simulate-economy-XXXXXX").string();
    // mkdtemp() writes the final name over the six X in the string's own buffer. saveDir is set
    // only once that has worked, and from then on closeSave() can clean up even when a later step
    // fails.
    if (!mkdtemp(pattern.data())) return false;
    saveDir = pattern;
    platform::Files::reset();
    platform::Files::setResourceRoot(options.resources + "/");
    platform::Files::setWritableDir(saveDir + "/");
    Table::getInstance()->reset();
    platform::Random::shared().seed(options.seed);
    start = epochUTC(2026, 1, 5, 8);
    setClock(start);
    // The boot's order of the data modules, then those made after it.
    data::Modules::makeAll();
    db = DBConnector::getInstance()->open("", false, false);
    // An import that brought nothing in shows as an empty table. The null test comes first so that
    // neither query runs without a connection.
    return db && db->getOne("SELECT COUNT(*) FROM item").asInt() > 0 &&
           db->getOne("SELECT COUNT(*) FROM stage").asInt() > 0;
}

// The order matters: jobs are finished and the queue is emptied while the modules they may use
// still exist, then the modules go, and last the process-wide tables, paths and clock are put back
// for the next openSave().
void EconomySimulator::closeSave() {
    if (saveDir.empty()) return;
    settleJobs();
    platform::MainQueue::clear();
    data::Modules::destroyAll();
    Table::getInstance()->reset();
    platform::Files::reset();
    platform::Clock::reset();
    // The overload with an error code does not throw when a file cannot be removed, which matters
    // because the destructor comes through here. Clearing saveDir afterwards turns a second call
    // into a no-op.
    std::error_code ignored;
    std::filesystem::remove_all(saveDir, ignored);
    saveDir.clear();
    db = nullptr;
}

int EconomySimulator::stock(int iid) { return data::Item::getInstance()->getUserItemAmountByIID(iid); }

int EconomySimulator::price(int iid) { return data::Item::getInstance()->getItemByIID(iid).get("price").asInt(); }

std::string EconomySimulator::itemName(int iid) {
    return data::Item::getInstance()->getItemByIID(iid).get("name").asString();
}

// Jobs are settled between the steps because each step builds on the last: getButtons() should see
// what baseCheck() opened, and the talent and achievement checks what the button checks led to.
void EconomySimulator::touchButtons() {
    data::Task *task = data::Task::getInstance();
    task->baseCheck();
    settleJobs();
    for (int button : task->getButtons())
        task->buttonCheck(button);
    settleJobs();
    task->talentCheck(0);
    task->acheivementCheck(0);
    settleJobs();
}

// Books the income of the visit's taps. `made` and `gathered` value goods at their list price and
// are not gold in hand; `minted` is a real change in gold, and of these three it alone enters the
// day's income in printReading().
void EconomySimulator::collect() {
    data::Item *items = data::Item::getInstance();
    data::Building *buildings = data::Building::getInstance();
    data::Task *task = data::Task::getInstance();
    // Entries of zero or less are passed over, so the worth of goods used up is not taken off
    // `made`.
    for (const auto &[iid, entry] : buildings->gain())
        if (entry.get("amount").asInt() > 0) today.made += entry.get("amount").asInt64() * price(std::stoi(iid));
    // A copy taken once: a button that opens during the checks below is not used before the next
    // visit.
    const std::vector<int> buttons = task->getButtons();
    if (hasButton(buttons, GATHER_BUTTON) || hasButton(buttons, COLLECTION_BUTTON)) {
        for (int i = 0; i < GATHERS_A_VISIT; ++i) {
            for (const Variant &got : buildings->gather())
                today.gathered += got.get("amount").asInt64() * got.get("price").asInt();
            data::Achievement::getInstance()->count(GATHERINGS, 1);
            task->buttonCheck(GATHER_BUTTON);
        }
    }
    if (hasButton(buttons, MINT_BUTTON)) {
        for (int i = 0; i < TAPS_A_VISIT; ++i) {
            // Gold is read before and after the tap, so the sum follows whatever mint() really
            // pays instead of repeating its rule here.
            const int before = items->getGold();
            items->mint();
            today.minted += items->getGold() - before;
        }
        task->buttonCheck(MINT_BUTTON);
    }
    settleJobs();
}

// A tid of 0 means that nothing has come up. An event the player cannot confirm is cancelled at
// once, so it does not stay open until a later visit.
void EconomySimulator::answerSudden() {
    data::Task *task = data::Task::getInstance();
    const int tid = task->suddenCheck();
    if (tid == 0) return;
    if (!task->suddenConfirm(tid)) task->suddenCancel(tid);
    settleJobs();
}

void EconomySimulator::buildAll() {
    data::Building *buildings = data::Building::getInstance();
    // New buildings first (each one unlocks the next deeds), then the housing when every worker is busy.
    for (int round = 0; round < 4; ++round) {
        bool built = false;
        for (const Variant &row : buildings->getUserBuildList()) {
            if (row.get("complete").asInt() == 1) continue;
            const bool support = row.get("isSupport").asBool();
            // More housing is of no use while some worker is still without a job. The number is
            // read again for each such row, because a build earlier in the round may have changed
            // it.
            if (support && buildings->getWorkFree() > 0) continue;
            // Code 0 means built. Other codes are simply passed over, and the row is tried again
            // in the next round or visit if it is still on the list.
            if (buildings->build(row.get("bid").asInt())["code"].asInt() == 0) built = true;
        }
        settleJobs();
        if (!built) break;
    }
}

// Deals the whole workforce out anew each visit. The pool is split by shares, and each share is
// spread over the worker kinds of one production chain. With 100 workers, food running low and
// some goods short, 20 go to food, 50 to the short goods and 30 to the rest.
void EconomySimulator::assignWorkers() {
    data::Building *buildings = data::Building::getInstance();
    const VariantList kinds = buildings->getUserGainList();
    if (kinds.empty()) return;
    for (const Variant &kind : kinds) {
        const int assigned = kind.get("amount").asInt();
        // With the jobs emptied first, getWorkFree() further down gives the whole workforce. The
        // amounts in `kinds` are out of date from here on; the code below reads just its wid and
        // gain.
        if (assigned > 0) buildings->workerReduce(kind.get("wid").asInt(), assigned);
    }
    // Workers per kind that make one unit of an item a cycle, with the makers of what they use up; empty when
    // some link of the chain has no worker kind yet.
    std::function<std::map<int, double>(int, int)> chain = [&](int iid, int depth) {
        // Say a worker makes 2 units a cycle and uses up 4 of an input that another kind makes at
        // 1 a worker. One unit then takes 0.5 workers of the first kind and 1 * 0.5 * 4 = 2 of the
        // second.
        std::map<int, double> out;
        // The bound ends the recursion should recipes feed on one another. The empty map makes the
        // callers further up give up the chain as well.
        if (depth > 5) return out;
        for (const Variant &kind : kinds) {
            double made = 0;
            for (const Variant &g : kind.get("gain").asList())
                if (g.get("iid").asInt() == iid && g.get("amount").asInt() > 0) made = g.get("amount").asInt();
            if (made <= 0) continue;
            const double workers = 1.0 / made;
            out[kind.get("wid").asInt()] += workers;
            for (const Variant &g : kind.get("gain").asList()) {
                if (g.get("amount").asInt() >= 0) continue;
                std::map<int, double> input = chain(g.get("iid").asInt(), depth + 1);
                if (input.empty()) return std::map<int, double>();
                for (const auto &[wid, n] : input)
                    out[wid] += n * workers * -g.get("amount").asInt();
            }
            // The first worker kind that makes the item settles the chain; further kinds that make
            // it too are not weighed against it.
            return out;
        }
        return out;
    };
    // What the player saves up for: the next housing level, the buildings on the list, the tools on the production
    // list; half the workers go to the chains of what is short, a little to food, the rest to parts (which the
    // heroes need and which sell best), else to wood.
    std::vector<int> shortOf;
    // Each bill is held against the stock on its own, without adding bills together. The search in
    // shortOf keeps an item that two bills ask for from getting two shares.
    auto want = [&](const Variant &bill) {
        for (const Variant &m : bill.asList()) {
            const int iid = m.get("iid").asInt();
            if (stock(iid) < m.get("amount").asInt() && std::find(shortOf.begin(), shortOf.end(), iid) == shortOf.end())
                shortOf.push_back(iid);
        }
    };
    for (const Variant &row : buildings->getUserBuildList())
        if (row.get("complete").asInt() != 1) want(row.get("build"));
    // A space of -1 marks a tool, here as in makeGoods() and savingFor(). The three tests have to
    // agree, or workers would save up for things that are not made.
    for (const Variant &product : data::Item::getInstance()->getUserProducts())
        if (product.get("space").asInt() == -1) want(product.get("produce"));
    std::vector<std::pair<std::map<int, double>, double>> goals;
    // A fifth of the workers make food until the store holds two full packs, a twentieth after
    // that.
    const double foodShare = stock(FOOD) < 2 * data::Item::getInstance()->getPackage() ? 0.2 : 0.05;
    goals.emplace_back(chain(FOOD, 0), foodShare);
    std::vector<std::map<int, double>> shortChains;
    for (int iid : shortOf) {
        std::map<int, double> c = chain(iid, 0);
        if (!c.empty()) shortChains.push_back(c);
    }
    // The half is split evenly: with four short chains each gets 0.125 of the workers.
    for (const auto &c : shortChains)
        goals.emplace_back(c, 0.5 / shortChains.size());
    // When nothing is short, or no chain can make what is, the unused half falls to the goods for
    // sale: 0.95 instead of 0.45 with enough food in store.
    const double rest = 1.0 - foodShare - (shortChains.empty() ? 0.0 : 0.5);
    std::map<int, double> fallback = chain(110107, 0);
    if (fallback.empty()) fallback = chain(110106, 0);
    if (fallback.empty()) fallback = chain(110101, 0);
    goals.emplace_back(fallback, rest);

    const int total = buildings->getWorkFree();
    std::map<int, int> count;
    int given = 0;
    for (const auto &[bundle, share] : goals) {
        double size = 0;
        for (const auto &[wid, n] : bundle)
            size += n;
        if (size <= 0) continue;
        // `copies` is how many whole bundles the share pays for. With 40 workers, a share of 0.5
        // and a bundle of 0.5 + 2 workers, it is 20 / 2.5 = 8, which gives 4 workers of the one
        // kind and 16 of the other.
        const double copies = share * total / size;
        for (const auto &[wid, n] : bundle) {
            // Rounding down keeps the shares from handing out more workers than there are. The
            // fractions lost here, and the share of a goal with an empty bundle, go to wood below.
            const int workers = static_cast<int>(copies * n);
            count[wid] += workers;
            given += workers;
        }
    }
    // Whoever is left over cuts wood, which every housing level needs.
    std::map<int, double> wood = chain(110101, 0);
    // Takes the first entry as the wood cutter, which holds as long as wood is made without
    // inputs. If it came to need some, the lowest wid in the chain could be another kind.
    if (!wood.empty() && given < total) count[wood.begin()->first] += total - given;
    for (const auto &[wid, n] : count)
        if (n > 0) buildings->workerPlus(wid, n);
}

// Works out how many of each product to ask for from what is in stock, so goods are topped up to a
// level and not piled up. Products that match none of the cases keep a want of 0.
void EconomySimulator::makeGoods() {
    data::Item *items = data::Item::getInstance();
    const int shots = shotsWanted();
    for (const Variant &product : items->getUserProducts()) {
        const int iid = product.get("iid").asInt();
        const bool tool = product.get("space").asInt() == -1;
        int want = 0;
        if (tool)
            want = 1;
        else if (iid == FOOD)
            want = std::max(0, 2 * items->getPackage() - stock(FOOD));
        else if (iid == REVIVE)
            want = std::max(0, shots - stock(REVIVE));
        else if (iid == BEACON)
            want = stock(BEACON) < 2 ? 2 - stock(BEACON) : 0;
        if (want <= 0) continue;
        // The answer is not looked at: a product that cannot be made now is considered again next
        // visit, when the wants are worked out anew.
        items->produce(iid, want);
    }
    settleJobs();
}

int EconomySimulator::shotsWanted() {
    // Revival shots for every fallen hero worth reviving (a recruit is trained again instead).
    int shots = 0;
    for (const Variant &row : data::Role::getInstance()->getDeadRoles().asList()) {
        const Variant hero = data::Role::getInstance()->getRoleByRID(row.get("rid").asInt());
        // Two fallen heroes at 3 shots each add 6. The level bound has to match the one in
        // careForFallen(), or shots would be made for heroes that are then buried.
        if (hero.get("level").asInt() >= 2) shots += row.get("dead").asInt() * hero.get("revive").get("amount").asInt();
    }
    return shots;
}

void EconomySimulator::buyGoods() {
    data::Item *items = data::Item::getInstance();
    // Go-home beacons spare the walk back, which the far gate keepers need; food only when none is made at home.
    for (const Variant &listing : items->getShopByFID(data::Item::MANOR_SHOP)) {
        const int iid = listing.get("iid").asInt();
        int want = 0;
        if (iid == BEACON) want = 3 - stock(BEACON);
        if (iid == FOOD) want = items->getPackage() - stock(FOOD);
        if (iid == REVIVE) want = shotsWanted() - stock(REVIVE);
        // One purchase may take less than a quarter of the gold: two beacons at 100 need more than
        // 800 in hand. The first test also drops negative wants, which arise when the stock is
        // above its target.
        if (want > 0 && items->getGold() > listing.get("price").asInt() * want * 4)
            items->buy(data::Item::MANOR_SHOP, iid, want);
    }
    settleJobs();
}

// The largest amount that a single open bill asks for, not the sum of them: bills of 300 and 500
// give 500, and an item on no bill gives 0. sellSurplus() uses it as a floor for the stock.
int EconomySimulator::savingFor(int iid) {
    int most = 0;
    auto look = [&](const Variant &bill) {
        for (const Variant &m : bill.asList())
            if (m.get("iid").asInt() == iid) most = std::max(most, m.get("amount").asInt());
    };
    for (const Variant &row : data::Building::getInstance()->getUserBuildList())
        if (row.get("complete").asInt() != 1) look(row.get("build"));
    for (const Variant &product : data::Item::getInstance()->getUserProducts())
        if (product.get("space").asInt() == -1) look(product.get("produce"));
    return most;
}

void EconomySimulator::sellSurplus() {
    data::Item *items = data::Item::getInstance();
    for (const Variant &row : items->getResouces()) {
        const int iid = row.get("iid").asInt();
        if (row.get("price").asInt() <= 0) continue;
        // Spoils of the expedition are sold whole; raw goods above a small reserve, made goods above a larger one
        // (heroes are trained with them), never below what the next building, housing level or tool asks for.
        const bool spoil = iid / 1000 == 119;
        // A good without a recipe of its own counts as raw and gets the smaller reserve.
        const bool raw = !spoil && data::Item::getInstance()->getItemByIID(iid).get("produce").isNull();
        // With 1000 of a raw good and nothing to save for, 400 stay and 600 are sold. A housing
        // level that asks for 600 lifts the floor, and then just 400 are sold.
        const int keep = spoil ? 0 : std::max(raw ? 400 : 5000, savingFor(iid));
        const int surplus = row.get("amount").asInt() - keep;
        if (surplus <= 0) continue;
        // The sale is booked as the change in gold, so both sums hold what sell() really paid.
        // soldBy is what topSeller() reads.
        const int before = items->getGold();
        items->sell(iid, surplus);
        today.sold += items->getGold() - before;
        today.soldBy[iid] += items->getGold() - before;
    }
    settleJobs();
}

void EconomySimulator::careForFallen() {
    data::Role *roles = data::Role::getInstance();
    for (const Variant &row : roles->getDeadRoles().asList()) {
        const int rid = row.get("rid").asInt();
        // The fallen are handled one by one, with the stock of shots read afresh each time, so
        // that shots spent on one hero count against the next. Heroes for whom there are too few
        // stay dead and come up again next visit.
        for (int n = row.get("dead").asInt(); n > 0; --n) {
            const Variant hero = roles->getRoleByRID(rid);
            const int cost = hero.get("revive").get("amount").asInt();
            // A recruit is cheaper to train again than to revive; a seasoned hero waits for its revival shots.
            if (hero.get("level").asInt() < 2)
                roles->bury(rid);
            else if (stock(REVIVE) >= cost)
                roles->revive(rid);
        }
    }
    settleJobs();
}

// Reads the hero kind's own row, not the player's holdings, so it also serves for heroes not owned
// yet. trainHeroes() and battles() depend on that to compare candidates.
EconomySimulator::Hero EconomySimulator::heroOf(int rid) {
    const Variant row = data::Role::getInstance()->getRoleByRID(rid);
    Hero h;
    h.rid = rid;
    h.name = row.get("name").asString();
    h.level = row.get("level").asInt();
    h.fighter.life = row.get("life").asDouble();
    h.fighter.power = row.get("power").asDouble();
    h.fighter.speed = row.get("speed").asDouble();
    h.fighter.accuracy = row.get("accuracy").asDouble();
    h.fighter.skillType = row.get("effect").get("type").asInt();
    h.fighter.skillValue = row.get("effect").get("value").asDouble();
    // Life times damage a second: how long the hero lasts times how hard it hits.
    const double dps = h.fighter.power * h.fighter.accuracy * h.fighter.speed / 10.0 + h.fighter.skillValue * 0.05;
    // With life 100, power 10, accuracy 0.8, speed 5 and no skill, the damage is 4 a second and
    // the score sqrt(400) = 20. The floor at 0 keeps a negative product from turning the score
    // into NaN, which would upset the sorts.
    h.score = std::sqrt(std::max(0.0, h.fighter.life * dps));
    return h;
}

// Gives one entry per hero, so three of a kind appear three times. The order from strongest to
// weakest is relied on: party() cuts off the tail, and trainHeroes() reads the weakest member from
// the back.
std::vector<EconomySimulator::Hero> EconomySimulator::heroesOwned() {
    std::vector<Hero> out;
    for (const Variant &row : data::Role::getInstance()->getUserRoles().asList())
        for (int n = row.get("amount").asInt(); n > 0; --n)
            out.push_back(heroOf(row.get("rid").asInt()));
    std::sort(out.begin(), out.end(), [](const Hero &a, const Hero &b) { return a.score > b.score; });
    return out;
}

// The strongest heroes that fit the carriage, which counts as having at least one seat. The result
// is empty while no hero is owned, so callers that need a member have to check.
std::vector<EconomySimulator::Hero> EconomySimulator::party() {
    std::vector<Hero> all = heroesOwned();
    const std::size_t seats = static_cast<std::size_t>(std::max(1, data::Item::getInstance()->getCarriage()));
    if (all.size() > seats) all.resize(seats);
    return all;
}

// The measure by which a lost party counts as made good. It adds up the seated heroes, so a larger
// carriage can raise it too.
double EconomySimulator::partyScore() {
    double s = 0;
    for (const Hero &h : party())
        s += h.score;
    return s;
}

// Trains one hero per round, up to six a visit. Each success changes who is held, who is weakest
// and what goods are left, so the choices are gathered anew before the next.
void EconomySimulator::trainHeroes() {
    data::Role *roles = data::Role::getInstance();
    const int seats = std::max(1, data::Item::getInstance()->getCarriage());
    for (int attempt = 0; attempt < 6; ++attempt) {
        // The trainings open to the player: a recruit while the bench has room (one more than the carriage
        // seats), and every promotion of a hero held; the strongest affordable one first.
        std::vector<int> options;
        const std::vector<Hero> owned = heroesOwned();
        if (static_cast<int>(owned.size()) <= seats) options.push_back(BASIC_HERO);
        std::set<int> held;
        // The set offers the promotions of a kind once, however many heroes of that kind are held.
        for (const Hero &h : owned)
            held.insert(h.rid);
        for (int rid : held)
            for (const Variant &up : roles->getRoleByOriginRID(rid).asList())
                options.push_back(up.get("rid").asInt());
        // Heroes that join for goods alone (no hero of a lower kind) when they beat the weakest of the party.
        const std::vector<Hero> members = party();
        // With no party the bar is 0, so a kind that joins for goods is offered as soon as its
        // score is above that.
        const double weakest = members.empty() ? 0 : members.back().score;
        for (const Variant &row :
             db->getAll("SELECT rid FROM role WHERE rid NOT IN (SELECT rid FROM train WHERE type = 10)").asList())
            if (heroOf(row.get("rid").asInt()).score > weakest) options.push_back(row.get("rid").asInt());
        // `options` here is the local list of hero ids, which hides the simulator's member of the
        // same name inside this loop.
        std::sort(options.begin(), options.end(), [&](int a, int b) { return heroOf(a).score > heroOf(b).score; });
        bool trained = false;
        // Tries from the strongest down until train() answers 0. It stops at the first success
        // because the list is out of date from then on.
        for (int rid : options)
            if (roles->train(rid).get("code").asInt() == 0) {
                trained = true;
                break;
            }
        settleJobs();
        if (!trained) break;
    }
}

// The ids follow the notes beside the fields of Buffs one to one. A mix-up would not fail, it
// would just skew the odds.
Buffs EconomySimulator::buffs() {
    const Variant all = data::Talent::getInstance()->getUserBuff();
    auto value = [&](const char *id) { return all.get(id).get("value").asDouble(); };
    Buffs b;
    b.monsterMiss = value("110101");
    b.heroAim = value("110201");
    b.teamLife = value("210101");
    b.heroDamage = value("210201");
    b.damageTaken = value("210301");
    return b;
}

// Takes a snapshot of heroes and talents. expedition() builds it once and uses it both to judge
// the stages and to fight, so the odds and the real fights rest on the same numbers.
BattleEstimate EconomySimulator::estimateFor(const std::vector<Hero> &members, int rations) {
    std::vector<Fighter> team;
    for (const Hero &h : members)
        team.push_back(h.fighter);
    return BattleEstimate(team, buffs(), data::Item::getInstance()->getDrug(), rations);
}

Foe EconomySimulator::foeOf(const Variant &monster) const {
    Foe f;
    f.blood = monster.get("blood").asDouble();
    f.power = monster.get("power").asDouble();
    f.speed = monster.get("speed").asDouble();
    f.accuracy = monster.get("accuracy").asDouble();
    return f;
}

// Returns the first field that fits, or 0 when the stage has none, which expedition() takes as
// nothing to clear. By number, 205301 would fit and 205302 would not.
int EconomySimulator::gateKeeperOf(int sid) {
    for (const Variant &row : data::Stage::getInstance()->getStageFields(sid).asList()) {
        const Variant field = data::Stage::getInstance()->getFieldByFID(row.get("fid").asInt());
        // The gate keeper opens the way on; the last stage's lord has the gate keeper's place in the numbering.
        const int fid = row.get("fid").asInt();
        if (field.get("type").asInt() == GATE_KEEPER || (fid > 200000 && fid % 1000 == 301)) return fid;
    }
    return 0;
}

// Leaves out the numbers ending in 301, so a field that gateKeeperOf() accepts by its number is
// not taken for a hive as well. 0 means no hive.
int EconomySimulator::hiveOf(int sid) {
    for (const Variant &row : data::Stage::getInstance()->getStageFields(sid).asList()) {
        const int fid = row.get("fid").asInt();
        if (fid > 200000 && fid % 1000 != 301 &&
            data::Stage::getInstance()->getFieldByFID(fid).get("type").asInt() == HIVE)
            return fid;
    }
    return 0;
}

// The field's "monster" value is used as the number of rounds, and rounds count from 1. Hives are
// read through here in the same way.
std::vector<Variant> EconomySimulator::gateKeeperRounds(int fid) {
    std::vector<Variant> rounds;
    const int count = data::Stage::getInstance()->getFieldByFID(fid).get("monster").asInt();
    for (int round = 1; round <= count; ++round)
        rounds.push_back(data::Stage::getInstance()->getFieldMonster(fid, round));
    return rounds;
}

// Steps from the middle of the map, without diagonals: on a map of 20 by 20 the cell at 13, 6 is 3
// + 4 = 7 away. A field that is not on the map counts as far off as a corner, here 20.
int EconomySimulator::distanceTo(int sid, int fid) {
    const Variant stage = data::Stage::getInstance()->getStageBySID(sid);
    const int midX = stage.get("width").asInt() / 2, midY = stage.get("height").asInt() / 2;
    for (const Variant &row : data::Stage::getInstance()->getStageMap(sid).asList())
        for (const Variant &cell : row.asList())
            if (cell.get("fid").asInt() == fid)
                return std::abs(cell.get("x").asInt() - midX) + std::abs(cell.get("y").asInt() - midY);
    return midX + midY;
}

// Unlike winRate(), this rolls with the shared generator, so it moves the game's own rolls on.
// Rations eaten come off both the trip's `food` and the store. fight() is const, so wounds do not
// carry over from one fight to the next.
bool EconomySimulator::fightOnce(BattleEstimate &team, const Variant &monster, int &food) {
    const BattleOutcome out = team.fight(foeOf(monster), platform::Random::shared());
    ++today.fights;
    food -= out.rationsEaten;
    if (out.rationsEaten > 0) {
        data::Item::getInstance()->userItemReduce(FOOD, out.rationsEaten);
        data::Achievement::getInstance()->count(110505, out.rationsEaten);
        data::Task::getInstance()->eatCheck();
    }
    return out.won;
}

// Picks a stage, packs food, then plays the walk and the fights step by step. Spoils stay in a
// local map until the party is home, whereas food eaten leaves the store at once.
void EconomySimulator::expedition(std::ostream &out) {
    std::vector<Hero> members = party();
    if (members.empty()) return;
    data::Item *items = data::Item::getInstance();
    data::Stage *stages = data::Stage::getInstance();
    data::Monster *monsters = data::Monster::getInstance();
    data::Task *task = data::Task::getInstance();
    BattleEstimate team = estimateFor(members, RATIONS_A_FIGHT);

    // The hardest open stage whose gate keeper the party beats surely; else the hardest whose wanderers it beats.
    int target = 0, keeper = 0;
    std::vector<int> open;
    for (const Variant &s : stages->getUserStages().asList())
        open.push_back(s.get("sid").asInt());
    // Highest id first: both searches below treat a higher stage id as the harder stage and settle
    // on the first one that suits.
    std::sort(open.rbegin(), open.rend());
    // The salt goes up before each estimate, so no two in a trip share a seed, and the time in it
    // sets one trip apart from the next. The same options still give the same run.
    uint64_t salt = options.seed * 7919 + static_cast<uint64_t>(now);
    for (int sid : open) {
        const int fid = gateKeeperOf(sid);
        // A stage whose gate keeper has fallen is passed over here but can still be chosen for
        // roaming below.
        if (fid == 0 || firstCleared.count(sid)) continue;
        bool sure = true;
        for (const Variant &m : gateKeeperRounds(fid))
            if (team.winRate(foeOf(m), ++salt, TRIES) < SURE_KEEPER) sure = false;
        if (sure) {
            target = sid, keeper = fid;
            break;
        }
    }
    // Else the hardest stage whose roaming monsters it beats surely, and whose hive it takes as well when it can
    // (hives now and then give star diamonds); a stage with a beatable hive comes before a harder one without.
    auto beats = [&](const std::vector<Variant> &foes, double sure) {
        for (const Variant &m : foes)
            if (team.winRate(foeOf(m), ++salt, TRIES) < sure) return false;
        // No foes counts as not beaten, so a stage without roaming monsters is not chosen as an
        // easy win.
        return !foes.empty();
    };
    int hive = 0, roamOnly = 0;
    for (int sid : open) {
        // Ends the search once there is a target. When a gate keeper was chosen above, `hive`
        // stays 0, so a trip takes on one or the other.
        if (target) break;
        std::vector<Variant> roaming;
        for (const Variant &row :
             db->getAll("SELECT mid FROM stage_monster WHERE sid = " + std::to_string(sid)).asList())
            roaming.push_back(monsters->getMonsterByMID(row.get("mid").asInt()));
        if (!beats(roaming, SURE)) continue;
        if (hiveOf(sid) && beats(gateKeeperRounds(hiveOf(sid)), SURE_KEEPER)) {
            target = sid;
            hive = hiveOf(sid);
        } else if (!roamOnly) {
            // Keeps the first, and so the hardest, stage that is good for roaming alone. The
            // search goes on, since an easier stage with a beatable hive would still be preferred.
            roamOnly = sid;
        }
    }
    if (target == 0) target = roamOnly;
    if (target == 0) {
        if (options.sessions) out << "    no stage the party beats surely\n";
        return;
    }

    const Variant stage = stages->getStageBySID(target);
    // Without a gate keeper to walk to, a third of the map's width stands for how far the party
    // roams.
    const int reach = keeper ? distanceTo(target, keeper) : stage.get("width").asInt() / 3;
    const bool beacon = stock(BEACON) > 0;
    const int walk = reach + reach / 2; // the way out, with some wandering under the fog
    const int needed = walk + (beacon ? 0 : reach) + 2;
    // For a gate keeper 10 steps away, walk is 15. Without a beacon 15 + 10 + 2 = 27 food is
    // needed, with one just 17. Up to 6 more are packed for fights, as far as the pack and the
    // store allow.
    int food = std::min({items->getPackage(), stock(FOOD), needed + 2 * RATIONS_A_FIGHT});
    if (food < needed) {
        if (options.sessions) out << "    no trip to " << target << ": " << food << " food for " << needed << "\n";
        return;
    }
    ++today.trips;
    task->stageEnterCheck(target);

    // The talent's value replaces the usual one food a step; without the talent the full unit is
    // eaten.
    const double eatPerStep = [&] {
        const Variant buff = data::Talent::getInstance()->getUserBuff().get("110401");
        return buff.isNull() ? 1.0 : buff.get("value").asDouble();
    }();
    const double encounter = stage.get("encounter").asDouble();
    const double increase = stage.get("encounter_increase").asDouble();
    std::map<int, int> spoils;
    int since = 0;
    double eaten = 0;
    bool lost = false;
    auto walkSteps = [&](int steps) {
        for (int i = 0; i < steps && !lost; ++i) {
            eaten += eatPerStep;
            // Food is taken in whole units and the fraction is carried on: at 0.5 a step, one unit
            // goes every second step.
            if (eaten >= 1) {
                const int whole = static_cast<int>(eaten);
                eaten -= whole;
                food -= whole;
                items->userItemReduce(FOOD, whole);
            }
            // Reaching exactly 0 is still fine; the party is lost on the step that needs more than
            // it has. Rations eaten in fights come out of the same number, so hard fights shorten
            // the walk.
            if (food < 0) {
                lost = true;
                break;
            }
            // The chance grows with each quiet step and falls back after a fight. With an
            // encounter of 0.1 and an increase of 0.05, three quiet steps make it 0.25.
            if (platform::Random::shared().uniform01() < encounter + increase * since) {
                since = 0;
                const Variant m = monsters->getMonsterBySID(target);
                if (!fightOnce(team, m, food)) {
                    lost = true;
                    break;
                }
                const int mid = m.get("mid").asInt();
                for (const Variant &d : monsters->getMonsterDropItems(mid).asList())
                    spoils[d.get("iid").asInt()] += d.get("fit").asInt();
                data::Achievement::getInstance()->count(KILLS, 1);
                task->killEnemyCheck(mid);
            } else {
                ++since;
            }
        }
    };
    walkSteps(walk);
    if (!lost && keeper) {
        for (const Variant &m : gateKeeperRounds(keeper)) {
            if (!fightOnce(team, m, food)) {
                lost = true;
                break;
            }
            data::Achievement::getInstance()->count(KILLS, 1);
        }
        if (!lost) {
            for (const Variant &r : stages->getFieldReward(keeper).asList())
                spoils[r.get("iid").asInt()] += r.get("amount").asInt();
            data::Achievement::getInstance()->count(FIELDS_TAKEN, 1);
            task->fieldClearCheck(keeper);
            task->stageClearCheck(target);
            // Besides the final report, this entry keeps later trips from going for the same gate
            // keeper.
            firstCleared[target] = day;
            today.firstClears.push_back(target);
        }
    }
    // A roaming trip takes on the stage's hive too: its monsters come back at once and now and then drop a star
    // diamond.
    if (!lost && hive) {
        for (const Variant &m : gateKeeperRounds(hive)) {
            if (!fightOnce(team, m, food)) {
                lost = true;
                break;
            }
            for (const Variant &d : monsters->getMonsterDropItems(m.get("mid").asInt()).asList())
                spoils[d.get("iid").asInt()] += d.get("fit").asInt();
            data::Achievement::getInstance()->count(KILLS, 1);
        }
        if (!lost)
            for (const Variant &r : stages->getFieldReward(hive).asList())
                spoils[r.get("iid").asInt()] += r.get("amount").asInt();
    }
    // The food was reckoned with this choice in mind: a beacon ends the trip here, while without
    // one the walk back brings further fights and can still lose the party.
    if (!lost) {
        if (beacon)
            items->userItemReduce(BEACON, 1);
        else
            walkSteps(reach);
    }
    // On a loss the spoils are dropped with the local map, before anything is granted. The keeper
    // or hive counters already raised stay as they are.
    if (lost) {
        ++today.wipes;
        if (options.sessions) out << "    party lost on " << stage.get("name").asString() << "\n";
        loseTheParty(out);
        return;
    }
    ++today.wins;
    for (const auto &[iid, n] : spoils) {
        if (n <= 0) continue;
        items->userItemPlus(iid, n);
        // A negative price counts as 0, so that such an item does not pull the value of the loot
        // down.
        today.looted += static_cast<long long>(n) * std::max(0, price(iid)) + (iid == GOLD ? n : 0);
    }
    settleJobs();
}

void EconomySimulator::loseTheParty(std::ostream &) {
    // Just the first loss sets the mark; another one before the party has recovered leaves time
    // and strength as they were. The score has to be read before the heroes are marked dead, or
    // the goal would be too low.
    if (wipedAt == 0) {
        wipedAt = now;
        strengthBeforeWipe = partyScore();
    }
    data::Role *roles = data::Role::getInstance();
    for (const Hero &h : party())
        roles->dead(h.rid);
    settleJobs();
}

// The order carries meaning: shots are made before the fallen are cared for, heroes are trained
// before the goods they need can be sold, and buying follows selling so that the new gold counts.
// The expedition comes last, with beacons and food in store.
void EconomySimulator::visit(bool expeditionDue, std::ostream &out) {
    touchButtons();
    collect();
    answerSudden();
    buildAll();
    assignWorkers();
    makeGoods();
    careForFallen();
    trainHeroes();
    sellSurplus();
    buyGoods();
    if (expeditionDue) expedition(out);
    // Closes the loss opened by loseTheParty() as soon as the party scores as high as before.
    // Strength is checked once a visit, so the time to recover is rounded up to the next visit.
    if (wipedAt != 0 && partyScore() >= strengthBeforeWipe) {
        recoveries.emplace_back(wipedAt, now);
        wipedAt = 0;
    }
    settleJobs();
    if (options.sessions)
        out << "  " << fixed((now - start) / 3600.0, 1) << "h gold " << stock(GOLD) << " food " << stock(FOOD)
            << " workers " << data::Building::getInstance()->getWorkTotal() << " heroes " << heroesOwned().size()
            << " built " << db->getOne("SELECT GROUP_CONCAT(bid || ':' || amount) FROM user_build").asString()
            << " jobs " << db->getOne("SELECT GROUP_CONCAT(wid || ':' || amount) FROM user_worker").asString() << "\n";
}

void EconomySimulator::printDay(int d, std::ostream &out) {
    std::vector<Hero> members = party();
    std::string best = members.empty() ? "-" : members.front().name;
    int open = static_cast<int>(data::Stage::getInstance()->getUserStages().size());
    data::Building *buildings = data::Building::getInstance();
    std::string clears;
    for (int sid : today.firstClears)
        clears += (clears.empty() ? "" : ",") + std::to_string(sid);
    // setw() holds for the next value alone, so each column sets its own. The widths have to stay
    // in step with the heading that run() prints.
    out << std::setw(3) << d << std::setw(10) << stock(GOLD) << std::setw(8) << stock(FOOD) << std::setw(9)
        << stock(110101) << std::setw(5) << stock(PREMIUM) << std::setw(8) << stock(110106) << std::setw(9)
        << stock(110107) << std::setw(5) << buildings->getWorkTotal() << std::setw(5)
        << static_cast<int>(heroesOwned().size()) << std::setw(5) << fixed(partyScore(), 0) << std::setw(5) << open
        << std::setw(4) << firstCleared.size() << std::setw(8) << today.minted << std::setw(9) << today.sold
        << std::setw(7) << today.looted << std::setw(5) << today.trips << std::setw(5) << today.wipes << "  " << best
        << "  " << (clears.empty() ? "-" : clears) << topSeller() << "\n";
}

// Gives an empty string when nothing brought in gold. The leading spaces set the name apart from
// the column before it.
std::string EconomySimulator::topSeller() {
    int best = 0;
    long long gold = 0;
    for (const auto &[iid, g] : today.soldBy)
        if (g > gold) gold = g, best = iid;
    return best ? "  " + itemName(best) : "";
}

// Sums up the finished days. Losses made on purpose by run() are in the count as well, since they
// raise the same daily counter.
void EconomySimulator::printReading(std::ostream &out) {
    out << "\nfirst clears:";
    if (firstCleared.empty()) out << " none";
    out << "\n";
    for (const auto &[sid, d] : firstCleared)
        out << "  stage " << sid << " " << data::Stage::getInstance()->getStageBySID(sid).get("name").asString()
            << ": day " << d << "\n";
    const int stageCount = db->getOne("SELECT COUNT(*) FROM stage").asInt();
    out << "stages cleared: " << firstCleared.size() << " of " << stageCount << "\n";

    out << "lost parties: ";
    int wipes = 0;
    for (const Day &d : days)
        wipes += d.wipes;
    out << wipes;
    if (!recoveries.empty()) {
        double longest = 0;
        for (const auto &[lost, back] : recoveries)
            longest = std::max(longest, (back - lost) / 3600.0);
        out << "; the party was as strong again within " << fixed(longest, 1) << " h at most";
    }
    if (wipedAt != 0) out << "; the last loss was not made good by the end";
    out << "\n";

    // Runaway: a stock that rises faster every day of the last week, by more than half again each day.
    std::vector<std::string> runaway;
    if (dailyGrowth.size() >= 7) {
        std::map<int, long long> last;
        for (const auto &[iid, v] : dailyGrowth.back())
            last[iid] = v;
        for (const auto &[iid, v] : last) {
            bool accelerating = v > 1000;
            // Seven days give six comparisons, each day against the one before. After a growth of
            // 100 the next day needs at least 151, and a day without growth ends the streak. The
            // last day's growth must also be above 1000, which leaves small stocks out.
            for (std::size_t k = dailyGrowth.size() - 6; k < dailyGrowth.size() && accelerating; ++k) {
                const long long before = dailyGrowth[k - 1].count(iid) ? dailyGrowth[k - 1].at(iid) : 0;
                const long long after = dailyGrowth[k].count(iid) ? dailyGrowth[k].at(iid) : 0;
                if (!(before > 0 && after > before * 3 / 2)) accelerating = false;
            }
            if (accelerating) runaway.push_back(itemName(iid));
        }
    }
    out << "runaway stock: " << (runaway.empty() ? "none" : "");
    for (const std::string &name : runaway)
        out << name << " ";
    long long best = 0, bestDay = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const long long income = days[i].minted + days[i].sold + days[i].looted;
        // On a tie the earlier day stays. Days are counted from 1 in the report, from 0 in the
        // vector.
        if (income > best) best = income, bestDay = static_cast<long long>(i) + 1;
    }
    out << "\nbest day's gold income: " << best << " (day " << bestDay << ")\n";
}

// Prints, for each stage, the weakest hero kind that wins there in teams of three, four and six,
// without playing any days. Returns 1 when the save cannot be set up; the destructor removes it.
int EconomySimulator::battles(std::ostream &out) {
    if (!openSave()) return 1;
    std::vector<int> kinds;
    for (const Variant &row : db->getAll("SELECT rid FROM role").asList())
        kinds.push_back(row.get("rid").asInt());
    // Weakest first, so the first kind that passes in `weakest` below is the answer.
    std::sort(kinds.begin(), kinds.end(), [&](int a, int b) { return heroOf(a).score < heroOf(b).score; });
    out << "stage    roaming (3/4/6 heroes)              gate keeper (3/4/6 heroes)\n";
    uint64_t salt = options.seed;
    for (const Variant &stage : db->getAll("SELECT sid, name FROM stage ORDER BY sid").asList()) {
        const int sid = stage.get("sid").asInt();
        std::vector<Variant> roaming;
        for (const Variant &row :
             db->getAll("SELECT mid FROM stage_monster WHERE sid = " + std::to_string(sid)).asList())
            roaming.push_back(data::Monster::getInstance()->getMonsterByMID(row.get("mid").asInt()));
        const std::vector<Variant> keeper = gateKeeperRounds(gateKeeperOf(sid));
        auto weakest = [&](const std::vector<Variant> &foes, int size) -> std::string {
            for (int rid : kinds) {
                // The team is one kind of hero repeated, with no talents and no rations, so the
                // table shows what the heroes can do on their own.
                const std::vector<Hero> members(static_cast<std::size_t>(size), heroOf(rid));
                BattleEstimate team(std::vector<Fighter>(), Buffs(), 0, 0);
                std::vector<Fighter> fighters;
                for (const Hero &h : members)
                    fighters.push_back(h.fighter);
                team = BattleEstimate(fighters, Buffs(), 0, 0);
                bool all = !foes.empty();
                // Once one foe is too strong, the && skips the estimates for the others.
                for (const Variant &m : foes)
                    all = all && team.winRate(foeOf(m), ++salt, TRIES) >= SURE_KEEPER;
                if (all) return heroOf(rid).name;
            }
            return "-";
        };
        out << sid;
        for (int size : {3, 4, 6})
            out << " " << std::left << std::setw(10) << weakest(roaming, size) << std::right;
        out << "   ";
        for (int size : {3, 4, 6})
            out << " " << std::left << std::setw(10) << weakest(keeper, size) << std::right;
        out << "\n";
    }
    return 0;
}

// Plays the days one after another on a single save and returns 0, or 1 when the game's data could
// not be set up. The save stays open afterwards, because the report still reads from it, and is
// removed by the destructor.
int EconomySimulator::run(std::ostream &out) {
    if (!openSave()) {
        std::fprintf(stderr, "simulate-economy: the shipped data under %s could not be imported\n",
                     options.resources.c_str());
        return 1;
    }
    out << "day      gold    food     wood star   ingot    parts work hero  str open clr  minted     sold   loot "
           "trip lost  best hero  first clears  sold most\n";
    // `day` is a member and not a local because expedition() stores it as the day of a first
    // clear.
    for (day = 1; day <= options.days; ++day) {
        today = Day{};
        dayStock.clear();
        // The morning's stock, against which the evening's is held to get the day's growth.
        for (const Variant &row : data::Item::getInstance()->getUserItems())
            dayStock[row.get("iid").asInt()] = row.get("amount").asInt64();
        // Each morning is reckoned from the start and not from the last visit, so the night passes
        // as a jump of the clock between two days.
        const int64_t morning = start + static_cast<int64_t>(day - 1) * 86400;
        for (int v = 0; v < VISITS_A_DAY; ++v) {
            setClock(morning + static_cast<int64_t>(v) * VISIT_GAP);
            // Visit 8 falls at 12:00. The party is lost before visit() runs, so that same visit
            // already cares for the fallen and trains anew, and the recovery is timed from noon.
            if (options.loseParty == day && v == 8 && !party().empty()) {
                if (options.sessions) out << "    the party is lost on purpose\n";
                ++today.wipes;
                loseTheParty(out);
            }
            visit(v % EXPEDITION_EVERY == EXPEDITION_EVERY - 1, out);
        }
        std::map<int, long long> growth;
        for (const Variant &row : data::Item::getInstance()->getUserItems()) {
            const int iid = row.get("iid").asInt();
            // An item that was not there in the morning counts in full, and one that was drawn on
            // more than filled gives a negative number. An item gone by the evening has no entry,
            // which printReading() takes as 0.
            growth[iid] = row.get("amount").asInt64() - (dayStock.count(iid) ? dayStock[iid] : 0);
        }
        // Growth and totals are added once a day, so both vectors have one entry for each day
        // played.
        dailyGrowth.push_back(growth);
        days.push_back(today);
        printDay(day, out);
    }
    printReading(out);
    return 0;
}

} // namespace sim
