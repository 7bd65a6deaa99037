// The bot on the manor: which errand comes next, and what it presses in each screen, all for the next
// building (its materials read off the build screen) and for the next expedition (food and heroes).
#include <algorithm>
#include <cstdlib>

#include "Classes/data/Role.h"
#include "SaveCheck.h"
#include "Strategy.h"
#include "platform/scene/Node.h"
#include "platform/testing/Player.h"

using platform::testing::Player;

namespace {

const std::string kGold = "金币";
const std::string kFood = "太空能量";
const std::string kDormitory = "宿舍";
// Food the manor keeps for the next expedition, and what an expedition should at least carry.
constexpr long long kFoodStock = 120;
constexpr long long kFoodToDepart = 15;
// Stock above this (and above what the next building takes) goes to the warehouse's buyers.
constexpr long long kSurplus = 300;
constexpr long long kTrainGold = 300; // a recruit, and a little
constexpr long long kShopBudget = 3000; // gold minted for the shop at a time
// Decisions (4 a simulated second) between visits of a screen that is not needed at once.
constexpr long long kRevisit = 240;
constexpr long long kGatherCooldown = 42; // the gather button's 10 s, and a little

// A mint's cooldown (0.3 s, and a frame), and the wait when the manor has nothing to do but let workers work.
constexpr int kMintFrames = 6;
constexpr int kIdleFrames = 15;

long long number(const std::string &text) { return std::atoll(text.c_str()); }

} // namespace

bool materialOf(const std::string &text, std::string &name, long long &amount) {
    std::string t = text;
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    const std::size_t x = t.rfind('x');
    if (x == std::string::npos || x == 0 || x + 1 >= t.size()) return false;
    for (std::size_t i = x + 1; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    name = t.substr(0, x);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    amount = std::atoll(t.c_str() + x + 1);
    return !name.empty();
}

void Strategy::readSave() {
    stock_.clear();
    for (const auto &r : save_->table("SELECT i.name, u.amount FROM user_item u JOIN item i ON i.iid = u.iid", 2))
        stock_[r[0]] += number(r[1]);
    heroes_ = save_->number("SELECT COALESCE(SUM(amount), 0) FROM user_role");
    if (prices_.empty())
        for (const auto &r : save_->table(
                 "SELECT i.name, s.price FROM shop s JOIN item i ON i.iid = s.iid WHERE s.fid = 100101", 2))
            prices_[r[0]] = number(r[1]);
    if (salePrices_.empty())
        for (const auto &r : save_->table("SELECT name, price FROM item WHERE price > 0", 2))
            salePrices_[r[0]] = number(r[1]);
    // The building the first open manor task asks for (it changes only with a build: read it now and then).
    if (tick_ % 40 != 1 && !taskBuilding_.empty()) return;
    const auto task = save_->table("SELECT b.name FROM task_cause c JOIN building b ON b.bid = c.type_id "
                                   "WHERE c.type = 410201 AND c.tid NOT IN (SELECT tid FROM user_task) "
                                   "ORDER BY c.tid LIMIT 1",
                                   1);
    taskBuilding_ = task.empty() ? "" : task[0][0];
    // The carriage the best one owned gives, and, once the team has fought, the expedition's next gear: the
    // larger pack and carriage made in production. The second ones cost thousands of parts and ingots, more
    // than the manor's buildings take: they wait until only more housing is left to build.
    carriage_ = save_->number("SELECT MAX(c.amount) FROM item_carriage c LEFT JOIN user_item u ON u.iid = c.iid "
                              "WHERE c.iid = 0 OR u.amount > 0");
    gear_.clear();
    const bool onlyHousingLeft =
        save_->number("SELECT COUNT(*) FROM building WHERE name != " + SaveCheck::literal(kDormitory) +
                      " AND bid NOT IN (SELECT bid FROM user_build WHERE amount > 0)") == 0;
    if (won_ > 0)
        for (const char *table : {"item_package", "item_carriage"}) {
            const auto next = save_->table(std::string("SELECT i.name FROM ") + table +
                                               " g JOIN item i ON i.iid = g.iid WHERE g.iid != 0 AND i.level <= " +
                                               (onlyHousingLeft ? "2" : "1") + " AND g.iid NOT IN "
                                               "(SELECT iid FROM user_item WHERE amount > 0) ORDER BY g.amount LIMIT 1",
                                           1);
            if (!next.empty() && makes(next[0][0])) gear_[next[0][0]] = 1;
        }
    // The fallen trained past the first level come back at a cemetery of the map for revival doses (by the
    // hero's level), far cheaper than training new heroes up: keep what reviving them all takes.
    if (const long long doses = revivalDoses(); doses > 0) gear_[reviveItem()] = doses;
}

long long Strategy::revivalDoses() {
    long long doses = 0;
    for (const auto &r : save_->table("SELECT r.level, u.dead FROM user_role u JOIN role r ON r.rid = u.rid "
                                      "WHERE u.dead > 0 AND r.level >= " + std::to_string(kReviveFromLevel),
                                      2))
        doses += data::Role::revivePrice(static_cast<int>(number(r[0]))) * number(r[1]);
    return doses;
}

std::string Strategy::reviveItem() {
    if (reviveItem_.empty()) {
        const auto name = save_->table("SELECT name FROM item WHERE iid = " + std::to_string(data::Role::REVIVE_ITEM), 1);
        if (!name.empty()) reviveItem_ = name[0][0];
    }
    return reviveItem_;
}

Strategy::Promotion Strategy::nextPromotion() {
    // The heroes the carriage takes (the strongest, as the carriage loads them), the weakest of them first:
    // its first promotion (the one the promotion list shows on top) when the stock holds all it takes but
    // gold; food for a departure stays. Heroes left at home are not trained.
    auto kinds = save_->table("SELECT r.name, (SELECT MIN(t.rid) FROM train t WHERE t.type = 10 AND "
                              "t.origin_id = u.rid), u.amount FROM user_role u JOIN role r ON r.rid = u.rid "
                              "WHERE u.amount > 0 ORDER BY r.level DESC, u.rid DESC",
                              3);
    long long seats = carriage_;
    std::size_t team = 0;
    while (team < kinds.size() && seats > 0)
        seats -= number(kinds[team++][2]);
    kinds.resize(team);
    for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) {
        if ((*kind)[1].empty() || (*kind)[1][0] == '\x01') continue;
        Promotion p{(*kind)[0], 0, true};
        for (const auto &cost : save_->table("SELECT i.name, t.amount FROM train t JOIN item i ON i.iid = t.origin_id "
                                             "WHERE t.type = 1 AND t.rid = " + (*kind)[1],
                                             2)) {
            const long long amount = number(cost[1]);
            if (cost[0] == kGold)
                p.gold = amount;
            else if (have(cost[0]) < amount + (cost[0] == kFood ? kFoodToDepart : 0))
                p.ready = false;
        }
        if (p.ready) return p;
    }
    return {};
}

long long Strategy::have(const std::string &item) const {
    const auto it = stock_.find(item);
    return it == stock_.end() ? 0 : it->second;
}

long long Strategy::planned(const std::string &item) const {
    long long want = 0;
    for (const auto *plan : {&need_, &sub_, &gear_})
        if (const auto it = plan->find(item); it != plan->end()) want += it->second;
    return want;
}

long long Strategy::shortOf(const std::string &item) const { return std::max(0LL, planned(item) - have(item)); }

std::set<std::string> Strategy::wanted() const {
    std::set<std::string> all;
    for (const auto *plan : {&need_, &sub_, &gear_})
        for (const auto &[item, amount] : *plan)
            all.insert(item);
    return all;
}

long long Strategy::keep(const std::string &item) const { return kSurplus + planned(item); }

long long Strategy::surplusWorth() const {
    long long gold = 0;
    for (const auto &[item, amount] : stock_) {
        const auto price = salePrices_.find(item);
        if (item != kGold && price != salePrices_.end() && amount > keep(item) + 10)
            gold += (amount - keep(item)) * price->second;
    }
    return gold;
}

Move Strategy::goldFor(const ScreenScan::Target *mint, const ScreenScan::Target *warehouse, long long gold,
                       const std::string &what) {
    // The goods piled up beyond the plan sell first: the mint is for the rest.
    if (warehouse && surplusWorth() >= std::min(gold - have(kGold), 500LL) && since(lastWarehouse_, 20)) {
        lastWarehouse_ = tick_;
        return open(*warehouse, Warehouse);
    }
    if (mint) return mintFor(*mint, gold, what);
    return Move{}.after(kIdleFrames);
}

bool Strategy::attainable(const std::string &item) const {
    return shopPrice(item) > 0 || makes(item) || gathered_.count(item) > 0;
}

bool Strategy::needMet() const {
    if (need_.empty()) return false;
    for (const auto &[item, amount] : need_)
        if (have(item) < amount) return false;
    return true;
}

long long Strategy::shopPrice(const std::string &item) const {
    const auto it = prices_.find(item);
    return it == prices_.end() ? 0 : it->second;
}

bool Strategy::makes(const std::string &item) const { return products_.count(item) > 0; }

Move Strategy::open(const ScreenScan::Target &t, Screen s) {
    ++unopened_;
    screen_ = s;
    tapsLeft_ = 12;
    movedWorker_ = false;
    dragsDone_ = 0;
    return tap(t);
}

Move Strategy::mintFor(const ScreenScan::Target &mint, long long gold, const std::string &what) {
    goldWanted_ = gold;
    mintsLeft_ = static_cast<int>(std::min(300LL, (gold - have(kGold)) / 10 + 5));
    return tap(mint, "(gold for " + what + ": " + std::to_string(gold) + ")").after(kMintFrames);
}

Move Strategy::onManor(const ScreenScan &scan) {
    // The warehouse opens over the lower half of the main panel, which stays in play beside it.
    if (screen_ == Warehouse && !scan.items.empty()) return onWarehouse(scan);
    // The panel slides in over a moment: its rows are not there at the first look.
    if (screen_ == Warehouse && !since(lastWarehouse_, 12)) return {};
    screen_ = Main;
    ventureTaps_ = 0;
    // Gold for what the plan is about to buy: mint it (a tap each, as fast as the button allows).
    if (mintsLeft_ > 0 && have(kGold) < goldWanted_)
        if (const auto *m = scan.find("alchemyBtnArea")) {
            --mintsLeft_;
            // The button takes a press every 0.3 s.
            return tap(*m, "(gold for " + std::to_string(goldWanted_) + ")").after(kMintFrames);
        }
    mintsLeft_ = 0;
    goldWanted_ = 0;
    const auto *build = scan.find("buildBtnArea");
    const auto *collection = scan.find("collectionTextArea");
    const auto *shop = scan.find("storeBtnArea");
    const auto *produce = scan.find("produceBtnArea");
    const auto *warehouse = scan.find("warehouseBtnArea");
    const auto *hero = scan.find("heroBtnArea");
    const auto *venture = scan.find("ventureTextArea");
    const auto *mint = scan.find("alchemyBtnArea");

    // 1. Build as soon as the stock allows (or look again at what the build screen offers now and then).
    if (build && (needMet() || since(lastBuild_, need_.empty() ? 60 : kRevisit))) {
        lastBuild_ = tick_;
        return open(*build, Build);
    }
    // 2. Workers and the hand gather: what the building lacks most often comes from the fields.
    if (collection && (since(lastCollection_, kRevisit / 2) ||
                       (since(lastGather_, kGatherCooldown) && (shortOf("木材") > 0 || shortOf("麦子") > 0)))) {
        lastCollection_ = tick_;
        return open(*collection, Collection);
    }
    // 3. Food and the goods the building wants, made in production while their materials last.
    bool wantMade = have(kFood) < kFoodStock && makes(kFood);
    for (const std::string &item : wanted())
        if (shortOf(item) > 0 && makes(item)) wantMade = true;
    if (produce && (products_.empty() || since(lastProduce_, kRevisit * 2) || (wantMade && since(lastProduce_, 20)))) {
        lastProduce_ = tick_;
        return open(*produce, Produce);
    }
    // 4. Heroes: recruit up to what the carriage takes (a recruit costs gold and food), then promote them,
    //    the weakest first, minting the gold a promotion takes (a few hundred presses at most an errand).
    promotion_ = nextPromotion();
    const bool recruit = heroes_ < carriage_ && have(kFood) >= 15;
    if (hero && since(lastHero_, kRevisit) && (recruit || !promotion_.from.empty())) {
        const long long gold = recruit ? kTrainGold : promotion_.gold;
        if (have(kGold) < gold && (mint || warehouse)) return goldFor(mint, warehouse, gold, "the heroes");
        lastHero_ = tick_;
        trainTried_ = 0;
        return open(*hero, Hero);
    }
    // 5. An expedition once there is a hero and food to carry.
    if (venture && heroes_ > 0 && have(kFood) >= kFoodToDepart && since(lastVenture_, kRevisit)) {
        lastVenture_ = tick_;
        return open(*venture, Venture);
    }
    // 6. Buy the rest of the building's materials (and food when nothing makes it): with the purse's gold, and
    //    minting only what finishes a nearly paid plan (a few thousand at a time). A larger gap waits for the
    //    workers and the buyers, as a player's finger does not mint a building's worth of wood.
    long long cost = 0;
    for (const std::string &item : wanted())
        cost += shortOf(item) * shopPrice(item);
    // Food is bought when nothing makes it, and by anyone short of what a recruit or a departure takes.
    const long long foodWanted = makes(kFood) ? kFoodToDepart : kFoodStock;
    if (have(kFood) < foodWanted) cost += (foodWanted - have(kFood)) * shopPrice(kFood);
    if (shop && cost > 0 && since(lastShop_, 20)) {
        const long long budget = std::min(cost, kShopBudget);
        if (have(kGold) >= budget || cost <= kShopBudget) {
            if (have(kGold) < budget && (mint || warehouse)) return goldFor(mint, warehouse, budget, "the shop");
            lastShop_ = tick_;
            return open(*shop, Shop);
        }
    }
    // 7. Sell what piles up.
    if (warehouse && since(lastWarehouse_, kRevisit) && surplusWorth() > 0) {
        lastWarehouse_ = tick_;
        return open(*warehouse, Warehouse);
    }
    // Nothing pressing: a few mints while the purse is thin, else wait for the workers.
    if (mint && have(kGold) < 300) return tap(*mint, "(idle)").after(kIdleFrames);
    return Move{}.after(kIdleFrames);
}

Move Strategy::inScreen(const ScreenScan &scan) {
    unopened_ = 0;
    switch (screen_) {
    case Build:
        if (scan.find("nameBackArea")) return onBuild(scan);
        break;
    case Collection:
        if (scan.find("increaseBtnArea") || scan.find("collectionBtnArea")) return onCollection(scan);
        break;
    case Shop:
        if (scan.find("namebackArea")) return onShop(scan);
        break;
    case Produce:
        if (scan.find("namebackArea")) return onProduce(scan);
        break;
    case Warehouse:
        if (!scan.items.empty()) return onWarehouse(scan);
        break;
    case Hero:
        if (scan.find("recruitBtnArea") || scan.find("targetHeroBtn")) return onHero(scan);
        break;
    case Venture:
        if (scan.find("crusadeBtnArea")) return onVenture(scan);
        break;
    default:
        break;
    }
    if (scan.find("crusadeBtnArea")) return onVenture(scan);
    return anyForward(scan);
}

Move Strategy::onBuild(const ScreenScan &scan) {
    if (tapsLeft_-- <= 0) return leave(scan);
    struct Offer {
        const ScreenScan::Target *at;
        std::string name;
        std::map<std::string, long long> needs;
    };
    std::vector<Offer> offers;
    for (const auto *t : scan.all("nameBackArea")) {
        const ScreenScan::Row row = ScreenScan::rowOf(t->node);
        if (row.name.empty() || row.has("completeMark")) continue;
        Offer o{t, row.name, {}};
        for (const std::string &text : row.texts) {
            std::string item;
            long long amount = 0;
            if (materialOf(text, item, amount)) o.needs[item] += amount;
        }
        // A building already standing shows no materials (the dormitory always does: it grows by levels).
        if (o.needs.empty()) continue;
        offers.push_back(o);
    }
    if (offers.empty()) return leave(scan);
    // The task's building first, then the dormitory when every worker has a job, then the rest in list order.
    // Housing first while the workers' rows go short of hands, then the task's building, then the rest in
    // list order, then more housing; a building whose materials the manor cannot get yet waits.
    auto rank = [this](const Offer &o) {
        if (o.name == kDormitory) return freeWorkers_ == 0 && capacity_ < 3 * std::max(jobs_, 1) ? 0 : 3;
        if (o.name == taskBuilding_) return 1;
        return 2;
    };
    std::stable_sort(offers.begin(), offers.end(),
                     [&rank](const Offer &a, const Offer &b) { return rank(a) < rank(b); });
    auto reachable = [this](const Offer &o) {
        for (const auto &[item, amount] : o.needs)
            if (have(item) < amount && !attainable(item)) return false;
        return true;
    };
    const Offer *pick = &offers.front();
    for (const Offer &o : offers)
        if (reachable(o)) {
            pick = &o;
            break;
        }
    const Offer &aim = *pick;
    if (aim_ != aim.name) sub_.clear();
    aim_ = aim.name;
    need_ = aim.needs;
    if (needMet()) {
        lastBuild_ = tick_ - kRevisit + 8; // look again soon: the next one may be affordable too
        return tap(*aim.at, "(build " + aim.name + ")");
    }
    Move back = leave(scan);
    back.what += " (aim " + aim.name + ":";
    for (const auto &[item, amount] : need_)
        back.what += " " + item + " " + std::to_string(have(item)) + "/" + std::to_string(amount);
    back.what += ")";
    return back;
}

Move Strategy::scrollList(platform::Vec2 from, const std::string &list) {
    // The visit's first drag takes the list back to its top; each one after shows the next screen's worth.
    const bool toTop = dragsDone_++ == 0;
    const float dy = toTop ? -std::min(600.0f, from.y - 100.0f) : 420.0f;
    return {Move::Swipe, {480, from.y}, {480, from.y + dy}, (toTop ? "drag up " : "drag on ") + list};
}

std::optional<Move> Strategy::lookFurther(const ScreenScan &scan, const std::string &list) {
    // Nothing to do among the rows in view: the list shows five at a time, so look further down (from the
    // top, a screen's worth at a time) before giving up; not while the tutorial's finger may point into it.
    const auto rows = scan.all("namebackArea");
    if (rows.empty() || (tutorialOn_ && !since(lastFinger_, 2400)) || dragsDone_ >= 3) return std::nullopt;
    return scrollList(rows.front()->at, list);
}

Move Strategy::onCollection(const ScreenScan &scan) {
    if (tapsLeft_-- <= 0) return leave(scan);
    // "<idle>" over "/<housed>".
    std::string total = Player::textOf("workTolNum");
    if (!total.empty() && total[0] == '/') total.erase(0, 1);
    capacity_ = static_cast<int>(number(total));
    freeWorkers_ = static_cast<int>(number(Player::textOf("workCurNum")));
    if (const auto *gather = scan.find("collectionBtnArea"))
        if (since(lastGather_, kGatherCooldown)) {
            lastGather_ = tick_;
            return tap(*gather);
        }
    struct Job {
        const ScreenScan::Target *plus = nullptr, *minus = nullptr;
        std::string name, product;
        long long workers = 0, change = 0;
    };
    std::vector<Job> jobs;
    for (const auto *t : scan.all("increaseBtnArea")) {
        const ScreenScan::Row row = ScreenScan::rowOf(t->node);
        Job j;
        j.plus = t;
        j.name = row.name;
        for (const auto *m : scan.all("decreaseBtnArea"))
            if (m->node && t->node && m->node->getParent() == t->node->getParent()) j.minus = m;
        // The row's texts: the worker's name, how many work there, and "<product> <change per cycle>".
        if (row.texts.size() >= 3) {
            j.workers = number(row.texts[1]);
            const std::string &p = row.texts[2];
            const std::size_t space = p.rfind(' ');
            j.product = p.substr(0, space);
            if (space != std::string::npos) j.change = number(p.substr(space + 1));
        }
        if (j.change > 0) gathered_.insert(j.product);
        jobs.push_back(j);
    }
    jobs_ = static_cast<int>(jobs.size());
    if (jobs.empty()) return leave(scan);
    // The list shows a few rows at a time: each visit first drags it back to the top, then down by none, one or
    // two screens' worth of rows in turn, so every kind of worker gets its turn.
    // (Not while the tutorial runs, its finger may point into the list as it lies; unless no finger has shown for
    // ten minutes: a lesson that waits that long waits for the manor to grow.)
    const bool mayDrag = !tutorialOn_ || since(lastFinger_, 2400);
    if (dragsDone_ == 0 && mayDrag && jobs.size() >= 3) ++collectionVisits_;
    if (mayDrag && jobs.size() >= 3 && dragsDone_ <= collectionVisits_ % 3) {
        return scrollList(jobs.front().plus->at, "the workers' list");
    }
    // What every worker makes and uses up a cycle (the save's table), and the manor's flow with today's jobs.
    if (gains_.empty())
        for (const auto &r : save_->table("SELECT w.name, i.name, g.amount FROM worker_gain g "
                                          "JOIN worker w ON w.wid = g.wid JOIN item i ON i.iid = g.iid",
                                          3))
            gains_[r[0]][r[1]] += number(r[2]);
    std::map<std::string, long long> flow;
    for (const auto &r : save_->table("SELECT i.name, SUM(g.amount * u.amount) FROM user_worker u "
                                      "JOIN worker_gain g ON g.wid = u.wid JOIN item i ON i.iid = g.iid GROUP BY i.name",
                                      2))
        flow[r[0]] = number(r[1]);
    auto low = [this, &flow](const std::string &item) { return flow[item] <= 0 && have(item) < 50; };
    // What the makers of a good the plan lacks use up (the smelters' metal for the assemblers' parts).
    std::set<std::string> feeds;
    for (const auto &[worker, goods] : gains_) {
        bool makesShort = false;
        for (const auto &[item, amount] : goods)
            if (amount > 0 && shortOf(item) > 0) makesShort = true;
        if (makesShort)
            for (const auto &[item, amount] : goods)
                if (amount < 0) feeds.insert(item);
    }
    // Worth of one more worker on a row: nothing while what the row uses up runs dry (staff its makers first);
    // much when its good runs dry for others or the building lacks it; food while the store is low; else an
    // even spread (fewest workers first).
    auto worth = [this, &low, &flow, &feeds](const Job &j) {
        long long w = -j.workers * 10;
        const auto gain = gains_.find(j.name);
        if (gain != gains_.end())
            for (const auto &[item, amount] : gain->second)
                if (amount < 0 && low(item)) return w - 5000;
        if (flow[j.product] < 0 || (have(j.product) < 20 && flow[j.product] <= 0)) w += 2000;
        if (shortOf(j.product) > 0) w += 1000 + std::min(shortOf(j.product), 500LL);
        if (feeds.count(j.product) && flow[j.product] <= 1 && have(j.product) < 200) w += 1500;
        if (j.product == kFood && have(kFood) < kFoodStock) w += 600;
        if (have(j.product) > kSurplus * 2) w -= 800;
        return w;
    };
    auto best = std::max_element(jobs.begin(), jobs.end(),
                                 [&worth](const Job &a, const Job &b) { return worth(a) < worth(b); });
    // Idle hands go where they are of use; with none such in view they wait for the rows the next visit shows.
    if (freeWorkers_ > 0 && worth(*best) > -500) return tap(*best->plus, "(worker to " + best->product + ")");
    // Move one worker, once a visit, off a row whose good piles up or starves, or from the row the plan needs
    // least to the one it needs most.
    auto worst = std::min_element(jobs.begin(), jobs.end(), [&worth](const Job &a, const Job &b) {
        return (a.workers > 0 ? worth(a) : 1LL << 40) < (b.workers > 0 ? worth(b) : 1LL << 40);
    });
    if (!movedWorker_ && worst->workers > 0 && worst->minus &&
        (worth(*worst) < -1500 || worth(*best) - worth(*worst) > 900)) {
        movedWorker_ = true;
        return tap(*worst->minus, "(worker off " + worst->product + ", worth " + std::to_string(worth(*worst)) + ")");
    }
    return leave(scan);
}

Move Strategy::onShop(const ScreenScan &scan) {
    if (tapsLeft_-- <= 0) return leave(scan);
    for (const auto *t : scan.all("namebackArea")) {
        const ScreenScan::Row row = ScreenScan::rowOf(t->node);
        long long want = shortOf(row.name);
        if (row.name == kFood) want = std::max(want, (makes(kFood) ? kFoodToDepart : kFoodStock) - have(kFood));
        const long long price = shopPrice(row.name);
        if (want <= 0 || price <= 0 || have(kGold) < price) continue;
        if (want >= 10 && have(kGold) >= price * 10) {
            batchWant_ = std::min(want, have(kGold) / price);
            return {Move::Hold, t->at, {}, "hold " + row.name + " (buy " + std::to_string(want) + ")", 0.5f};
        }
        return tap(*t, "(buy " + row.name + ")");
    }
    if (auto further = lookFurther(scan, "the goods")) return *further;
    return leave(scan);
}

Move Strategy::onProduce(const ScreenScan &scan) {
    if (tapsLeft_-- <= 0) return leave(scan);
    for (const auto *t : scan.all("namebackArea")) {
        const ScreenScan::Row row = ScreenScan::rowOf(t->node);
        if (!row.name.empty()) products_.insert(row.name);
    }
    for (const auto *t : scan.all("namebackArea")) {
        const ScreenScan::Row row = ScreenScan::rowOf(t->node);
        const long long wanted =
            std::max(shortOf(row.name), row.name == kFood ? kFoodStock - have(kFood) : 0LL);
        if (wanted <= 0) continue;
        bool enough = true;
        for (const std::string &text : row.texts) {
            std::string item;
            long long amount = 0;
            if (!materialOf(text, item, amount)) continue;
            if (have(item) < amount) enough = false;
            // What the goods take joins the plan, so the fields and the shop bring it in.
            if (row.name != kFood) sub_[item] = std::max(sub_[item], amount * std::min(wanted, 50LL));
        }
        if (!enough) continue;
        // Ten or more at once through the batch (a hold of a second opens it).
        if (wanted >= 10) {
            bool tenfold = true;
            for (const std::string &text : row.texts) {
                std::string item;
                long long amount = 0;
                if (materialOf(text, item, amount) && have(item) < amount * 10) tenfold = false;
            }
            if (tenfold) {
                batchWant_ = wanted;
                return {Move::Hold, t->at, {}, "hold " + row.name + " (make " + std::to_string(wanted) + ")", 1.2f};
            }
        }
        return tap(*t, "(make " + row.name + ")");
    }
    if (auto further = lookFurther(scan, "the products")) return *further;
    // Nothing could be made: not again before the materials had time to come in.
    lastProduce_ = tick_ + 100;
    return leave(scan);
}

Move Strategy::onWarehouse(const ScreenScan &scan) {
    unopened_ = 0;
    if (tapsLeft_-- > 0)
        for (const auto &t : scan.items) {
            const ScreenScan::Row row = ScreenScan::rowOf(t.node);
            if (row.name.empty() || row.name == kGold || !salePrices_.count(row.name) ||
                have(row.name) <= keep(row.name) + 10)
                continue;
            batchWant_ = have(row.name) - keep(row.name);
            return {Move::Hold, t.at, {}, "hold " + row.name + " (sell " + std::to_string(batchWant_) + ")", 0.5f};
        }
    // The rows further down the list: drag on while what piles up is not in view.
    if (tapsLeft_ > 0 && surplusWorth() > 0 && dragsDone_ < 4 && !scan.items.empty() &&
        (!tutorialOn_ || since(lastFinger_, 2400)))
        return scrollList(scan.items.front().at, "the warehouse");
    // Done selling: the panel may stay open, the main panel's errands go on beside it.
    screen_ = Main;
    return {};
}

Move Strategy::onBatch(const ScreenScan &scan) {
    // The batch popup the bot opened: the largest step that the want covers, then the popup closes.
    const char *steps[][2] = {{"tenTousandBtnArea", "10000"},
                              {"thousandBtnArea", "1000"},
                              {"hundredBtnArea", "100"},
                              {"tenBtnArea", "10"}};
    for (const auto &s : steps)
        if (batchWant_ >= std::atoll(s[1]))
            if (const auto *t = scan.find(s[0])) {
                batchWant_ = 0;
                return tap(*t);
            }
    batchWant_ = 0;
    if (const auto *quit = scan.find("quitBtnArea")) return tap(*quit, "(batch not wanted)");
    return {Move::Back, {}, {}, "back (batch)"};
}

Move Strategy::onHero(const ScreenScan &scan) {
    if (tapsLeft_-- <= 0) return leave(scan);
    // The promotion list of a hero: the first promotion (its condition text names what it costs), else out.
    if (const auto *promote = scan.find("targetHeroBtn")) {
        if (!trainAsked_) {
            trainAsked_ = true;
            ++trainTried_;
            return tap(*promote, "(train)");
        }
        if (const auto *quit = scan.find("quit")) return tap(*quit, "(promotion list)");
    }
    if (heroes_ < carriage_)
        if (const auto *recruit = scan.find("recruitBtnArea"))
            if (have(kGold) >= 40 && have(kFood) >= 5) return tap(*recruit, "(recruit)");
    // A full team trains its heroes up while the stock allows (a recruit dies at the first strong monster).
    promotion_ = nextPromotion();
    if (!promotion_.from.empty() && have(kGold) >= promotion_.gold && trainTried_ < 3)
        for (const auto *plate : scan.all("nameback")) {
            const ScreenScan::Row row = ScreenScan::rowOf(plate->node);
            if (row.name != promotion_.from) continue;
            trainAsked_ = false;
            return tap(*plate, "(promote " + row.name + ")");
        }
    return leave(scan);
}

Move Strategy::onVenture(const ScreenScan &scan) {
    // Load food (as much as the pack takes, up to what the walk needs) and every hero the carriage takes, then
    // depart. A row whose number did not move on the last press is full (or its stock is out): leave it be.
    if (++ventureTaps_ > 80) {
        ventureTaps_ = 0;
        if (const auto *back = scan.find("gobacktBtnArea")) return tap(*back);
        return {Move::Swipe, {700, 700}, {200, 700}, "swipe to the manor"};
    }
    if (ventureTaps_ == 1) {
        departs_ = 0;
        loaded_.clear();
        full_.clear();
    }
    // A press shows in its row after the button's 0.3 s light: look again only then.
    if (ventureTaps_ % 2 == 0) return {};
    for (const auto *plus : scan.all("increaseBtnArea")) {
        const ScreenScan::Row row = ScreenScan::rowOf(plus->node);
        if (row.name.empty() || full_.count(row.name)) continue;
        const long long now = row.texts.size() >= 2 ? number(row.texts[1]) : 0;
        const auto last = loaded_.find(row.name);
        if (last != loaded_.end() && last->second == now) {
            full_.insert(row.name);
            continue;
        }
        const long long want = row.name == kFood ? std::min(have(kFood), 120LL) : (prices_.count(row.name) ? 0 : 99);
        if (now >= want) continue;
        loaded_[row.name] = now;
        return tap(*plus, "(load " + row.name + ")");
    }
    // The heroes' rows follow the goods' and lie below the list's view once the stock holds a few kinds of
    // gear: with nobody aboard, look further down before pressing to depart.
    const auto rows = scan.all("increaseBtnArea");
    if (Player::textOf("carriageNum").rfind("0/", 0) == 0 && !rows.empty() && dragsDone_ < 3) {
        bool heroShown = false;
        for (const auto &hero : save_->table("SELECT r.name FROM user_role u JOIN role r ON r.rid = u.rid "
                                             "WHERE u.amount > u.dead",
                                             1))
            for (const auto *plus : rows)
                heroShown = heroShown || ScreenScan::rowOf(plus->node).name == hero[0];
        if (!heroShown) return scrollList(rows.front()->at, "the expedition's list");
    }
    // Three presses that did not take the party away: the panel said why in a tip; come back later.
    if (const auto *depart = scan.find("crusadeBtnArea"))
        if (++departs_ <= 3) return tap(*depart, "(depart)");
    departs_ = 0;
    lastVenture_ = tick_ + kRevisit;
    Move back = leave(scan);
    if (platform::Node *tip = Player::find("tipText")) back.what += " (" + Player::textOf(tip) + ")";
    return back;
}
