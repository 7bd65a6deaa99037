// The pack screen of the expedition map: what the party carries, one row per item with its count and level
// stars, how much of the pack's room is taken, and the item's description on a tap of its info button.
#pragma once

#include "Classes/shell/ListScreen.h"
#include "platform/scene/Layer.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>
#include <vector>

class Package : public platform::Layer {
  public:
    class ListItem : public platform::ui::Layout {
      public:
        static std::shared_ptr<ListItem> create(const platform::VariantMap &row, Package *owner);
        const platform::VariantMap &getRow() const { return row; }

      private:
        bool init(const platform::VariantMap &row, Package *owner);
        platform::VariantMap row;
        Package *owner = nullptr;
    };

    static std::shared_ptr<Package> create();
    void showInfo(const std::string &text, platform::Node *anchor);
    // The template a row is cloned from; null when the layout lacks it.
    platform::ui::Widget *rowTemplate() const { return frame.rowTemplate(); }

  private:
    bool init();
    screenkit::ListScreen frame;
};
