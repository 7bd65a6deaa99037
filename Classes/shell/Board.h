// The message board: a foldable panel at the bottom of the screen whose list shows every noteworthy line of
// the game, newest on top, at most one new line every half second.
#pragma once

#include <cstddef>

#include "Classes/core/Event.h"
#include "Classes/shell/MsgQueue.h"
#include "platform/ui/Widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class ListView;
} // namespace platform::ui

class Board : public platform::ui::Widget, public custom::Event {
  public:
    static const custom::EventName<bool> BOARD_FOLD; // "onBoardFold": the new `folded` flag
    static constexpr int interval = 500;             // ms between two lines
    // The rows the list keeps: older lines scroll out for good (the history keeps them in the save).
    static constexpr std::size_t shownLines = 60;
    static constexpr float maxTextWidth = 900;
    static constexpr float moveDuration = 0.3f;
    static constexpr float rotateDuration = 0.1f;
    static constexpr float height = 414;

    static std::shared_ptr<Board> create();
    void show(const std::string &text);
    // Fills the list at once with lines kept from earlier sessions, newest first (at most shownLines rows).
    void restore(const std::vector<std::string> &newestFirst);
    void mainMode();
    void subMode();
    void fold();
    void unFold();
    float getHeight() const { return folded ? 0 : height; }
    // How far up from the window's bottom the board and, on a sub screen, its fold button reach: nothing a
    // player needs may be placed below this.
    float getCoverHeight() const;
    platform::ui::Button *getFoldBtn() const { return foldBtn; }
    bool isFolded() const { return folded; }
    int waiting() const { return queue.size(); }

  private:
    void init();
    void showExe();
    // A copy of the row template showing `line`, sized to its text.
    platform::ui::WidgetPtr makeRow(const std::string &line) const;
    void onFoldTouch(platform::ui::TouchPhase phase);
    // Moves the panel to height y, then turns the fold button to its angle.
    void slide(float y, float buttonAngle);

    platform::ui::ListView *list = nullptr;
    platform::ui::WidgetPtr itemModel;
    platform::ui::Button *foldBtn = nullptr;
    MsgQueue queue;
    std::int64_t lastShown = 0;
    bool folded = false;
    bool savedFolded = false;
    bool inMainMode = false;
};
