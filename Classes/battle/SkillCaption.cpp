// The hero buttons' texts, from the hero row and the text table.
#include "Classes/battle/SkillCaption.h"

#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"

namespace skill_caption {

// An effect counts as a skill only if it has a name; a filled effect row with an empty name is
// shown as a plain attack.
bool hasSkill(const platform::Variant &hero) {
    const platform::Variant &effect = hero.get("effect");
    return effect.isMap() && !effect.asMap().empty() && !effect.get("name").asString().empty();
}

std::string shortName(const platform::Variant &hero) {
    if (hasSkill(hero)) return hero.get("effect").get("name").asString();
    return data::Lang::getInstance()->getWord(data::text::PLAIN_ATTACK);
}

std::string fullText(const platform::Variant &hero) {
    std::string sentence = hero.get("skill").asString();
    // Without a skill the plain-attack text replaces even a filled `skill` field; the effect's
    // `summary` is used only when a skill exists and that field is empty.
    if (!hasSkill(hero))
        sentence = data::Lang::getInstance()->getWord(data::text::PLAIN_ATTACK_SUMMARY);
    else if (sentence.empty())
        sentence = hero.get("effect").get("summary").asString();
    return hero.get("name").asString() + "\n" + sentence;
}

} // namespace skill_caption
