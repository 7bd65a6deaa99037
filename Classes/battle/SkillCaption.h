// What a hero's battle button says: the skill's short name in the circle, the hero's name under it, and the
// whole skill for the long press. A hero without a skill still attacks from its button, so it says so.
#pragma once

#include "platform/value/Variant.h"

#include <string>

namespace skill_caption {

// `hero` is a full hero row with its `effect` row (empty when the hero has no skill).
bool hasSkill(const platform::Variant &hero);
// "重击"
std::string shortName(const platform::Variant &hero);
// "星际新兵\n普通攻击，没有额外效果", "突击兵\n重击：使敌人眩晕0.3秒"
std::string fullText(const platform::Variant &hero);

} // namespace skill_caption
