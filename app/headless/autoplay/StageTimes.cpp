// The stages' times, read from the save.
#include "StageTimes.h"

#include <cstdio>
#include <cstdlib>

#include "JsonText.h"
#include "SaveCheck.h"

void StageTimes::look(SaveCheck &save, double minute, bool lordBeaten) {
    const auto rows = save.table(
        "SELECT s.sid, s.name, EXISTS (SELECT 1 FROM user_stage u WHERE u.sid = s.sid), "
        "EXISTS (SELECT 1 FROM user_stage_map m JOIN field f ON f.fid = m.fid WHERE m.sid = s.sid AND f.type = 110302) "
        "OR EXISTS (SELECT 1 FROM user_stage u WHERE u.sid > s.sid) FROM stage s ORDER BY s.sid",
        4);
    if (rows.empty()) return; // the save could not be read this time: nothing learnt
    // Rows and stages_ are matched by index, both in sid order. A different row count, as on the
    // first look, rebuilds the list and drops the minutes noted so far.
    if (stages_.size() != rows.size()) {
        stages_.clear();
        for (const auto &r : rows)
            stages_.push_back({std::atoll(r[0].c_str()), r[1]});
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Stage &s = stages_[i];
        // Each minute is written once, so it is that of the first look to see the change, not of
        // the change itself.
        if (s.opened < 0 && rows[i][2] == "1") s.opened = minute;
        const bool last = i + 1 == rows.size();
        // No later stage can show the last one cleared, so the lord's fall counts instead, but
        // only once that stage has been seen open.
        if (s.cleared < 0 && (rows[i][3] == "1" || (last && lordBeaten && s.opened >= 0))) {
            s.cleared = minute;
            // Keeps a cleared stage from being left without an opening minute.
            if (s.opened < 0) s.opened = minute;
        }
    }
}

std::string StageTimes::json() const {
    auto minute = [](double m) {
        char buf[32];
        // Unseen times become a bare null; others round to whole minutes, so 12.6 gives 13.
        if (m < 0) return std::string("null");
        std::snprintf(buf, sizeof buf, "%.0f", m);
        return std::string(buf);
    };
    std::string out = "[";
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        const Stage &s = stages_[i];
        out += (i ? ",\n    " : "\n    ") + std::string("{\"sid\": ") + std::to_string(s.sid) + ", \"name\": \"" +
               jsonText(s.name) + "\", \"openedMinute\": " + minute(s.opened) +
               ", \"clearedMinute\": " + minute(s.cleared) + "}";
    }
    return out + (stages_.empty() ? "]" : "\n  ]");
}
