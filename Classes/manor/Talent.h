// The talent page: the talents the player holds, each with what it does; a tap on a row shows the whole text.
// It is reached from the expedition preparation and goes back there.
#pragma once

#include "Classes/manor/ManorPanel.h"
#include "Classes/shell/RowCache.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class ListView;
}

class Talent : public ManorPanel {
  public:
    // Names longer than this many bytes take the wide row.
    static constexpr std::size_t WIDE_NAME_BYTES = 12;
    // What the page says while the player holds no talent.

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
    void setListLong();
    void listResize() override { setListLong(); }
    void showInfo(const std::string &text, platform::Node *anchor);
    void backReal();

    // Showing the page again (before or after its removal) refreshes the list.
    void updateProperty() override;

    // "panel" (normal row), "widthpanel" (wide row), "panel_0" (the list's first row).
    platform::ui::Widget *rowTemplate(bool wide) const { return templates.find(wide ? "widthpanel" : "panel"); }

  private:
    bool init();

    screenkit::RowTemplates templates;
    platform::ui::ListView *list = nullptr;
    platform::Node *root = nullptr;
    platform::Variant lastShown;
};
