// The step table itself, screen by screen.
#include "Classes/guide/GuideSteps.h"

#include <algorithm>

namespace guide_steps {

namespace {
Action F(int step, int id) { return {step, Op::Finger, id}; }
Action R(int step) { return {step, Op::Remove, 0}; }
Action RE(int step) { return {step, Op::RemoveAndFree, 0}; }
} // namespace

const std::vector<Row> &table() {
    static const std::vector<Row> rows = {
        // The manor's main panel.
        {0, {110101}, {F(1, 110100), R(2)}},
        {0, {110102}, {F(1, 110200), R(2)}},
        {0, {110103}, {F(2, 110900), R(3)}},
        {0, {110104}, {F(2, 110300), R(3), F(5, 110200), R(6), F(8, 110100), F(9, 110200), R(10)}},
        {0, {110105}, {F(3, 110100), F(4, 110200), R(5)}},
        {0, {110106}, {F(2, 110900), R(3)}},
        {0, {110107}, {F(1, 110200), R(2), F(4, 110100), F(5, 110900), R(6), F(8, 110200), RE(9)}},
        {0, {110108, 110109, 110110}, {F(2, 110900), RE(3)}},
        {0, {110111}, {F(2, 111000), R(3), F(4, 110200), RE(5)}},
        {0, {110112}, {F(2, 110600), RE(3)}},
        {0, {110113}, {{2, Op::RationsFinger, 111000}, R(3)}},
        // The build screen.
        {1, {110102}, {F(2, 111801), R(3)}},
        {1, {110103}, {F(1, 1), R(2)}},
        {1, {110104}, {F(6, 111101), F(7, 1), R(8), F(10, 111101), RE(11)}},
        {1, {110105}, {{1, Op::FingerIfThere, 2}, F(2, 1), R(3), F(5, 2), RE(6)}},
        {1, {110106, 110108, 110109, 110110, 110112}, {F(1, 1), RE(2)}},
        {1, {110107}, {F(2, 111601), F(3, 1), R(4), F(9, 111601), RE(10)}},
        {1, {110111}, {F(1, 1), R(2), F(5, 111701), RE(6)}},
        // The collection screen.
        {2, {110103}, {F(3, 4), R(4)}},
        {2, {110104}, {F(1, 3), RE(2)}},
        {2, {110106}, {F(3, 110101), F(4, 3), RE(5)}},
        {2, {110107}, {F(6, 4), F(7, 3), RE(8)}},
        {2, {110108}, {F(3, 1101010), F(4, 110102), F(5, 11010200), F(6, 3), RE(7)}},
        {2, {110109, 110110}, {F(3, 0), RE(4)}},
        // The warehouse.
        {3, {110104}, {F(3, 10), {4, Op::WarehouseFinger, 0}, RE(5)}},
        {3, {110126}, {{1, Op::SaleFinger, 0}, RE(2)}},
        // The heroes and the recruit popup.
        {4, {110112}, {F(3, 12), RE(4)}},
        {4, {110113}, {F(1, 11), RE(2)}},
        {5, {110112}, {F(4, 13), RE(5)}},
        // The expedition's preparation.
        // The mine opens the preparation panel, whose departure stays locked until a hero is recruited: the
        // lesson shows the panel and leads back.
        {6, {110111}, {F(3, 6), RE(4)}},
        {6, {110113}, {F(3, 110104), F(4, 110001), F(5, 5), RE(6)}},
        // The expedition map.
        {7, {110114, 110118, 110119}, {{1, Op::PointPlayer, 0}, {2, Op::PointPlayerOff, 0}}},
        {7, {110115}, {{1, Op::Tip, 130312}, {2, Op::TipRemove, 0}}},
        {7, {110116}, {{1, Op::Tip, 130314}, {2, Op::TipRemove, 0}}},
        {7, {110117}, {{1, Op::Tip, 130315}, {2, Op::TipRemove, 0}}},
        {7, {110125}, {{1, Op::Tip, 130325}, {2, Op::TipRemoveFree, 0}}},
        {7, {2}, {{1, Op::HomeHint, 0}}},
        // The battle.
        {8, {110120, 110121}, {{1, Op::BattleFinger, 1}, {2, Op::BattleRemove, 0}}},
        {8, {110122}, {{1, Op::BattleFinger, 100002}, {2, Op::BattleRemoveOff, 0}}},
        {8, {110123}, {{1, Op::BattleFinger, 100001}, {2, Op::BattleRemoveOn, 0}}},
        // The settlement and the two field popups.
        {9, {110124}, {F(1, 17), RE(2)}},
        {10, {0}, {F(1, 18), R(2)}},
        {11, {1}, {F(1, 20), R(2)}},
    };
    return rows;
}

const std::vector<BuildLead> &buildLeads() {
    // The energy workshop, the housing's second and third levels, the mine, the assembly workshop.
    static const std::vector<BuildLead> leads = {
        {110108, 111201}, {110109, 110102}, {110110, 110103}, {110111, 111301}, {110112, 111701},
    };
    return leads;
}

const std::vector<RecruitWait> &recruitWaits() {
    // The heroes lesson: the recruit button, then the popup's "sure".
    static const std::vector<RecruitWait> waits = {{110112, 2, 110001}, {110112, 3, 110001}};
    return waits;
}

const Action *find(int screen, int group, int step) {
    for (const Row &row : table()) {
        if (row.screen != screen || std::find(row.groups.begin(), row.groups.end(), group) == row.groups.end())
            continue;
        for (const Action &a : row.actions)
            if (a.step == step) return &a;
        return nullptr;
    }
    return nullptr;
}

} // namespace guide_steps
