// A running scene over a fresh save with the shipped data and an expedition under way, for the tests of the
// pack, gate, cemetery and wild tavern screens: what the party carries, where it stands, what the screens show.
#pragma once

#include "tests/Classes/shell/ShellFixture.h"

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class OnExpedition : public ShellScene {
  public:
    // Departs onto `sid` with these (item, units) in the pack; the manor gets the units first.
    explicit OnExpedition(int sid, std::initializer_list<std::pair<int, int>> pack = {});
    // Puts the party on the first cell of the stage that holds field `fid` (quietly, as a restart would).
    bool standOn(int fid);
    // Adds a screen to the scene as the map's popup manager does, and lets it settle.
    void show(const platform::NodePtr &screen, int z = 50);
};

// The rows of the list named "list" under `root`, head row first.
std::vector<platform::ui::Widget *> rowsOf(platform::Node *root);
// The text of the first node of that name under `root` ("" when none).
std::string textIn(platform::Node *root, const std::string &name);
// The first node under `root` (itself included, depth first) that `match` accepts, looking only into what is
// visible; null when there is none or no root.
platform::Node *firstShown(platform::Node *root, const std::function<bool(platform::Node *)> &match);
// A finger's tap on the first visible node of that name under `root`; false when there is none.
bool tapIn(platform::Node *root, const std::string &name);
// The tips shown now, oldest first.
std::vector<std::string> tipsShown();
// The newest board lines, newest first.
std::vector<std::string> boardLines(int n = 5);

} // namespace testing_support
