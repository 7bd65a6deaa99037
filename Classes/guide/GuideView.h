// Where a pointer may point: whether a widget is on the window, and a list scrolled to show a row.
#pragma once

#include "platform/scene/Node.h"

namespace guide_view {

// The node and every parent shown (it may still lie off the window).
bool shown(const platform::Node *node);
// The top of the tree the node is in: its scene while it is on one.
platform::Node *rootOf(const platform::Node *node);
// The widget and every parent shown, and its centre on the window.
bool onScreen(const platform::Node *node);
// A widget in a scrolling list that lies outside the list's view: the list moves it into the middle of the view
// (as far as the list goes), so a finger never points below the fold.
void bringIntoView(platform::Node *widget);
// Something in front of `target` (not `target`'s own parents or children, nor anything under `besides`) would take
// a touch at `at` (world coordinates): a popup over it, a panel slid over it. The player cannot press it now.
bool coveredAt(const platform::Node *target, platform::Vec2 at, const platform::Node *besides);

} // namespace guide_view
