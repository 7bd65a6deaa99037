// What the tutorial asks of the player, read from the visible screen as an eye reads it: the finger's label
// ("<name> <x>,<y>", with " hold" when it wants a long press) or a tip's blinking line that waits for a touch
// anywhere. The tutorial tests and the bot both follow the lessons through this, never through widget names.
#pragma once

#include <string>

#include "platform/scene/Geometry.h"

namespace platform {
class Node;
}

namespace tutorial_ask {

struct Ask {
    enum Kind { None, Tap, Hold, TouchAnywhere } kind = None;
    std::string target; // the name the finger's label gives ("" for a tip)
    std::string label;  // the label as shown, or the tip's text
    platform::Vec2 at;  // where to press, in design coordinates
    platform::Node *finger = nullptr; // the finger's picture (null for a tip)
};

// What the screen asks for right now; None while no finger or ready tip shows (or a scene change is fading).
Ask read();

// Does what `ask` says with one finger (a hold lasts half a second); false for None.
bool answer(const Ask &ask);

} // namespace tutorial_ask
