// The manor's expedition panel, one width left of the main panel: supplies into the pack and heroes into the
// carriage (plus and minus step once on a tap and repeat, faster and faster, while held), the departure, and
// the buttons to the achievement, talent and ranking screens.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/shell/LayerBase.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>
#include <vector>

namespace tutorial {
class Anchors;
}

namespace platform::ui {
class ScrollView;
}

class VentureLayer : public platform::ui::Layout, public custom::Event, public LayerBase {
  public:
    static constexpr int DEPART_BUTTON = 130100;
    static constexpr int MAX_PARTY = 6;
    static constexpr int HOLD_TAG = 11;

    class CrusadeListItem : public platform::ui::Layout, public LayerBase {
      public:
        enum Kind { NONE = 0, HERO = 1, SUPPLY = 2 };
        static std::shared_ptr<CrusadeListItem> create(VentureLayer *owner, const platform::VariantMap &row);
        ~CrusadeListItem() override;

        void increase();
        void decrease();
        void increaseFast();
        void decreaseFast();
        void onNumberChange();

        int getKind() const { return kind; }
        int getId() const { return id; }
        platform::ui::Widget *getPlusArea() const { return plusArea; }
        platform::ui::Widget *getMinusArea() const { return minusArea; }
        int getRepeats() const { return repeats; }

        // LayerBase
        void removeSelf() override { removeFromParent(); }
        void updateProperty() override { onNumberChange(); }

      private:
        void init();
        void wire(platform::ui::Widget *area, platform::Node *light, bool plus);
        // One step of `n` through the data module, without tips.
        int stepBy(bool plus, int n);
        void repeat(bool plus);

        platform::VariantMap row;
        int kind = NONE;
        int id = 0;
        bool heldPlus = false;
        // A tap's step waits for its light to fade; the next touch runs it at once rather than losing it.
        std::function<void()> pendingStep;
        bool heldMinus = false;
        int repeats = 0;
        VentureLayer *owner = nullptr;
        platform::ui::Widget *plusArea = nullptr;
        platform::ui::Widget *minusArea = nullptr;
    };

    static std::shared_ptr<VentureLayer> create();
    ~VentureLayer() override;

    void upDateItems();
    void updateBtns();
    void runButtonShowCheck();
    void runButtonShowAct();
    void onRoleChange();
    void onPackageChange();
    void goVenture();

    const platform::ui::WidgetPtr &getItemTemplate() const { return itemTemplate; }

    // LayerBase: the manor calls this when the panel comes into view.
    void removeSelf() override {}
    void updateProperty() override;

  private:
    void init();
    void wireButtons();
    void onTaskCompleted(const platform::VariantMap &payload);
    static void pulse(platform::Node *node);

    tutorial::Anchors *guide = nullptr;
    platform::Node *panel = nullptr;
    platform::ui::ScrollView *list = nullptr;
    platform::ui::WidgetPtr itemTemplate;
    platform::ui::WidgetPtr headTemplate;
    std::vector<platform::Node *> waitingToShow;
    bool updating = false;
};
