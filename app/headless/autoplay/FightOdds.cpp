// The bot's reckoning of a fight before it chooses one.
#include "FightOdds.h"

#include <cstdlib>
#include <string>

#include "SaveCheck.h"

#include "Classes/battle/Rules.h"

namespace fight_odds {

namespace {

// Judges fights from database rows alone, without simulating them. Both sides are reduced to a
// life total and a damage rate, lifeLost turns the pair into the share of life the team would pay,
// and the would-win checks compare that share with kSpare. worthEntering sits on top and picks the
// check that suits the field under the party. Nothing is cached between calls, so each answer
// follows the save as it stands.
double real(const std::string &text) { return std::atof(text.c_str()); }

float figure(const std::string &text) { return static_cast<float>(real(text)); }

// Power × hit chance / the cool-down, from the texts of power, speed and accuracy.
double perSecond(const std::string &power, const std::string &speed, const std::string &accuracy) {
    return real(power) * real(accuracy) / battle_rules::coolDown(figure(speed));
}

// The carriage's heroes, each kind with its figures, its skill and how many of it ride.
std::vector<Hero> carriageHeroes(SaveCheck &save) {
    std::vector<Hero> out;
    for (const auto &r : save.table("SELECT r.life, r.power, r.speed, r.accuracy, COALESCE(e.type, 0), "
                                    "COALESCE(e.value, 0), c.amount FROM user_crusade_carriage c "
                                    "JOIN role r ON r.rid = c.rid LEFT JOIN effect e ON e.eid = r.effect "
                                    "WHERE c.amount > 0 ORDER BY c.rid",
                                    7)) {
        Hero h;
        h.life = figure(r[0]);
        h.power = figure(r[1]);
        h.speed = figure(r[2]);
        h.accuracy = figure(r[3]);
        h.skillType = std::atoi(r[4].c_str());
        h.skillValue = figure(r[5]);
        h.count = std::atoi(r[6].c_str());
        out.push_back(h);
    }
    return out;
}

// The field of the cell the party stands on.
const char *const kPartyField = "FROM user_stage_map m JOIN user_crusade c ON c.uid = m.uid AND c.sid = m.sid AND "
                                "c.x = m.x AND c.y = m.y JOIN field f ON f.fid = m.fid ";

// The pack's rations, which the bread button eats.
constexpr int kFood = 110104;

// The share of its life a fight may cost the team for the bot to choose it.
constexpr double kSpare = 0.67;

// A monster's life, power, speed and hit chance as the save holds them (no row: none).
std::vector<std::vector<std::string>> monsterFigures(SaveCheck &save, long long mid) {
    return save.table("SELECT blood, power, speed, accuracy FROM monster WHERE mid = " + std::to_string(mid), 4);
}

} // namespace

Side team(SaveCheck &save) {
    Side s;
    // Each row is one kind of hero, so its life and damage count once per head. An empty carriage
    // leaves both sums at 0, which lifeLost reads as a hopeless fight.
    for (const auto &r : save.table("SELECT r.life, r.power, r.speed, r.accuracy, c.amount "
                                    "FROM user_crusade_carriage c JOIN role r ON r.rid = c.rid WHERE c.amount > 0",
                                    5)) {
        const double n = real(r[4]);
        s.life += real(r[0]) * n;
        s.perSecond += perSecond(r[1], r[2], r[3]) * n;
    }
    return s;
}

Team carriage(SaveCheck &save) {
    Team t;
    t.heroes = carriageHeroes(save);
    t.buffs = buffs(save);
    t.rations = static_cast<int>(
        save.number("SELECT COALESCE(SUM(amount), 0) FROM user_crusade_package WHERE iid = " + std::to_string(kFood)));
    // The best drug the manor ever had says what a ration heals (the plain one without).
    t.rationHeal = static_cast<float>(save.number(
        "SELECT COALESCE((SELECT t.amount FROM user_item u JOIN item_drug t ON t.iid = u.iid ORDER BY t.iid DESC "
        "LIMIT 1), (SELECT amount FROM item_drug WHERE iid = 0), 0)"));
    return t;
}

Buffs buffs(SaveCheck &save) {
    Buffs b;
    for (const auto &r : save.table("SELECT b.buff_id, SUM(b.value) FROM user_talent u JOIN talent_buff b "
                                    "ON b.talent_id = u.talent_id GROUP BY b.buff_id",
                                    2)) {
        const float v = figure(r[1]);
        switch (std::atoi(r[0].c_str())) {
        case 110101:
            b.dodge = v;
            break;
        case 110201:
            b.aim = v;
            break;
        case 120101:
            b.startReady = v == 1.0f;
            break;
        case 210101:
            b.teamLife = v;
            break;
        case 210201:
            b.damage = v;
            break;
        case 210301:
            b.armour = v;
            break;
        default:
            break;
        }
    }
    return b;
}

Foe foe(SaveCheck &save, long long mid) {
    Foe f;
    const auto r = monsterFigures(save, mid);
    if (r.empty()) return f;
    f.blood = figure(r[0][0]);
    f.power = figure(r[0][1]);
    f.speed = figure(r[0][2]);
    f.accuracy = figure(r[0][3]);
    return f;
}

Side monster(SaveCheck &save, long long mid) {
    Side s;
    const auto r = monsterFigures(save, mid);
    if (r.empty()) return s;
    s.life = real(r[0][0]);
    s.perSecond = perSecond(r[0][1], r[0][2], r[0][3]);
    return s;
}

// The fight's length times the monster's damage rate, over the team's life. A monster of life 300
// and rate 8 against a team of life 200 and rate 30 lasts 10 s and deals 80, a share of 0.4, which
// is under kSpare. The guard avoids dividing by zero, and its 1e9 fails any such limit.
double lifeLost(const Side &team, const Side &monster) {
    if (team.life <= 0 || team.perSecond <= 0) return 1e9;
    return monster.life / team.perSecond * monster.perSecond / team.life;
}

long long nextFieldMonster(SaveCheck &save) {
    const auto cell = save.table(std::string("SELECT m.fid, m.round, f.monster ") + kPartyField, 3);
    if (cell.empty() || std::atoll(cell[0][2].c_str()) < 1) return 0;
    // The cell's round counts from the one before: with round 2 stored, the monster of sequence 3
    // is looked up.
    const long long mid = save.number("SELECT mid FROM field_monster WHERE fid = " + cell[0][0] +
                                      " AND sequence = " + std::to_string(std::atoll(cell[0][1].c_str()) + 1));
    return mid > 0 ? mid : -1;
}

bool wouldWin(SaveCheck &save, long long mid) { return lifeLost(team(save), monster(save, mid)) < kSpare; }

// Each monster is weighed alone against the team's full life; losses don't add up from one to the
// next. A stage with no monsters listed counts as not winnable.
bool wouldWinStage(SaveCheck &save, long long sid) {
    const auto mids = save.table("SELECT mid FROM stage_monster WHERE sid = " + std::to_string(sid), 1);
    if (mids.empty()) return false;
    const Side us = team(save);
    for (const auto &m : mids)
        if (lifeLost(us, monster(save, std::atoll(m[0].c_str()))) >= kSpare) return false;
    return true;
}

bool worthEntering(SaveCheck &save) {
    const auto exit = save.table(std::string("SELECT c.sid ") + kPartyField + "WHERE f.type = 110302", 1);
    // The next stage's id is taken as 100 above this one, so an exit on sid 1200 is judged by the
    // monsters of 1300.
    if (!exit.empty()) return wouldWinStage(save, std::atoll(exit[0][0].c_str()) + 100);
    const long long mid = nextFieldMonster(save);
    // A monster that can't be told (-1) is declined, while a field without one (0) is accepted.
    return mid == 0 || (mid > 0 && wouldWin(save, mid));
}

} // namespace fight_odds
