// The bot's choices, one finger move at a time, from what the screen shows and a few numbers of the save.
#include "Strategy.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include "Classes/data/Role.h"
#include "FightOdds.h"
#include "SaveCheck.h"
#include "TutorialAsk.h"
#include "platform/scene/Node.h"
#include "platform/testing/Player.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Widget.h"

using platform::testing::Player;

namespace {

// Never pressed: the save's reset lives behind the settings, the ranking needs the network, and the premium
// purchase is not part of playing.
const std::set<std::string> kNever = {"settingsBtnArea", "rankBtnArea", "rmbBuy",     "rmbBuyArea",
                                      "quitBtnArea",     "InfoBtnArea", "infoBtnArea", "quit"};
// What closes a screen and goes back to the one before.
const std::set<std::string> kGoBack = {"gobackBtnArea", "gobackArea", "gobackBtnAra", "gobacktBtnArea",
                                       "backBtnArea",   "backArea",   "closeBtnArea", "shutdownArea"};
// What moves the game on in a screen: gather, staff a worker, build, make, buy or sell a row, recruit.
const std::set<std::string> kForward = {"collectionBtnArea", "increaseBtnArea", "nameBackArea", "namebackArea",
                                        "recruitBtnArea"};
// Pressed only when nothing else is offered: taking workers off and the description popups.
const std::set<std::string> kLast = {"decreaseBtnArea", "nameBtnArea"};
// Popups that ask for an answer, in the order the bot gives it: take the spoils, then close, then say yes.
const char *const kAnswers[] = {"confirm",      "getallArea",  "shutdownArea", "revivalBtnArea",
                                "csureBtnArea", "sureBtnArea", "enterBtnArea", "closeBtnArea"};
// A stage's guard: the keeper of its exit, or on the last stage its lord (a field of the hive kind that comes
// back); both are the stage's 2SS301 field.
const std::string kGuardField = "(f.type = 110301 OR f.fid % 1000 = 301)";
// Decisions (a quarter second each) to wait for the tutorial's next finger: a minute.
constexpr int kFingerPatience = 240;

} // namespace

Move Strategy::next(const ScreenScan &scan, const Facts &facts) {
    Move m = choose(scan, facts);
    // Two backs in a row quit the game from the main panel: at most one every three seconds.
    if (m.kind == Move::Back) {
        if (sinceBack_ < 12)
            m = {};
        else
            sinceBack_ = 0;
    }
    ++sinceBack_;
    return m;
}

Move Strategy::choose(const ScreenScan &scan, const Facts &facts) {
    ++tick_;
    tutorialOn_ = facts.tutorialOn;
    if (scan.fading) return {};
    sameShape_ = scan.shape == lastShape_ ? sameShape_ + 1 : 0;
    lastShape_ = scan.shape;

    // Battle bookkeeping: a battle ends on the spoils screen (won) or, without it, back home (lost).
    if (scan.battle) {
        if (!inBattle_) {
            inBattle_ = true;
            autoPressed_ = false;
            tookSpoils_ = false;
            sawSpoils_ = false;
            lordFight_ = save_->number("SELECT COUNT(*) FROM user_crusade c JOIN user_stage_map m ON m.sid = c.sid "
                                       "AND m.x = c.x AND m.y = c.y WHERE c.depart = 1 AND m.fid % 1000 = 301 "
                                       "AND c.sid = (SELECT MAX(sid) FROM stage)") > 0;
        }
    }
    if (inBattle_) {
        if (scan.find("getallArea") || scan.find("shutdownArea")) sawSpoils_ = true;
        if (!scan.battle && (scan.map || scan.manorMain)) {
            const bool won = sawSpoils_ || scan.map;
            ++(won ? won_ : lost_);
            if (won && lordFight_) lordBeaten_ = true;
            inBattle_ = false;
        }
    }

    // A finger that keeps pointing while its lesson does not move on (a build the stock cannot pay for yet):
    // a player goes and earns what it takes, and comes back to the lesson later.
    const long long step = facts.tutorialOn || guideStep_ < 0
                               ? save_->number("SELECT COALESCE(SUM(cstep), 0) FROM user_guid")
                               : guideStep_;
    if (step != guideStep_) {
        guideStep_ = step;
        guideStepAt_ = tick_;
    }
    // Screens that do not open while the finger is left alone: its lesson's mask holds the manor, so back to the
    // finger (at a person's pace two minutes of decisions would outlast the lesson's patience).
    if (tick_ < ignoreGuideUntil_ && unopened_ > 6) ignoreGuideUntil_ = tick_;
    const bool ignoring = tick_ < ignoreGuideUntil_;
    Move g = ignoring ? Move{} : guide();
    if (ignoring) guide_ = false;
    if (g.kind != Move::Wait || guide_) {
        waitedForFinger_ = 0;
        lastFinger_ = tick_;
        if (since(guideStepAt_, kFingerPatience / 2)) {
            ignoreGuideUntil_ = tick_ + kFingerPatience * 2;
            guideStepAt_ = ignoreGuideUntil_;
        } else {
            return g;
        }
    }
    // While the tutorial runs, a player waits for its finger rather than pressing on ahead (a press of its
    // own would count as the step's); only when no finger comes for a while does the bot go on by itself.
    if (!ignoring && facts.tutorialOn && !scan.battle && ++waitedForFinger_ < kFingerPatience) return {};

    if (scan.battle) {
        // The team's life: every battle starts it whole; a ration tops it up in the fight.
        const std::string life = Player::textOf("ourLife");
        const std::size_t slash = life.find('/');
        const double whole = slash == std::string::npos ? 0 : std::atof(life.c_str() + slash + 1);
        const double share = whole > 0 ? std::atof(life.c_str()) / whole : 1;
        // The spoils screen opens over the won battle: take them (once), then close it.
        if (const auto *take = scan.find("getallArea"))
            if (!tookSpoils_) {
                tookSpoils_ = true;
                // The field the battle was fought on, for the trace (a stage's guard beaten shows there).
                return tap(*take, "(field " +
                                      std::to_string(save_->number("SELECT m.fid FROM user_stage_map m JOIN "
                                                                   "user_crusade c ON c.sid = m.sid AND c.uid = "
                                                                   "m.uid AND c.x = m.x AND c.y = m.y")) +
                                      ")");
            }
        if (const auto *close = scan.find("shutdownArea")) return tap(*close);
        // The field's next round only when the team would beat its monster.
        if (scan.find("enterBtnArea") && !fight_odds::worthEntering(*save_))
            if (const auto *leave = scan.find("quitBtnArea")) return tap(*leave, "(next round too strong)");
        // The field's next round, the field taken ("quitBtnArea" is its only button), a popup's yes.
        for (const char *answer : {"enterBtnArea", "quitBtnArea", "sureBtnArea", "csureBtnArea", "closeBtnArea"})
            if (const auto *t = scan.find(answer)) return tap(*t);
        // A ration heals the team: eat one when it is down to half its life (the button rests 2 s after).
        if (share < 0.5 &&
            std::atoi(Player::textOf("breadNum").c_str()) > 0 && since(lastBread_, 10))
            if (platform::Node *bread = Player::findReachable("breadBtn")) {
                lastBread_ = tick_;
                return {Move::Tap, Player::tapPoint(bread), {}, "breadBtn (life " + life + ")"};
            }
        // The switch keeps its state from one battle to the next: tick it only when it shows unticked (a tap
        // on a ticked box would switch the automatic fight off and leave the heroes waiting for their buttons).
        if (!autoPressed_)
            if (const auto *a = scan.find("autoBtn")) {
                autoPressed_ = true;
                const auto *box = dynamic_cast<const platform::ui::CheckBox *>(a->node);
                if (!box || !box->isSelected()) return tap(*a);
            }
        return Move{}.after(8); // the fight goes on by itself
    }
    if (scan.find("tenBtnArea") && !scan.map) {
        readSave();
        return onBatch(scan);
    }
    // Nor does it go into a field whose monsters would beat the team.
    if (scan.map && scan.find("enterBtnArea") && !fight_odds::worthEntering(*save_))
        if (const auto *leave = scan.find("quitBtnArea")) return tap(*leave, "(too strong: not entering)");
    // The spoils: take them all; when the pack is full the press does nothing, so close the screen after two.
    if (const auto *take = scan.find("getallArea")) {
        if (++spoilPresses_ <= 2) return tap(*take);
        if (const auto *close = scan.find("shutdownArea")) return tap(*close, "(the pack is full)");
    } else {
        spoilPresses_ = 0;
    }
    if (!scan.battle && !gateRows(scan).empty()) return onGate(scan);
    // The cemetery's rows: a hero's plate ("nameBack") beside its name ("nameTxt"); the build screen has plates too.
    if (!scan.battle && scan.find("nameBack") && Player::find("nameTxt")) return onCemetery(scan);
    for (const char *answer : kAnswers)
        if (const auto *t = scan.find(answer)) {
            // An answer that changes nothing twice in a row: the popup wants something else, go back.
            // (Never on the main panel, where two backs quit the game.)
            if (sameShape_ > 2 && !scan.manorMain) return {Move::Back, {}, {}, "back (popup did not close)"};
            return tap(*t);
        }
    // A field that cannot be entered (its keys are not in the pack) only offers to leave.
    if (scan.map)
        if (const auto *leave = scan.find("quitBtnArea")) return tap(*leave, "(cannot enter)");
    if (scan.map) return onMap(scan, facts);
    mapSteps_ = 0;
    readSave();
    // The warehouse opens over the main panel: the panel counts only while its own buttons can be pressed.
    if (scan.manorMain && (scan.find("collectionTextArea") || scan.find("alchemyBtnArea"))) return onManor(scan);
    return inScreen(scan);
}

Move Strategy::guide() {
    const tutorial_ask::Ask ask = tutorial_ask::read();
    guide_ = ask.kind != tutorial_ask::Ask::None;
    switch (ask.kind) {
    case tutorial_ask::Ask::None:
        return {}; // no finger, or one still on its way: wait for it to settle
    case tutorial_ask::Ask::Hold:
        return {Move::Hold, ask.at, {}, "guide: " + ask.label};
    case tutorial_ask::Ask::TouchAnywhere:
        return {Move::Tap, ask.at, {}, "guide: tip " + ask.label};
    case tutorial_ask::Ask::Tap:
        break;
    }
    return {Move::Tap, ask.at, {}, "guide: " + ask.label};
}

Move Strategy::onMap(const ScreenScan &scan, const Facts &facts) {
    // Home when the food is nearly gone or the walk has been long enough to bring spoils back.
    if (facts.underWay && (facts.foodInPack <= 2 || mapSteps_ >= 150))
        if (const auto *home = scan.find("gohomeBtnArea"))
            return tap(*home, "(food " + std::to_string(facts.foodInPack) + ")");
    // The party's cell in the save: a step that leaves it there was refused (the map's edge) or lost.
    const auto here = save_->table("SELECT sid, x, y FROM user_crusade", 3);
    if (here.empty()) return {};
    const long long sid = std::atoll(here[0][0].c_str());
    const int x = std::atoi(here[0][1].c_str()), y = std::atoi(here[0][2].c_str());
    const std::string cell = here[0][0] + " " + here[0][1] + " " + here[0][2];
    stillSteps_ = cell == lastCell_ ? stillSteps_ + 1 : 0;
    lastCell_ = cell;
    // Toward the goal (see mapGoal), kept until it is reached or its fog is lifted, so the walk does not
    // waver between goals as dear as each other. Blocked, it turns a random way for a few steps.
    if (stillSteps_ >= 2) {
        heading_ = (heading_ + 1 + roll(3)) % 4;
        detour_ = 3;
        stillSteps_ = 0;
        goal_.reset();
    } else if (detour_ > 0) {
        --detour_;
    } else {
        const bool stale = !goal_ || goal_->sid != sid || (goal_->x == x && goal_->y == y) ||
                           (goal_->fog && save_->number("SELECT fog FROM user_stage_map WHERE sid = " +
                                                        std::to_string(sid) + " AND x = " + std::to_string(goal_->x) +
                                                        " AND y = " + std::to_string(goal_->y)) != 1);
        if (stale || !goal_->fog) goal_ = mapGoal(sid);
        if (goal_) {
            const int dx = goal_->x - x, dy = goal_->y - y;
            if (std::abs(dx) >= std::abs(dy))
                heading_ = dx >= 0 ? 0 : 2;
            else
                heading_ = dy >= 0 ? 1 : 3;
        } else if (roll(12) == 0) {
            heading_ = (heading_ + 1 + roll(3)) % 4;
        }
    }
    ++mapSteps_;
    static const float kAngles[] = {0, 90, 180, -90};
    const float r = kAngles[heading_] * 3.14159265f / 180.0f;
    const platform::Vec2 at(scan.party.x + scan.cell * std::cos(r), scan.party.y + scan.cell * std::sin(r));
    if (!Player::window().contains(at)) {
        heading_ = (heading_ + 2) % 4;
        return {};
    }
    // A step takes half a second of walking and a tenth more before the map takes the next tap; a tap before
    // that is lost.
    return Move{Move::Tap, at, {}, "walk " + std::to_string(heading_) + " from (" + here[0][1] + ", " + here[0][2] + ")"}
        .after(10);
}

std::optional<Strategy::Goal> Strategy::mapGoal(long long sid) {
    // The stage's exit once it is in sight and the team would beat the next stage's monsters; the stage's
    // guard once the team would beat it (beaten, the guard's lair becomes the exit); else a cell in the fog.
    auto cellOf = [](const std::vector<std::vector<std::string>> &rows, bool fog) -> std::optional<Goal> {
        if (rows.empty()) return std::nullopt;
        return Goal{std::atoi(rows[0][0].c_str()), std::atoi(rows[0][1].c_str()), std::atoll(rows[0][2].c_str()), fog};
    };
    const std::string onStage = "FROM user_stage_map m JOIN user_crusade c ON c.sid = m.sid AND c.uid = m.uid "
                                "JOIN field f ON f.fid = m.fid ";
    const std::string inSight = "m.fog = 0 AND (m.x != c.x OR m.y != c.y) ";
    // The cemetery first while fallen heroes wait there and the manor holds the doses to revive one.
    readSave();
    auto field = [&](int type) {
        return cellOf(save_->table("SELECT m.x, m.y, m.sid " + onStage + "WHERE " + inSight + "AND f.type = " +
                                       std::to_string(type) + " LIMIT 1",
                                   3),
                      false);
    };
    if (revivalDoses() > 0 && have(reviveItem()) >= data::Role::revivePrice(kReviveFromLevel))
        if (auto cemetery = field(100201)) return cemetery;
    // A team that this stage's monsters are too much for heads for the gate back to the stage before.
    if (!fight_odds::wouldWinStage(*save_, sid))
        if (auto gate = field(100301)) return gate;
    if (fight_odds::wouldWinStage(*save_, sid + 100))
        if (auto exit = field(110302)) return exit;
    const auto guard = save_->table("SELECT m.x, m.y, m.sid, fm.mid " + onStage +
                                        "JOIN field_monster fm ON fm.fid = m.fid AND fm.sequence = m.round + 1 "
                                        "WHERE " + inSight + "AND " + kGuardField + " LIMIT 1",
                                    4);
    if (!guard.empty() && fight_odds::wouldWin(*save_, std::atoll(guard[0][3].c_str()))) return cellOf(guard, false);
    // The guard stands somewhere on a ring of steps from the middle (the stage's own table says which): fog
    // short of that ring counts three steps dearer a step short, so the walk heads out and sweeps the ring.
    return cellOf(
        save_->table(
            "SELECT m.x, m.y, m.sid FROM user_stage_map m JOIN user_crusade c ON c.sid = m.sid AND c.uid = m.uid "
            "JOIN stage s ON s.sid = m.sid WHERE m.fog = 1 ORDER BY ABS(m.x - c.x) + ABS(m.y - c.y) + 3 * MAX(0, "
            "COALESCE((SELECT MIN(p.x) FROM stage_field p JOIN field f ON f.fid = p.fid WHERE p.sid = m.sid AND "
            "p.coord_type = 1 AND " + kGuardField + "), 0) - ABS(m.x - s.width / 2) - ABS(m.y - s.height / 2)), m.y, "
            "m.x LIMIT 1",
            3),
        true);
}

Move Strategy::onCemetery(const ScreenScan &scan) {
    // The cemetery lists the fallen. A hero's row opens its popup, whose revival (for doses by the hero's
    // level) is one of the answers the bot gives: open the rows the stock pays for, then leave (the revived
    // wait at home for the next expedition).
    readSave();
    for (const auto *row : scan.all("nameBack")) {
        // The row's hero shows in its "nameTxt".
        platform::Node *text =
            row->node && row->node->getParent() ? platform::ui::seekByName(row->node->getParent(), "nameTxt") : nullptr;
        const std::string name = text ? ScreenScan::read(Player::textOf(text)) : "";
        const long long level = save_->number("SELECT level FROM role WHERE name = " + SaveCheck::literal(name));
        if (level >= kReviveFromLevel && have(reviveItem()) >= data::Role::revivePrice(static_cast<int>(level)) &&
            ++cemeteryTaps_ < 20)
            return tap(*row, "(" + name + ")");
    }
    cemeteryTaps_ = 0;
    return leave(scan);
}

std::vector<const ScreenScan::Target *> Strategy::gateRows(const ScreenScan &scan) {
    // The gate's rows ("map1", each with its "btnback"); the manor's buttons have plates of that name too.
    std::vector<const ScreenScan::Target *> rows;
    for (const auto *t : scan.all("btnback"))
        if (ScreenScan::within(t->node, "map1")) rows.push_back(t);
    return rows;
}

Move Strategy::onGate(const ScreenScan &scan) {
    // The gate lists the other stages opened, and a row that cancels. A team that this stage's monsters are
    // too much for goes back a stage to grow; any other stays.
    const long long sid = save_->number("SELECT sid FROM user_crusade");
    const auto before = save_->table("SELECT name FROM stage WHERE sid = " + std::to_string(sid - 100), 1);
    const bool weak = !fight_odds::wouldWinStage(*save_, sid);
    const ScreenScan::Target *cancel = nullptr;
    const auto rows = gateRows(scan);
    for (const auto *row : rows) {
        const std::string name = ScreenScan::rowOf(row->node).name;
        if (weak && !before.empty() && name == before[0][0]) return tap(*row, "(through the gate to " + name + ")");
        if (name.find("取消") != std::string::npos) cancel = row;
    }
    if (cancel) return tap(*cancel, "(stay on this stage)");
    // With many stages open the cancelling row lies below the window's foot: drag the list up to it (the
    // back key does not close the gate).
    if (!rows.empty()) {
        const platform::Vec2 from = rows.back()->at;
        return {Move::Swipe, from, {from.x, from.y + 400}, "drag the gate's stages"};
    }
    return {Move::Back, {}, {}, "back (the gate)"};
}

Move Strategy::leave(const ScreenScan &scan) {
    tapsLeft_ = 0;
    for (const auto &t : scan.buttons)
        if (kGoBack.count(t.name)) return tap(t);
    return {Move::Back, {}, {}, "back"};
}

Move Strategy::anyForward(const ScreenScan &scan) {
    std::vector<const ScreenScan::Target *> forward, other;
    for (const auto &t : scan.buttons) {
        if (kNever.count(t.name) || kLast.count(t.name) || kGoBack.count(t.name)) continue;
        (kForward.count(t.name) ? forward : other).push_back(&t);
    }
    const auto &choices = forward.empty() ? other : forward;
    if (tapsLeft_ > 0 && !choices.empty() && sameShape_ < 8) {
        --tapsLeft_;
        return tap(*choices[static_cast<std::size_t>(roll(static_cast<int>(choices.size())))]);
    }
    return leave(scan);
}
