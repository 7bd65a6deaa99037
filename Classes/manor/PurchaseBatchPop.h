// The batch popup opened by a long press: four buttons for 10, 100, 1000 and 10000 units and a close button.
// This base buys in the manor's shop; the production screen (ProduceBatch) and the warehouse (SellBatchPop)
// replace what a count button does. Each count does as many units as the purse, the materials or the stock
// allow, in one change of the save.
#pragma once

#include "Classes/shell/LayerNoTouchTrans.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>

namespace platform::ui {
class Text;
}

class PurchaseBatchPop : public platform::ui::Layout, public LayerNoTouchTrans {
  public:
    static constexpr int COUNTS[4] = {10, 100, 1000, 10000};

    static std::shared_ptr<PurchaseBatchPop> create(const platform::VariantMap &row);

  protected:
    template <typename T> static std::shared_ptr<T> make(const platform::VariantMap &row) {
        auto popup = std::make_shared<T>();
        if (!popup->initPopup(row)) return nullptr;
        return popup;
    }
    // Builds the page; subclasses then change the title and the price line.
    virtual bool initPopup(const platform::VariantMap &row);
    // A count button was released (the button is already disabled and the click played).
    virtual void confirm(int n);
    void close();
    platform::ui::Text *label(const std::string &name) const;
    // The title: the text `textId` of the text table, with the goods' name in it.
    void showTitle(int textId);
    int iid() const;
    std::string name() const;

    platform::VariantMap row;
    platform::Node *panel = nullptr;
};
