// Small pieces the settings, hero, talent, achievement and sudden-event screens share: loading a layout sized
// to the window, filling a text, bringing the message board and the tips onto a page, the back button that
// gives way under the finger, and telling a tap from the start of a scroll.
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"
#include "platform/value/Variant.h"

#include <functional>
#include <string>

namespace screenkit {

// The layout's root sized to the window and laid out; null (one log line from the reader) when it is missing.
platform::NodePtr loadWindowLayout(const std::string &file);
// Adds the layout of `file`, sized to the window, to `host` and then lays it out; returns its root, or null
// (and adds nothing) when it is missing.
platform::Node *addWindowLayout(platform::Node *host, const std::string &file);
// A row `width` wide that says in one line, from the text table, why a list is empty; its text is named
// "emptyNote". Anchored at its middle.
platform::ui::WidgetPtr emptyNote(float width, int textId);
// Takes the named widget out of `root` (held by the returned pointer), or null when there is none.
platform::ui::WidgetPtr takeOut(platform::Node *root, const std::string &name);
// Sets what a text widget (label, bitmap-font label, button title) shows; anything else is left alone.
void setText(platform::Node *node, const std::string &text);
// Keeps a label's text on one line across `plate` (a name pill) less `padding` each side, in smaller type
// when a long name needs it; the label stays centred where it was.
void fitOnPlate(platform::Node *label, const platform::Node *plate, float padding = 16);
// A figure of the row (a hero's life, power or speed) as a player reads it: the save holds them as real
// numbers, which print as "110.0"; this gives "110", "1.1", "-30".
std::string figure(const platform::VariantMap &row, const char *key);
// Moves the shared message board (sub mode) and the tips layer onto `host`, unless the board is there already.
void attachOverlays(platform::Node *host);
// True when the finger of the widget's last touch stayed within `distance` points of where it went down.
bool stayedNear(const platform::ui::Widget *widget, float distance);
// The back button of a page: the area moves 20 points left while pressed and back on release or cancel.
// `onRelease` runs on release, `onCancel` (when set) on a cancelled touch.
void wireBackArea(platform::ui::Widget *area, std::function<void()> onRelease, std::function<void()> onCancel = {});

} // namespace screenkit
