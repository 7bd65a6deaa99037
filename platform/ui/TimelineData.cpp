// Reads timelines from the "timeline" member of our layout JSON.
#include "platform/ui/TimelineData.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/ui/JsonRead.h"

namespace platform::ui {

namespace {

// Turns layout JSON into key lists per node, refusing the whole timeline at the first malformed
// part. TimelineData::parse takes the frame rate, duration, animations and tracks in turn, and
// hands each property of a track to readKeys. That checks the keys against a KeyShape and passes a
// reason back through its error string. parse adds the track's path to the reason and logs it
// once.
enum class KeyShape { Number, Pair, NumberOrPair, Bool };

// A property the track lacks is a success that leaves `out` empty. After a failure `out` may hold
// the keys read so far, so the caller must drop the track, as parse does by returning.
bool readKeys(const json::Value &track, const char *key, KeyShape shape, std::vector<TimelineKey> &out,
              std::string &error) {
    if (!json::has(track, key)) return true;
    const json::Value &list = track[key];
    if (!list.IsArray()) {
        error = std::string("\"") + key + "\" is not an array of [frame, value]";
        return false;
    }
    // Starting at -1 lets a first key sit on frame 0. Equal frames pass, so 0, 10, 10 is accepted
    // while 10, 5 is refused.
    int last = -1;
    for (const json::Value &k : list.GetArray()) {
        if (!k.IsArray() || k.Size() != 2 || !k[0].IsInt() || k[0].GetInt() < 0) {
            error = std::string("a \"") + key + "\" key is not [frame, value]";
            return false;
        }
        TimelineKey tk;
        tk.frame = k[0].GetInt();
        if (tk.frame < last) {
            error = std::string("\"") + key + "\" keys are not in frame order";
            return false;
        }
        last = tk.frame;
        const json::Value &v = k[1];
        bool ok = false;
        // Only true or false will do here; a 0 or 1 in the file is refused as the wrong type.
        if (shape == KeyShape::Bool) {
            ok = v.IsBool();
            if (ok) tk.x = v.GetBool() ? 1.f : 0.f;
        } else if (v.IsNumber() && shape != KeyShape::Pair) {
            ok = json::number(v, tk.x);
            // One number fills both axes, so a scale of 1.5 becomes (1.5, 1.5).
            tk.y = tk.x;
        } else if (v.IsArray() && v.Size() == 2 && shape != KeyShape::Number) {
            ok = json::number(v[0], tk.x) && json::number(v[1], tk.y);
        }
        if (!ok) {
            error = std::string("a \"") + key + "\" value has the wrong type";
            return false;
        }
        out.push_back(tk);
    }
    return true;
}

} // namespace

std::optional<TimelineData> TimelineData::parse(const std::string &text, const std::string &fileName) {
    rapidjson::Document doc;
    // The iterative parser does not recurse, so deeply nested input cannot use up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    auto fail = [&](const std::string &what) -> std::optional<TimelineData> {
        log(LogLevel::Error, "timeline %s: %s", fileName.c_str(), what.c_str());
        return std::nullopt;
    };
    if (doc.HasParseError()) return fail("not JSON (error at offset " + std::to_string(doc.GetErrorOffset()) + ")");
    if (!doc.IsObject()) return fail("the file is not a JSON object");
    TimelineData data;
    // HasMember needs an object, hence the check before it. Without a timeline the defaults stand:
    // 60 frames a second and a duration of 0.
    if (!doc.HasMember("timeline")) return data;
    const json::Value &tl = doc["timeline"];
    if (!tl.IsObject()) return fail("\"timeline\" is not an object");
    if (!json::getFloat(tl, "fps", data.fps) || data.fps <= 0 || data.fps > 1000)
        return fail("\"fps\" must be a number between 0 and 1000");
    int duration = -1;
    if (!json::getInt(tl, "duration", duration)) return fail("\"duration\" is not an integer");
    if (json::has(tl, "animations")) {
        const json::Value &anims = tl["animations"];
        if (!anims.IsObject()) return fail("\"animations\" is not an object");
        for (auto it = anims.MemberBegin(); it != anims.MemberEnd(); ++it) {
            const json::Value &r = it->value;
            // The size is tested before the elements are read. [40, 40] is a valid range, [40, 10]
            // is not.
            if (!r.IsArray() || r.Size() != 2 || !r[0].IsInt() || !r[1].IsInt() || r[0].GetInt() < 0 ||
                r[1].GetInt() < r[0].GetInt())
                return fail(std::string("animation \"") + it->name.GetString() + "\" is not [start, end]");
            // If a name appears twice, the later range replaces the earlier one.
            data.animations[it->name.GetString()] = {r[0].GetInt(), r[1].GetInt()};
        }
    }
    int lastKey = 0;
    if (json::has(tl, "tracks")) {
        const json::Value &tracks = tl["tracks"];
        if (!tracks.IsArray()) return fail("\"tracks\" is not an array");
        for (const json::Value &t : tracks.GetArray()) {
            if (!t.IsObject()) return fail("a track is not an object");
            TimelineTrack track;
            if (!json::getString(t, "node", track.path)) return fail("a track's \"node\" is not text");
            std::string error;
            if (!readKeys(t, "pos", KeyShape::Pair, track.pos, error) ||
                !readKeys(t, "scale", KeyShape::NumberOrPair, track.scale, error) ||
                !readKeys(t, "rotation", KeyShape::Number, track.rotation, error) ||
                !readKeys(t, "opacity", KeyShape::Number, track.opacity, error) ||
                !readKeys(t, "visible", KeyShape::Bool, track.visible, error))
                return fail("track \"" + track.path + "\": " + error);
            // readKeys has enforced frame order, so the back of each list is its highest frame.
            for (auto *keys : {&track.pos, &track.scale, &track.rotation, &track.opacity, &track.visible})
                if (!keys->empty()) lastKey = std::max(lastKey, keys->back().frame);
            data.tracks.push_back(std::move(track));
        }
    }
    // A negative duration means unset, and the last key of the tracks then decides: with final
    // keys at 30 and 45 it is 45.
    data.duration = duration >= 0 ? duration : lastKey;
    return data;
}

} // namespace platform::ui
