// The red tip of a refused training, as the manor's and the tavern's training popups both show it.
#pragma once

#include "platform/value/Variant.h"

#include <string>

// One "缺少" line per missing item with the item's tip after it. A missing lower hero to promote from gets a line
// of its own, untipped, when `nameHero`; otherwise it is left to the caller's general tip.
std::string trainingShortfallText(const platform::VariantList &shortfall, bool nameHero);
