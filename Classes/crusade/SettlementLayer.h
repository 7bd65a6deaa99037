// The spoils screen: what a fight or a shelter left behind beside what the pack holds. A tap moves one unit
// across (into the pack when it fits, or back out of it); "take all" packs as much as fits; closing forgets
// what is left, except items that take no room, which must be taken first. Every move changes the spoils and
// the pack together, so a game killed with the screen open brings back exactly what was still on the ground.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/shell/LayerBase.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <functional>
#include <memory>

namespace platform::ui {
class ListView;
}

class SettlementLayer : public platform::ui::Layout, public custom::Event, public LayerBase {
  public:
    static constexpr int PACK_LIST = 1;
    static constexpr int DROP_LIST = 2;

    class ListItem : public platform::ui::Layout {
      public:
        static std::shared_ptr<ListItem> create(SettlementLayer *owner, const platform::VariantMap &row, int list);
        int getiid() const;
        int getAmount() const;
        void setAmount(int n);
        void increase(int n) { setAmount(getAmount() + n); }
        void decrease(int n) { setAmount(getAmount() - n); }
        void choiceIt();
        int getList() const { return list; }
        const platform::VariantMap &getRow() const { return row; }

      private:
        platform::VariantMap row;
        int list = DROP_LIST;
        SettlementLayer *owner = nullptr;
    };

    static std::shared_ptr<SettlementLayer> create(const platform::VariantList &drops);
    ~SettlementLayer() override;

    // What closing does (the battle continues its flow; the map returns to walking). Without one the screen
    // removes itself.
    void setCloseAction(std::function<void()> action) { closeAction = std::move(action); }

    void upDateItems();
    void updatePackCapacity();
    void transfer(ListItem *item, int n);
    void getAll();
    void shutDown();

    // LayerBase
    void removeSelf() override { removeFromParent(); }
    void updateProperty() override { upDateItems(); }

  private:
    void init(const platform::VariantList &drops);
    // The row of an item in one of the two lists (null when there is none).
    ListItem *rowOf(int list, int iid) const;
    void addRow(int list, const platform::VariantMap &row, int amount);

    platform::VariantList package;
    platform::VariantList drop;
    platform::ui::WidgetPtr itemTemplate;
    platform::ui::ListView *dropList = nullptr;
    platform::ui::ListView *packageList = nullptr;
    platform::Node *root = nullptr;
    std::function<void()> closeAction;
};
