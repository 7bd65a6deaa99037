// The talent page: the talents the player holds, each with what it does; a tap on a row shows the whole text.
// It is reached from the expedition preparation and goes back there.
#pragma once

#include "Classes/shell/LayerBase.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class ListView;
}

class Talent : public platform::ui::Layout, public LayerBase {
  public:
    // Names longer than this many bytes take the wide row.
    static constexpr std::size_t WIDE_NAME_BYTES = 12;

    class Item : public platform::ui::Layout {
      public:
        static std::shared_ptr<Item> create(const platform::VariantMap &row, Talent *owner);

      private:
        bool init(const platform::VariantMap &row);
        platform::VariantMap row;
        Talent *owner = nullptr;
    };

    static std::shared_ptr<Talent> create();

    void updateItems();
    void showBoard();
    void setListLong();
    void showInfo(const std::string &text, platform::Node *anchor);
    void backReal();

    // LayerBase: leaving removes the page 0.2 s later; showing it again refreshes the list.
    void removeSelf() override;
    void updateProperty() override;
    void onEnter() override;

    // "panel" (normal row), "widthpanel" (wide row), "panel_0" (the list's first row).
    platform::ui::Widget *rowTemplate(bool wide) const { return templates[wide ? 1 : 0].get(); }

  private:
    bool init();

    std::vector<platform::ui::WidgetPtr> templates;
    platform::ui::ListView *list = nullptr;
    platform::Node *root = nullptr;
    platform::Variant lastShown;
};
