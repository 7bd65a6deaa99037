// The settings page of the manor: the music and effects volumes (applied while the sliders move, stored when
// one is let go), the language (stored and shown at once), the game's version, and the reset of the save
// behind a confirmation popup.
#pragma once

#include "Classes/shell/LayerBase.h"
#include "platform/ui/Layout.h"

#include <memory>

namespace platform::ui {
class Slider;
}

class Settings : public platform::ui::Layout, public LayerBase {
  public:
    static constexpr const char *VERSION = MANOR_VERSION;

    // The confirmation popup of the reset.
    class RecoverAsk : public platform::ui::Layout {
      public:
        static std::shared_ptr<RecoverAsk> create();

      private:
        void init();
        bool confirmed = false;
    };

    static std::shared_ptr<Settings> create();
    // Removes the page after 0.2 s.
    void removeSelf() override;
    void updateProperty() override {}
    void onEnter() override;
    void onExit() override;

  private:
    struct VolumeRow {
        platform::ui::Slider *slider = nullptr;
        platform::Node *label = nullptr;   // "musicTxt": rides with the thumb
        platform::Node *percent = nullptr; // "musicPercent"
        platform::Node *icon = nullptr;    // "musicImage"
        bool music = true;
    };

    void init();
    void wireBack(platform::Node *panel);
    void wireLanguages(platform::Node *panel);
    void setUpSlider(VolumeRow &row, int stored);
    void showVolume(const VolumeRow &row, int percent);
    void backReal();

    VolumeRow musicRow, effectRow;
    platform::Node *musicTxt = nullptr;
    platform::Node *effectTxt = nullptr;
    bool switching = false;
};
