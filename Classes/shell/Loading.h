// The boot screen's picture: the loading bar, its looping animation, the one-time story of the very first
// start, and the message shown when the save or the game data cannot be read.
#pragma once

#include "Classes/shell/GateWayDelegate.h"
#include "platform/ui/Layout.h"

#include <memory>
#include <string>

namespace platform::ui {
class ActionTimeline;
class LoadingBar;
} // namespace platform::ui

class Loading : public platform::ui::Layout {
  public:
    // Seconds a full bar (0 to 100) takes in the final animation.
    static constexpr int LOADINGTIME = 10;

    static std::shared_ptr<Loading> create();
    void setDelegate(GateWayDelegate *d) { delegate = d; }
    void setprogressAdd(int n);
    int getProgress() const { return progress; }
    platform::ui::LoadingBar *getBar() const { return bar; }
    void runRest();
    void guideCheck();
    void loadingEnd();
    void storyOver();
    // Stops the bar and shows why the game cannot go on.
    void showError(const std::string &message);
    void onEnter() override;

  private:
    void init();

    int progress = 0;
    platform::ui::LoadingBar *bar = nullptr;
    std::shared_ptr<platform::ui::ActionTimeline> storyTimeline;
    GateWayDelegate *delegate = nullptr;
    bool entered = false;
    bool ended = false;
};
