// The part every hero skill shares: its owner and its value from the hero's effect.
#include "Classes/battle/Skill.h"

bool Skill::init(CombatBase *o) {
    owner = o;
    return owner != nullptr;
}

bool Skill::init(CombatBase *o, const platform::Variant &effect) {
    if (!init(o)) return false;
    value = effect.get("value").asFloat();
    return true;
}
