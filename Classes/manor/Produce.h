// The production screen: the products the player may make, each with its materials coloured by whether the
// stock covers one unit. A tap on a product's name makes one; holding it for a second opens ProduceBatch,
// which makes 10 to 10000 at once, as far as the materials allow.
#pragma once

#include "Classes/manor/ManorPanel.h"
#include "Classes/manor/PurchaseBatchPop.h"
#include "Classes/shell/RowCache.h"
#include "platform/value/Variant.h"

#include <memory>
#include <vector>

namespace platform::ui {
class ListView;
class Text;
} // namespace platform::ui

class Produce : public ManorPanel {
  public:
    static constexpr float HOLD = 1.0f;
    static constexpr int BATCH_Z = 55;
    // Once this building stands, the hint about batches is no longer needed.
    static constexpr int HINT_BUILDING = 110401;

    class Item : public platform::ui::Layout, public LayerBase {
      public:
        static constexpr float LABEL_GAP = 20.0f;
        static constexpr float SECOND_LINE = 30.0f;
        static std::shared_ptr<Item> create(Produce *delegate);
        void setData(const platform::Variant &row);
        void build();
        void showInfo();
        void updateMaterial(const platform::VariantMap &change);
        int getID() const { return iid; }
        void removeSelf() override { screenkit::removeLater(this); }
        void updateProperty() override {}

      private:
        Produce *delegate = nullptr;
        platform::VariantMap row;
        int iid = 0;
        platform::ui::Widget *pattern = nullptr;
        std::vector<platform::ui::Text *> materials;
        bool updating = false;
        bool listening = false;
    };

    static std::shared_ptr<Produce> create();
    void openProduce();
    void updateList();
    platform::NodePtr getPattern(bool wide) const;
    void showInfo(const std::string &text, platform::Node *anchor);
    void addBatchPop(const platform::VariantMap &row);
    void listResize() override;
    void backExe();
    bool isOpen() const { return open; }

    // Manor::showLayer(5) opens the screen.
    void updateProperty() override { openProduce(); }

  private:
    void init();

    platform::Node *page = nullptr;
    platform::ui::ListView *list = nullptr;
    platform::Node *divider = nullptr;
    platform::Node *hint = nullptr;
    screenkit::RowTemplates templates;
    screenkit::RowCache<Item> rows;
    platform::VariantList lastList;
    bool listed = false;
    bool open = false;
};

// The production batch: each count makes as many units as the materials allow.
class ProduceBatch : public PurchaseBatchPop {
  public:
    static std::shared_ptr<ProduceBatch> create(const platform::VariantMap &row) { return make<ProduceBatch>(row); }

  protected:
    bool initPopup(const platform::VariantMap &row) override;
    void confirm(int n) override;
    friend class PurchaseBatchPop;
};
