// The battle's ways out, in one place: the expedition map, the manor after a defeat, and the screens of the
// expedition that follow a victory (the spoils, the field-cleared popup, the offer of the field's next fight).
#pragma once

#include "platform/scene/Node.h"
#include "platform/value/Variant.h"

#include <functional>

namespace battle_exit {

// The map of the current stage; `fade` as the map's own scene change gives it.
void toMap(bool fade);
// Back to the manor once the party has fallen; a second call while that change is pending does nothing.
void toManor();
// The spoils screen with the drop list; `onExit` runs when the player leaves it.
platform::NodePtr makeSettlement(const platform::Variant &drops, std::function<void()> onExit);
// The field is taken; `onSure` runs on its confirmation.
platform::NodePtr makeBuildClear(std::function<void()> onSure);
// The field still holds monsters: fight the next one, or leave to the map.
platform::NodePtr makeEnterChoice();

} // namespace battle_exit
