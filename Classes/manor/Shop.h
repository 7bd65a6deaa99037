// The shop screen: what one shop sells, bought with gold. The same screen serves the manor's own shop
// (shop id 100101, manor layer 4) and a wild store on the expedition map, which opens it with the shop id of
// the field it stands on: `Shop::create(fid)`. A tap on a row's name buys one unit; in the manor's shop a
// hold of 0.3 s opens the batch purchase (PurchaseBatchPop).
#pragma once

#include "Classes/manor/ManorPanel.h"
#include "Classes/shell/RowCache.h"
#include "platform/value/Variant.h"

#include <memory>

namespace platform::ui {
class ListView;
class LoadingBar;
} // namespace platform::ui

class Shop : public ManorPanel {
  public:
    static constexpr int MANOR_SHOP = 100101;
    static constexpr float HOLD = 0.3f;
    static constexpr int BATCH_Z = 55;
    static constexpr int TEXTPOP_Z = 52;

    class Item : public platform::ui::Layout {
      public:
        static std::shared_ptr<Item> create(Shop *delegate);
        void setData(const platform::Variant &row);
        void buyAction();
        void showinfo();
        int getId() const { return iid; }
        bool present = false;

      private:
        Shop *delegate = nullptr;
        platform::VariantMap row;
        int iid = 0;
        platform::ui::Widget *pattern = nullptr;
        platform::ui::LoadingBar *bar = nullptr;
    };

    // The manor's shop screen (its list is filled by the first updateList()).
    static std::shared_ptr<Shop> create();
    // A screen listing shop `fid` at once: the store of a field on the expedition map. It does not follow
    // item changes, and its back button removes it.
    static std::shared_ptr<Shop> create(int fid);

    void updateList(int fid);
    void updateList() { updateList(shopId == 0 ? MANOR_SHOP : shopId); }
    void freshList();
    void openShop() { open = true; }
    bool isManor() const { return shopId == MANOR_SHOP || shopId == 0; }
    int getShopId() const { return shopId == 0 ? MANOR_SHOP : shopId; }
    platform::NodePtr getPattern(bool huge) const;
    void showtext(const std::string &text, platform::Node *anchor);
    void addPurchaseBatchPop(const platform::VariantMap &row);
    void listResize() override;
    void backReal();

    // Manor::showLayer(4) opens the shop.
    void updateProperty() override { openShop(); }

  private:
    void init();
    void list(int fid, bool keepListing);

    platform::Node *page = nullptr;
    platform::Node *panel = nullptr;
    platform::ui::ListView *listView = nullptr;
    platform::Node *bottomMask = nullptr;
    screenkit::RowTemplates templates;
    screenkit::RowCache<Item> rows;
    platform::VariantList lastListing;
    bool listed = false;
    int shopId = 0;
    bool open = false;
    bool busy = false;
};
