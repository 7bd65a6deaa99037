// What the manor's list screens (build, production, shop) share: a full page over a black mask that brings
// the message board and the tips along when it comes into view and fits its list above the board, a back
// button that leans 20 px left while pressed, a removal that waits 0.2 s so the slide can finish, and the
// description bubble that a second tap of an info button closes again.
#pragma once

#include "Classes/shell/LayerBase.h"
#include "platform/ui/Layout.h"

#include <functional>
#include <string>

namespace platform::ui {
class ListView;
}

class ManorPanel : public platform::ui::Layout, public LayerBase {
  public:
    static constexpr int REMOVE_TAG = 199;
    static constexpr float REMOVE_DELAY = 0.2f;
    static constexpr int SUMMARY_Z = 100;
    // The tip for a change the save refused (nothing was changed).

    // Leaves the stage 0.2 s from now (cancelled if the panel comes back first).
    void removeSelf() override;
    void onEnter() override;
    void onExit() override;

    // Puts the shared board (folded as the player left it) and the tips on this page.
    void showBoard();
    // Fits the page's list into the room above the message board.
    virtual void listResize() {}
    // Opens the description bubble `name` for `text` under `anchor`, or closes it when it is open.
    void toggleSummary(const std::string &name, int z, const std::string &text, platform::Node *anchor,
                       float scale = 1);

  protected:
    // Loads `file`, sizes it to the view and adds it (the black mask goes first); null when it cannot be read.
    platform::Node *loadPage(const std::string &file);
    // The back button: pressed it leans left, released (or lost) it comes back; `back` runs on release, and
    // on a lost touch too when `onCancel`.
    void wireBack(platform::ui::Widget *area, std::function<void()> back, bool onCancel);
    // Listens to the board's folding for the life of the page.
    void listenToBoard();
    // The bottom edge of the room above the board, in this page's space.
    float boardTop() const;
    // Fits `list` into the room above the board; returns where its bottom edge now lies in the space of
    // `foot`'s parent (the divider or mask that follows that edge), 0 when there is no foot.
    float fitListAboveBoard(platform::ui::ListView &list, const platform::Node *foot) const;
};

// The info button of a list row: the highlight lights while pressed and fades when the finger lifts; a lift
// (or a lost touch within 20 px) calls `show`.
void wireInfoButton(platform::ui::Widget *area, platform::Node *highlight, std::function<void()> show);
