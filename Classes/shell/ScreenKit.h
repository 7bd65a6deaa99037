// The pieces every screen shares, in the manor and on the expedition: loading a layout sized to the window,
// finding and filling its widgets, a hero's figures as a player reads them, a row's level stars, the message
// board and the tips on a page, the buttons (a released touch, a back button, telling a tap from the start of
// a scroll), and the dimmed frame of a popup. A list's row templates are in RowCache.h, the description
// bubble in Summary.h, the overlays a screen borrows in BorrowedOverlays.h, the list screens over the map in
// ListScreen.h.
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"
#include "platform/value/Variant.h"

#include <functional>
#include <string>

namespace screenkit {

// ---- layouts ----

// The layout's root sized to the window and laid out; null (one log line from the reader) when it is missing.
platform::NodePtr loadWindowLayout(const std::string &file);
// Adds the layout of `file`, sized to the window, to `host` and then lays it out; returns its root, or null
// (and adds nothing) when it is missing.
platform::Node *addWindowLayout(platform::Node *host, const std::string &file);
// A screen over another: `screen` takes the window's size, then `mask` (which keeps touches off the screen
// below), then the layout of `file` as addWindowLayout adds it; returns the layout's root, null when missing.
platform::Node *addScreenLayout(platform::Node *screen, platform::NodePtr mask, const std::string &file);
// A popup over what lies below: `popup` takes the window's size, a dimming mask, then the layout of `file`
// (sized to the window and laid out before it is added); returns the layout's root, null when it is missing.
platform::Node *addPopupLayout(platform::Node *popup, const std::string &file);
// A window-sized mask that swallows every touch and dims the screen under a popup.
platform::NodePtr dimMask();

// ---- widgets and texts ----

// A row's value by key, null when it has none: the short name the expedition screens read rows by.
inline const platform::Variant &get(const platform::VariantMap &row, const std::string &key) {
    return platform::lookup(row, key);
}
// A row's number or text by key (0 or empty when it has none).
inline int intOf(const platform::VariantMap &row, const char *key) { return platform::lookup(row, key).asInt(); }
inline std::string textOf(const platform::VariantMap &row, const char *key) {
    return platform::lookup(row, key).asString();
}

// The widget of that name anywhere under `root` (null if none, or when `root` is null).
platform::ui::Widget *widget(platform::Node *root, const std::string &name);
// Takes the named widget out of `root` (held by the returned pointer), or null when there is none.
platform::ui::WidgetPtr takeOut(platform::Node *root, const std::string &name);
// Sets what a text widget (label, bitmap-font label, button title) shows; anything else is left alone.
void setText(platform::Node *node, const std::string &text);
// Sets the text of the label of that name under `root`; nothing when there is none.
void setText(platform::Node *root, const std::string &name, const std::string &text);
// Keeps a label's text on one line across `plate` (a name pill) less `padding` each side, in smaller type
// when a long name needs it; the label stays centred where it was.
void fitOnPlate(platform::Node *label, const platform::Node *plate, float padding = 16);
// A row `width` wide that says in one line, from the text table, why a list is empty; its text is named
// "emptyNote". Anchored at its middle.
platform::ui::WidgetPtr emptyNote(float width, int textId);
// A figure of a hero (life, power, speed) as a player reads it: the save holds them as real numbers, which
// print as "110.0"; this gives "110", "1.1", "-30".
std::string figure(const platform::VariantMap &row, const char *key);
std::string figure(const platform::Variant &hero, const char *key);
// Stars "star1" up to level - 1 shown, level + 1 up to 5 hidden; the level's own star keeps its layout state.
void showLevelStars(platform::Node *row, int level);
// Moves the shared message board (sub mode) and the tips layer onto `host`, unless the board is there already.
void attachOverlays(platform::Node *host);

// ---- buttons ----

// Runs `fn` when a touch on the area is released inside it; the area takes touches from now on.
void onRelease(platform::ui::Widget *area, std::function<void()> fn);
// The same for an answer that may be given once: the area takes no touch after its first release.
void onReleaseOnce(platform::ui::Widget *area, std::function<void()> fn);
// Runs `action` when a finger lifts on the widget (found by name under `root`); false when there is none.
bool onRelease(platform::Node *root, const std::string &name, std::function<void(platform::ui::Widget *)> action);
// The same for the screen's back or close button, which the back key then presses too.
bool onBack(platform::Node *root, const std::string &name, std::function<void(platform::ui::Widget *)> action);
// The close button `name` under `root` of a screen over the map: it plays the click and takes `screen` away
// (once); the back key presses it too. False when there is no such button.
bool closeOnBack(platform::Node *screen, platform::Node *root, const std::string &name);
// The back button of a page: the area moves 20 points left while pressed and back on release or cancel.
// `onRelease` runs on release, `onCancel` (when set) on a cancelled touch.
void wireBackArea(platform::ui::Widget *area, std::function<void()> onRelease, std::function<void()> onCancel = {});
// True when the finger of the widget's last touch stayed within `distance` points of where it went down.
bool stayedNear(const platform::ui::Widget *widget, float distance);

} // namespace screenkit
