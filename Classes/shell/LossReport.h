// The board's report when an expedition's party falls, starved on the map or defeated in a battle: who died
// and what the pack lost.
#pragma once

#include "platform/value/Variant.h"

namespace loss_report {

// Posts the report of the expedition module's wipe-out event ("cause", "spared", "roles", "items").
void post(const platform::VariantMap &ace);

} // namespace loss_report
