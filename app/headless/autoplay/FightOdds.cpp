// The bot's reckoning of a fight before it chooses one.
#include "FightOdds.h"

#include <cstdlib>
#include <string>

#include "SaveCheck.h"

namespace fight_odds {

namespace {

// Judges fights from database rows alone, without simulating them. Both sides are reduced to a
// life total and a damage rate, lifeLost turns the pair into the share of life the team would pay,
// and the would-win checks compare that share with kSpare. worthEntering sits on top and picks the
// check that suits the field under the party. Nothing is cached between calls, so each answer
// follows the save as it stands.
double real(const std::string &text) { return std::atof(text.c_str()); }

// Power × hit chance × attacks a second, from the texts of power, speed and accuracy.
double perSecond(const std::string &power, const std::string &speed, const std::string &accuracy) {
    // Power 20, accuracy 0.8 and speed 15 give 20 × 0.8 × 15 / 10 = 24 a second.
    return real(power) * real(accuracy) * real(speed) / 10;
}

// The field of the cell the party stands on.
const char *const kPartyField = "FROM user_stage_map m JOIN user_crusade c ON c.uid = m.uid AND c.sid = m.sid AND "
                                "c.x = m.x AND c.y = m.y JOIN field f ON f.fid = m.fid ";

// The share of its life a fight may cost the team for the bot to choose it.
constexpr double kSpare = 0.67;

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

Side monster(SaveCheck &save, long long mid) {
    Side s;
    const auto r = save.table("SELECT blood, power, speed, accuracy FROM monster WHERE mid = " + std::to_string(mid), 4);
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
