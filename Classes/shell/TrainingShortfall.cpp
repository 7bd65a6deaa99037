/*
 * Turns a refused training's shortfall list into one tip text, with a localized CRLF-ended line
 * per reported entry; an empty list gives an empty string.
 */
#include "Classes/shell/TrainingShortfall.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"

#include <cstdint>

std::string trainingShortfallText(const platform::VariantList &shortfall, bool nameHero) {
    std::string text;
    data::Lang *lang = data::Lang::getInstance();
    for (const platform::Variant &missing : shortfall) {
        // A null `iid` marks a hero, which therefore has no item tip to look up.
        const bool hero = missing.get("iid").isNull();
        if (hero && !nameHero) continue;
        text += custom::formatText(lang->getWord(data::text::LACKS_COUNT),
                                   {static_cast<std::int64_t>(missing.get("missing").asInt()),
                                    missing.get("name").asString()}) +
                "\r\n";
        if (!hero) text += lang->getTipsByIID(missing.get("iid").asInt()) + "\r\n";
    }
    return text;
}
