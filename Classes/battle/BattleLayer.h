// The battle's entry point. This stand-in settles an encounter at once with a seeded roll, so the expedition
// can be played from end to end until the battle screen itself takes its place.
#pragma once

#include "platform/value/Variant.h"

class BattleLayer {
  public:
    // Starts the battle against the monster row `params` (with `field` 1 and `block` for a field's round).
    static void gotoBattleScene(const platform::VariantMap &params, bool flag);
};
