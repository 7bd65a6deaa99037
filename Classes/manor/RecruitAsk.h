// The training popup: one kind of hero with its figures and effect; confirming trains it (recruiting the basic
// hero, or promoting one held hero into a stronger kind) and reports what was missing when it cannot.
#pragma once

#include "Classes/shell/LayerBase.h"
#include "Classes/shell/LayerNoTouchTrans.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>

class RecruitAsk : public platform::ui::Layout, public LayerNoTouchTrans, public LayerBase {
  public:
    static constexpr int SURE_GUIDE = 13;
    static constexpr int QUIT_GUIDE = 14;

    // `heroRow`: the full hero row of the hero to train. Null when the layout cannot be read.
    static std::shared_ptr<RecruitAsk> create(const platform::VariantMap &heroRow);
    // The popup that holds this one and closes with it (the promotion list).
    void setOwner(platform::Node *popup) { owner = popup; }

    void removeSelf() override {}
    void updateProperty() override {}

  private:
    bool init(const platform::VariantMap &heroRow);
    void sureAct();
    void quitAct();
    void close();

    platform::VariantMap hero;
    platform::Node *owner = nullptr;
    bool answered = false;
};
