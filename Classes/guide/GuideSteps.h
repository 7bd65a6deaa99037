// The tutorial's step table: for each screen and guide group, what the screen's tutorial layer does when a
// step is announced (point at a button, give every button back, show a map tip, ...).
#pragma once

#include <vector>

namespace guide_steps {

enum class Op {
    Finger,          // point at button `arg`, every other registered button off
    FingerIfThere,   // the same, only when `arg` is registered
    Remove,          // take the finger away
    RemoveAndFree,   // take the finger away and give every button back
    RationsFinger,   // hand over the lesson's rations (once per save), then point at `arg`
    WarehouseFinger, // point into the warehouse's background (the goods list)
    SaleFinger,      // point at the good that can be sold
    BattleFinger,    // point at battle control `arg`, every other control off
    BattleRemove,    // take the finger away
    BattleRemoveOff, // ... and every battle control off
    BattleRemoveOn,  // ... and every battle control back on
    Tip,             // show map tip `arg`
    TipRemove,       // take the tip away
    TipRemoveFree,   // ... and give the map, the pack and the home button back
    PointPlayer,     // the walking lesson: finger on the party, map taps on
    PointPlayerOff,  // the walking lesson's step is done: map taps off, finger away
    HomeHint,        // the go-home hint
};

struct Action {
    int step;
    Op op;
    int arg;
};

struct Row {
    int screen;
    std::vector<int> groups;
    std::vector<Action> actions;
};

const std::vector<Row> &table();

// Between lessons: the lessons that begin only once the player has built something, in the order a new player
// meets them, and that building. While one is next the finger leads to its building (or to the mint when the
// gold for it is short), so a player who only follows the finger is never left with nothing to press.
struct BuildLead {
    int group;
    int bid;
};
const std::vector<BuildLead> &buildLeads();

// The lesson steps that ask for a recruit (group, steps done): while it cannot be paid the finger leads to
// what is missing instead of a press that would be refused.
struct RecruitWait {
    int group;
    int done;
    int rid;
};
const std::vector<RecruitWait> &recruitWaits();
// The action of (screen, group, step); null when the table lists none.
const Action *find(int screen, int group, int step);

} // namespace guide_steps
