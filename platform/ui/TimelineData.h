// The key frames of a layout's timeline: per named node, keys for position, scale, rotation, opacity and
// visibility, plus named frame ranges. ActionTimeline plays them on a loaded node tree.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

struct TimelineKey {
    int frame = 0;
    float x = 0; // position x, scale x, rotation, opacity, or 1/0 for visibility
    float y = 0;
};

struct TimelineTrack {
    std::string path; // names separated by "/", searched depth-first from the timeline's node
    std::vector<TimelineKey> pos, scale, rotation, opacity, visible;
};

struct TimelineData {
    float fps = 60;
    int duration = 0;
    std::map<std::string, std::pair<int, int>> animations;
    std::vector<TimelineTrack> tracks;

    // Reads the "timeline" member of a layout file's JSON text. A file without one gives an empty timeline;
    // a malformed one gives nothing and one log line naming `fileName`.
    static std::optional<TimelineData> parse(const std::string &text, const std::string &fileName);
};

} // namespace platform::ui
