// The ranking's loading spinner: a dark veil over the list area with the two rings of "loading" at its
// centre, the outer one turning while the list is on its way.
#pragma once

#include "platform/ui/Layout.h"

#include <memory>

namespace platform {
class LayerColor;
}

class RankTranslate : public platform::ui::Layout {
  public:
    static std::shared_ptr<RankTranslate> create(platform::Size size);
    void onEnter() override;

  private:
    void init(platform::Size size);
    std::shared_ptr<platform::LayerColor> veil;
    platform::NodePtr outer;
};
