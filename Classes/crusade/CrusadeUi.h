// Small pieces the expedition screens share: loading a layout at the window's size, reacting to a released
// touch area, setting a label's text, writing a hero's figures, and a black mask that dims what lies under a popup.
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"
#include "platform/value/Variant.h"

#include <functional>
#include <string>

namespace crusade_ui {

// The value of a key of a row (null when the row has no such key).
platform::Variant get(const platform::VariantMap &row, const std::string &key);

// The layout of `file` sized to the window and laid out; null when it cannot be read.
platform::NodePtr loadLayout(const std::string &file);
// The widget of that name anywhere under `root` (null if none).
platform::ui::Widget *widget(platform::Node *root, const std::string &name);
// Runs `fn` when a touch on the area is released inside it; the area takes touches from now on.
void onRelease(platform::ui::Widget *area, std::function<void()> fn);
// Sets the text of the label of that name under `root`; nothing when there is none.
void setText(platform::Node *root, const std::string &name, const std::string &text);
// A battle figure of a hero row as the player reads it: 110, 1.5.
std::string figure(const platform::Variant &hero, const char *key);
// A window-sized mask that swallows every touch and dims the screen under a popup.
platform::NodePtr dimMask();

} // namespace crusade_ui
