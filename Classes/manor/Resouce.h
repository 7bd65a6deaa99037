// The warehouse: a panel that drops down over the manor's main panel under its warehouse button and lists
// every good in stock in two columns. A tap on a good shows its description, a hold of 0.3 s opens the sell
// popup (SellBatchPop) or, for a good without a price, the notice that it cannot be sold (SellDeny). A touch
// anywhere outside the goods closes the panel.
#pragma once

#include <optional>

#include "Classes/manor/PurchaseBatchPop.h"
#include "Classes/shell/LayerBase.h"
#include "Classes/shell/LayerNoTouchTrans.h"
#include "Classes/shell/RowCache.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <map>
#include <memory>

namespace platform {
class TouchListener;
}
namespace platform::ui {
class ActionTimeline;
class LoadingBar;
class ScrollView;
} // namespace platform::ui

namespace tutorial {
class Anchors;
}

class Resouce : public platform::ui::Layout, public LayerBase {
  public:
    static constexpr float HOLD = 0.3f;
    static constexpr int POPUP_Z = 70;
    static constexpr int SUMMARY_Z = 100;
    static constexpr float SUMMARY_SCALE = 1.333f;
    static constexpr float ROW_GAP = 6;
    // What the empty warehouse says.
    // The tutorial group that teaches selling, and the one after which holding a good sells it.
    // The tutorial's number for the first good of the list.
    static constexpr int FIRST_GOOD_GUIDE = 10;

    class ResouceItem : public platform::ui::Layout {
      public:
        static std::shared_ptr<ResouceItem> create(Resouce *warehouse);
        void setData(const platform::Variant &row);
        void longTouchCheck();
        void touchReal();
        int getResourceId() const { return iid; }
        const platform::VariantMap &getRow() const { return row; }
        platform::ui::Widget *getPattern() const { return pattern; }
        void setOpacity(std::uint8_t opacity) override;

      private:
        Resouce *warehouse = nullptr;
        platform::VariantMap row;
        int iid = -1;
        platform::ui::Widget *pattern = nullptr;
        platform::ui::LoadingBar *bar = nullptr;
    };

    static std::shared_ptr<Resouce> create();
    ~Resouce() override;

    // Opens the panel, its arrow under the warehouse button at `buttonX` (on screen) when given.
    void open(std::optional<float> buttonX);
    void shut();
    void updateitems();
    void removeUnusedItems(const platform::VariantList &list);
    bool isCanBeRemove(int iid, const platform::VariantList &list) const;
    void showInfo(const std::string &text, platform::Node *anchor, float scale);
    void showSell(const platform::VariantMap &row);
    void showSellDeny(const platform::VariantMap &row);
    void addGuideText();
    void textCloseCallback();
    bool isOpen() const { return opened; }

    // The manor shows the warehouse, then asks it to open toward its button.
    void updateProperty() override;
    // The warehouse is closed by the manor (shutLayer), never removed.
    void removeSelf() override {}
    // The manor closes the warehouse by hiding it: the panel answers with its closing animation and hides
    // itself 0.2 s later.
    void setVisible(bool visible) override;
    void update(float dt) override;
    void onEnter() override;

  private:
    void init();
    platform::Node *popupHost();

    platform::NodePtr layout;
    std::shared_ptr<platform::ui::ActionTimeline> timeline;
    platform::ui::ScrollView *scroll = nullptr;
    platform::Node *back = nullptr;
    platform::Node *arrow = nullptr;
    screenkit::RowTemplates templates;
    platform::NodePtr patternText;
    platform::NodePtr guideText;
    platform::NodePtr emptyNote;
    screenkit::RowCache<ResouceItem> rows;
    platform::VariantList lastList;
    bool listed = false;
    bool updating = false;
    bool opened = false;
    bool closing = false;
    bool stockChanged = false;
    int guideIid = -1;
    tutorial::Anchors *guide = nullptr;
    std::shared_ptr<platform::TouchListener> touchListener;
};

// The notice that a good has no price and cannot be sold.
class SellDeny : public platform::ui::Layout, public LayerNoTouchTrans {
  public:
    static std::shared_ptr<SellDeny> create(const platform::VariantMap &row);

  private:
    bool init(const platform::VariantMap &row);
};

// The warehouse's batch sale: each count sells as many units as are in stock.
class SellBatchPop : public PurchaseBatchPop {
  public:
    static std::shared_ptr<SellBatchPop> create(const platform::VariantMap &row) { return make<SellBatchPop>(row); }

  protected:
    bool initPopup(const platform::VariantMap &row) override;
    void confirm(int n) override;
    friend class PurchaseBatchPop;
};
