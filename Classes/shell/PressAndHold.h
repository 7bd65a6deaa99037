// List rows that do one thing on a tap and another when held: a finger kept down for the hold time fires the
// hold (a batch popup, a notice) and its release then does nothing more; a finger that moves more than 20 px
// drops the hold and hands the touch to the list, which scrolls. A touch whose finger moved that far never
// counts as a tap, whether the list took it over or not, so scrolling a list never buys, makes or builds.
// The shop, the warehouse and the production screen share it.
#pragma once

#include <functional>

namespace platform::ui {
class Widget;
class LoadingBar;
} // namespace platform::ui

class PressAndHold {
  public:
    static constexpr float DRAG_CANCEL = 20;
    static constexpr int TAG = 10;

    struct Options {
        float hold = 0.3f;
        // Asked at touch down: whether this touch may become a hold (null: always).
        std::function<bool()> canHold;
        // A gauge that fills over the hold time (may be null); hidden again afterwards when `hideBar`.
        platform::ui::LoadingBar *bar = nullptr;
        bool hideBar = false;
        // Plays the click on release (effect 14).
        bool click = true;
    };
    struct Callbacks {
        std::function<void()> began;
        std::function<void()> held;
        // The finger went up (or the touch was lost) without having moved 20 px: `held` tells whether the hold
        // fired.
        std::function<void(bool held)> released;
        // The finger moved far enough to scroll the list.
        std::function<void()> dragged;
    };
    static void attach(platform::ui::Widget *area, Options options, Callbacks callbacks);
};
