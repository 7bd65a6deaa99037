// Pieces the expedition's list screens share: loading a screen's layout to the window, keeping a list's row
// models and building a row from one, a row's level stars, the description bubble that one tap opens and the
// next closes, and borrowing the tips and the message board while a screen is up (handing them back to the
// screen below when it goes).
#pragma once

#include "Classes/shell/QuilUtils.h"
#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace crusade_parts {

// Loads `file` sized to the window into `host`, lays it out and returns its root (null when it cannot be read).
platform::Node *loadScreenLayout(platform::Node *host, const std::string &file);

// Keeps the children of `list` named in `names` (those it has, in that order) as models for the rows built later.
template <typename T>
void keepRowModels(platform::Node *list, std::initializer_list<const char *> names,
                   std::vector<std::shared_ptr<T>> &kept) {
    for (const char *name : names)
        if (auto *model = QuilUtils::seekChildByNameWithRetType<T>(list, name))
            kept.push_back(std::static_pointer_cast<T>(model->self()));
}

// The kept row model of that name; null when there is none.
platform::ui::Widget *findRowModel(const std::vector<platform::ui::WidgetPtr> &models, const std::string &name);

// Adds a copy of `model` to `row` at its origin, sizes the row to it and returns the copy.
platform::Node *cloneIntoRow(platform::Node *row, const platform::ui::Widget &model);

// Stars "star1" up to level - 1 shown, level + 1 up to 5 hidden; the level's own star keeps its layout state.
void showLevelStars(platform::Node *row, int level);

// Closes the bubble named `name` on `host` when one is open; otherwise opens one with `text` under `anchor`.
void toggleSummary(platform::Node *host, const std::string &name, const std::string &text, platform::Node *anchor,
                   int z);

// Runs `action` when a finger lifts on the widget (found by name under `root`); false when there is none.
bool onRelease(platform::Node *root, const std::string &name, std::function<void(platform::ui::Widget *)> action);
// The same for the screen's back or close button, which the back key then presses too.
bool onBack(platform::Node *root, const std::string &name, std::function<void(platform::ui::Widget *)> action);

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
