// Where the finger leads when no lesson step points anywhere: between the lessons, toward the building the next
// lesson waits for, and while a lesson waits for a build or a recruit the player cannot pay yet, toward what
// makes the missing goods (the mint, the gathering, a worker set to work, a building that makes them). What is
// worked out here is only the next thing to do; the tutorial layer of each screen turns it into a button.
#pragma once

namespace guide_lead {

// What the player is led toward.
struct Target {
    enum Kind { None, Build, Recruit } kind = None;
    int id = 0;            // the building, or the hero to recruit
    bool inLesson = false; // a lesson under way asks for it (else the next lesson waits for it)
};

// The next thing to do toward a target.
struct Plan {
    enum Step {
        Wait,       // the workers are making what is missing: nothing to press, time passes
        Go,         // it can be paid: build it, or recruit
        Mint,       // gold is short
        Gather,     // the collection's gathering brings what is short
        BuildFirst, // a building that makes what is short: `id`
        AddWorker,  // a worker of kind `id` to set to work
        FreeWorker, // no worker is free: one of kind `id` to take off its work
    } step = Wait;
    int id = 0;
};

// The target now; None while the lessons lead by themselves (or the tutorial is over).
Target current();
// The next thing to do toward `target`.
Plan plan(const Target &target);
// The building stands (for the housing: it has reached that level).
bool built(int bid);

} // namespace guide_lead
