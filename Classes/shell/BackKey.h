// The back key (Escape on the desktop) closes what is on top first: the popup or screen in front presses its
// own back or close button, as a finger would, and only where nothing is open does the key arm the exit.
#pragma once

#include <functional>

namespace platform {
class Node;
}
namespace platform::ui {
class Widget;
}

namespace back_key {

// Makes `area` the back or close button of its screen or popup; it is forgotten when it goes.
void setButton(platform::ui::Widget *area);
// What the back key does while `owner` is the front-most one on view that answers it: `answer` returns true
// when it spent the key (closed its popup, or refused the key, as a lesson on screen may), false to let it
// reach what lies behind. Forgotten when the owner goes.
void setAnswer(platform::Node *owner, std::function<bool()> answer);

// Presses the back button of the front-most screen or popup on view, through the touch routing (a lesson's
// veil or a popup's first moment may keep the press from landing, as they would a finger's). True when the key
// is spent: pressed, or refused by a screen or popup that has no way back; false when nothing is open on top.
bool closeTop();

} // namespace back_key
