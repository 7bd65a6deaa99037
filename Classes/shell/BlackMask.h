// A window-sized black panel that swallows every touch, so what lies under a popup cannot be pressed. A popup's
// mask also holds every new touch back for its first half second on screen: a tap meant for what was there
// before the popup came (a player tapping away at 采集) must not answer it unseen.
#pragma once

#include "platform/ui/Layout.h"

#include <cstdint>
#include <memory>

class BlackMask : public platform::ui::Layout {
  public:
    static constexpr float QUIET_SECONDS = 0.5f;

    // How dark a popup's mask makes the screen under it: dimmed, still seen.
    static constexpr std::uint8_t DIM_OPACITY = 150;

    // The mask of a screen laid over the map or a page (solid: what is under it is not seen).
    static std::shared_ptr<BlackMask> create();
    // The mask of a popup whose panel is all it draws: the page under it stays in view, dimmed.
    static std::shared_ptr<BlackMask> createDimmed();
    // The mask of a popup whose own layout dims the screen: it only keeps touches off what lies below.
    static std::shared_ptr<BlackMask> createClear();
    // The backdrop of a full screen (no quiet time: a screen is not sprung on a finger).
    static std::shared_ptr<BlackMask> createBackdrop();
    ~BlackMask() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

  private:
    static std::shared_ptr<BlackMask> make(bool quiet, std::uint8_t opacity);
    // The mask and every parent visible: the popup is what the player sees.
    bool isShown() const;
    void hold();
    void release();

    bool quiet = true;
    bool wasShown = false;
    bool holding = false;
    float shownFor = 0;
};
