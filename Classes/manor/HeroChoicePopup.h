// The promotion list of one hero: the stronger kinds it can be trained into, each with the items it takes.
// Choosing one opens the training popup for it.
#pragma once

#include "Classes/shell/LayerNoTouchTrans.h"
#include "platform/ui/Layout.h"

#include <map>
#include <memory>
#include <vector>

class HeroChoicePopup : public platform::ui::Layout, public LayerNoTouchTrans {
  public:
    // `rid`: the hero to promote from. Null when the layout cannot be read.
    static std::shared_ptr<HeroChoicePopup> create(int rid);
    // The requirement text of a training: each item's name, "x" and amount, run together.
    static std::string conditionText(int rid);

  private:
    bool init(int rid);
    void trainToHeroAct();

    std::vector<platform::ui::WidgetPtr> templates; // "itemmodel", "quitmodel", "itemmodel_0"
    std::map<int, platform::ui::Widget *> targets;  // target hero id → its "targetHeroBtn"
    platform::ui::Widget *touched = nullptr;
};
