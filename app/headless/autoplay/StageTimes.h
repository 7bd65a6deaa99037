// When each stage opened and when it was cleared, in simulated minutes from the start of the run, as the
// save shows them at each look: a stage is open once the save has its row, cleared once its guard's lair has
// become the exit on its map or a later stage is open.
#pragma once

#include <string>
#include <vector>

class SaveCheck;

class StageTimes {
  public:
    struct Stage {
        long long sid = 0;
        std::string name;
        double opened = -1, cleared = -1; // minutes; -1 until seen
    };
    // Notes, at `minute`, what opened or was cleared since the last look.
    // `lordBeaten`: the last stage's lord has fallen, which clears that stage (it has no exit to open).
    void look(SaveCheck &save, double minute, bool lordBeaten = false);
    const std::vector<Stage> &stages() const { return stages_; }
    // [{"sid": .., "name": "..", "openedMinute": .. or null, "clearedMinute": .. or null}, ...]
    std::string json() const;

  private:
    std::vector<Stage> stages_;
};
