// Helpers for playing an expedition headless: a save of a player who has unlocked the expedition (finished
// tutorial, the panel and the departure button unlocked, recruits and food at home), finding a list row by
// the name it shows, and tapping the map beside the party.
#pragma once

#include "platform/scene/Geometry.h"
#include "platform/value/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Node;
}

namespace testing_support {

class GameSession;

// Gives the player on the running save what a player has once the expedition is open: the tutorial done,
// the tasks that unlock the panel and its departure button, `recruits` basic heroes and `food` rations at home.
void openExpedition(int recruits, int food, int rid = 110001);
// From a fresh save: a booted game whose player has the expedition open, loads `food` rations and `heroes`
// heroes of kind `rid` on the preparation panel and departs; true once the first stage's map is on screen and its
// first-arrival summary is over.
bool departFromManor(GameSession &game, int food, int heroes, int rid = 110001);
// The visible row (a node whose child "name" shows `name`) under the node named `list`; null if none.
platform::Node *rowNamed(const std::string &list, const std::string &name);
// Taps the centre of the named child of a row.
bool tapInRow(platform::Node *row, const std::string &child);
// From the manor's main panel, a swipe to the right brings the preparation panel.
void swipeToVenture();
// The party marker's centre on the screen.
platform::Vec2 partyOnScreen();
// A tap on the screen `cells` cells away from the party in the direction of `degrees` (0 east, 90 north).
void tapBesideParty(float degrees, float cells = 1.0f);
// The taps (as angles: 0 east, 90 north, 180 west, -90 south) that walk the party from its cell to the first
// cell that `goal` accepts, over empty cells only (the goal itself may hold a field); empty when there is none.
std::vector<float> pathTo(const std::function<bool(const platform::VariantMap &cell)> &goal);
// Taps each step of the path beside the party and waits for its walk.
void walk(const std::vector<float> &path);
// Steps frames until the expedition map is on screen and no fade runs (false after `capSeconds`).
bool waitForMap(float capSeconds = 10);
// Steps frames until the manor is on screen and no fade runs.
bool waitForManor(float capSeconds = 10);
// Runs build/bin/headless with `args`, reads what it prints until `marker` shows up, then kills it with
// SIGKILL (as the system kills an app) and waits for it. True when it printed the marker and died of the kill;
// `out` holds what it printed.
bool runHeadlessAndKill(const std::vector<std::string> &args, const std::string &marker, std::string &out);
// Paints the screen into docs/screenshots/NAME.png when MANOR_SCREENSHOTS is set (how the docs' pictures are
// made); otherwise nothing.
void screenshot(const std::string &name);

} // namespace testing_support
