// The leads' reckoning: what the player is led toward, and the next thing to do for it, from the catalogue of
// what each building's workers make and use up.
#include "Classes/guide/GuideLead.h"

#include "Classes/data/Buiding.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/Role.h"
#include "Classes/guide/GuideSteps.h"

#include <utility>
#include <vector>

namespace guide_lead {

namespace {

constexpr int GOLD = 100101;
constexpr int BUILD_SCREEN = 1;
constexpr int HOUSING_ROW = 2;
// Deep enough for the longest chain of the manor (parts ← ingots ← ore ← water), short of any loop.
constexpr int MAX_DEPTH = 6;

using Costs = std::vector<std::pair<int, int>>; // (item, amount)

Costs costsOf(const Target &target) {
    Costs costs;
    const platform::VariantList rows =
        target.kind == Target::Build
            ? platform::lookup(data::Building::getInstance()->getBuildingByBID(target.id), "build").asList()
            : data::Role::getInstance()->getTrainByRID(target.id).get("items").asList();
    for (const platform::Variant &row : rows)
        costs.emplace_back(row.get("iid").asInt(), row.get("amount").asInt());
    return costs;
}

bool gathered(int iid) {
    for (const platform::Variant &g : data::Item::getInstance()->getUserGather())
        if (g.get("iid").asInt() == iid) return true;
    return false;
}

// A worker kind of one of the player's buildings (built or still to build) that makes `iid`, and its building.
bool producerOf(int iid, int &wid, int &bid) {
    data::Building *buildings = data::Building::getInstance();
    for (const platform::Variant &own : buildings->getUserBuildList()) {
        const int b = own.get("bid").asInt();
        for (const platform::Variant &worker : buildings->getWorkersByBID(b))
            for (const platform::Variant &gain : worker.get("gain").asList())
                if (gain.get("iid").asInt() == iid && gain.get("amount").asInt() > 0) {
                    wid = worker.get("wid").asInt();
                    bid = b;
                    return true;
                }
    }
    return false;
}

// The worker kind with the most hands at work other than `keep` (0 when none has any).
int busiestOtherThan(int keep) {
    int best = 0, most = 0;
    for (const platform::Variant &row : data::Building::getInstance()->getUserGainList()) {
        const int wid = row.get("wid").asInt();
        const int n = row.get("amount").asInt();
        if (wid != keep && n > most) {
            best = wid;
            most = n;
        }
    }
    return best;
}

Plan planCosts(const Costs &costs, int depth);

Plan planItem(int iid, int depth) {
    if (depth > MAX_DEPTH) return {};
    if (iid == GOLD) return {Plan::Mint, 0};
    if (gathered(iid)) return {Plan::Gather, 0};
    int wid = 0, bid = 0;
    if (!producerOf(iid, wid, bid)) return {};
    if (!built(bid)) {
        Plan first = planCosts(costsOf({Target::Build, bid}), depth + 1);
        return first.step == Plan::Go ? Plan{Plan::BuildFirst, bid} : first;
    }
    data::Building *buildings = data::Building::getInstance();
    if (buildings->getUserWorkerAmountByWID(wid) < 1) {
        if (buildings->getWorkFree() > 0) return {Plan::AddWorker, wid};
        const int other = busiestOtherThan(wid);
        return other ? Plan{Plan::FreeWorker, other} : Plan{};
    }
    // At work: what it uses up comes first.
    data::Item *items = data::Item::getInstance();
    for (const platform::Variant &gain : buildings->getWorkerGainByWID(wid)) {
        const int used = -gain.get("amount").asInt();
        const int input = gain.get("iid").asInt();
        if (used <= 0 || items->getUserItemAmountByIID(input) >= used) continue;
        if (Plan p = planItem(input, depth + 1); p.step != Plan::Wait) return p;
    }
    return {};
}

Plan planCosts(const Costs &costs, int depth) {
    data::Item *items = data::Item::getInstance();
    bool short_ = false;
    for (const auto &[iid, need] : costs) {
        if (items->getUserItemAmountByIID(iid) >= need) continue;
        short_ = true;
        if (Plan p = planItem(iid, depth + 1); p.step != Plan::Wait) return p;
    }
    return short_ ? Plan{} : Plan{Plan::Go, 0};
}

// The building of a build-screen row id (the housing's row builds its next level).
int buildingOfRow(int row) {
    if (row != HOUSING_ROW) return row;
    return platform::lookup(data::Building::getInstance()->getUserBuildByBID(data::Building::SUPPORT_FIRST), "bid")
        .asInt();
}

} // namespace

bool built(int bid) {
    data::Building *buildings = data::Building::getInstance();
    if (!data::Building::isSupport(bid)) return buildings->getUserBuildAmountByBID(bid) > 0;
    const int level = platform::lookup(buildings->getUserBuildByBID(bid), "amount").asInt();
    return level >= bid - data::Building::SUPPORT_FIRST + 1;
}

Target current() {
    data::Guid *guid = data::Guid::getInstance();
    if (data::Guid::isGuidFinish()) return {};
    const int group = data::Guid::getCurrentGuidId();
    if (!guid->getGuideTaskFinishState(group)) {
        const int done = guid->getStepByGuidId(group);
        for (const guide_steps::RecruitWait &wait : guide_steps::recruitWaits())
            if (wait.group == group && wait.done == done) return {Target::Recruit, wait.rid, true};
        // A step that points at a building's row on the build screen.
        const guide_steps::Action *a = guide_steps::find(BUILD_SCREEN, group, done + 1);
        if (!a || (a->op != guide_steps::Op::Finger && a->op != guide_steps::Op::FingerIfThere) || a->arg < HOUSING_ROW)
            return {};
        const int bid = buildingOfRow(a->arg);
        return bid && !built(bid) ? Target{Target::Build, bid, true} : Target{};
    }
    // Between lessons: the next lesson that waits for a building, once every lesson before it is done.
    for (const guide_steps::BuildLead &lead : guide_steps::buildLeads()) {
        if (guid->getGuideTaskFinishState(lead.group) || built(lead.bid)) continue;
        for (int gid = data::lesson::MINT; gid < lead.group; ++gid)
            if (!guid->getGuideTaskFinishState(gid)) return {};
        return {Target::Build, lead.bid};
    }
    return {};
}

Plan plan(const Target &target) {
    if (target.kind == Target::None) return {};
    return planCosts(costsOf(target), 0);
}

} // namespace guide_lead
