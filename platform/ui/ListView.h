// A scroll view whose children are a list of items stacked from the top (or from the left), laid out again
// at once on every change. Rows are usually clones of a template found in the same layout.
#pragma once

#include "platform/ui/ScrollView.h"

namespace platform::ui {

class ListView : public ScrollView {
  public:
    ListView();
    static std::shared_ptr<ListView> create() { return std::make_shared<ListView>(); }

    void pushBackCustomItem(const WidgetPtr &item);
    // At `index` (0 = first); an index past the end appends.
    void insertCustomItem(const WidgetPtr &item, std::ptrdiff_t index);
    // Nothing happens for an index out of range.
    void removeItem(std::ptrdiff_t index);
    void removeLastItem();
    void removeAllItems();
    // removeAllChildren on a list view empties its items too.
    void removeAllChildren(bool cleanup = true) { removeAllItems(), (void)cleanup; }

    const std::vector<WidgetPtr> &getItems() const { return items_; }
    // Null when out of range.
    Widget *getItem(std::ptrdiff_t index) const;
    // -1 when the node is not an item of this list.
    std::ptrdiff_t getIndex(const Node *item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }

    // Scrolls so that the item's top (or left) edge is at the view's top (or left).
    void scrollToItem(std::ptrdiff_t index, float seconds = 0, bool eased = false);
    // Re-stacks the items (called by every change; call it after resizing an item).
    void refreshView();
    void doLayout() override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return ListView::create(); }
    void copySpecialProperties(const Widget &from) override;
    void copyClonedChildren(const Widget &from) override;
    void onInnerCleared() override { items_.clear(); }

  private:
    void prune();
    std::vector<WidgetPtr> items_;
    float margin_ = 0;
};

} // namespace platform::ui
