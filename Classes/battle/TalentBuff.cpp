// Reads one talent buff for the battle.
#include "Classes/battle/TalentBuff.h"

#include "Classes/data/Talent.h"

#include <string>

namespace battle_buff {

namespace {
// Looks a buff up by its id as text, afresh on each call; a missing map or key gives a null
// Variant, which value() reads as 0 and has() as false.
platform::Variant entry(int buffId) {
    const platform::Variant buffs = data::Talent::getInstance()->getUserBuff();
    if (!buffs.isMap()) return {};
    const auto &map = buffs.asMap();
    auto it = map.find(std::to_string(buffId));
    return it == map.end() ? platform::Variant() : it->second;
}
} // namespace

float value(int buffId) {
    const platform::Variant e = entry(buffId);
    return e.isNull() ? 0.0f : e.get("value").asFloat();
}

bool has(int buffId) { return !entry(buffId).isNull(); }

} // namespace battle_buff
