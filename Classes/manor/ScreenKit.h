// Small pieces the hero, talent, achievement and sudden-event screens and their popups share beside ManorPanel:
// loading a layout sized to the window, taking a widget out of it, filling a text, and telling a tap from the
// start of a scroll.
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

#include <string>

namespace screenkit {

// The layout's root sized to the window and laid out; null (one log line from the reader) when it is missing.
platform::NodePtr loadWindowLayout(const std::string &file);
// Takes the named widget out of `root` (held by the returned pointer), or null when there is none.
platform::ui::WidgetPtr takeOut(platform::Node *root, const std::string &name);
// Sets what a text widget (label, bitmap-font label, button title) shows; anything else is left alone.
void setText(platform::Node *node, const std::string &text);
// True when the finger of the widget's last touch stayed within `distance` points of where it went down.
bool stayedNear(const platform::ui::Widget *widget, float distance);

} // namespace screenkit
