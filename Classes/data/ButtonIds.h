// The ids of the manor main panel's buttons: the ids that task_button rows unlock, that a press reports to the
// tasks (Task::buttonCheck) and that the tutorial points at. Named once here for the panel, the data modules
// that light a button's new-marker, and the tests.
#pragma once

namespace data::button {

constexpr int MINT = 110100;
constexpr int BUILD = 110200;
constexpr int WAREHOUSE = 110300;
constexpr int STORE = 110400;
constexpr int PRODUCE = 110500;
constexpr int HERO = 110600;
constexpr int SETTINGS = 110800;
// The two side panels' openers (a swipe or a tap on their text).
constexpr int COLLECTION = 110900;
constexpr int VENTURE = 111000;

} // namespace data::button
