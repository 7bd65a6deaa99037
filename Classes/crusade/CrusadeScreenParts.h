// Pieces the expedition's list screens share: loading a screen's layout to the window, a row's level stars,
// the description bubble that one tap opens and the next closes, and borrowing the tips and the message board
// while a screen is up (handing them back to the screen below when it goes).
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

#include <functional>
#include <memory>
#include <string>

namespace crusade_parts {

// Loads `file` sized to the window into `host`, lays it out and returns its root (null when it cannot be read).
platform::Node *loadScreenLayout(platform::Node *host, const std::string &file);

// Stars "star1" up to level - 1 shown, level + 1 up to 5 hidden; the level's own star keeps its layout state.
void showLevelStars(platform::Node *row, int level);

// Closes the bubble named `name` on `host` when one is open; otherwise opens one with `text` under `anchor`.
void toggleSummary(platform::Node *host, const std::string &name, const std::string &text, platform::Node *anchor,
                   int z);

// Runs `action` when a finger lifts on the widget (found by name under `root`); false when there is none.
bool onRelease(platform::Node *root, const std::string &name, std::function<void(platform::ui::Widget *)> action);

// The shared tips layer and message board, taken onto a screen while it is up. The screen below had them
// first (the map keeps its tips); when the screen leaves they go back there, unless another screen has
// taken them meanwhile or the screen below is gone.
class BorrowedOverlays {
  public:
    void take(platform::Node *host, bool withBoard);
    void giveBack(platform::Node *host);

  private:
    struct Place {
        std::weak_ptr<platform::Node> parent;
        int z = 0;
        std::string name;
    };
    void remember(Place &place, platform::Node *overlay);
    void restore(const Place &place, const platform::NodePtr &overlay, platform::Node *host);
    Place tips, board;
    bool hasBoard = false;
};

} // namespace crusade_parts
