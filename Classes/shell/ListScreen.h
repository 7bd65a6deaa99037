// What the list screens over the expedition map share (the cemetery, a wild tavern, the pack): a black mask
// over the map, the layout at the window's size with its close button, and the list with its two row
// templates: the row every entry is cloned from and the head row above the entries.
#pragma once

#include "Classes/shell/RowCache.h"
#include "platform/scene/Node.h"

#include <string>

namespace platform::ui {
class ListView;
}

namespace screenkit {

class ListScreen {
  public:
    // Builds it on `screen`; false when the layout or its list is missing.
    bool open(platform::Node *screen, const std::string &file, const std::string &closeButton,
              const std::string &rowName, const std::string &headName);
    platform::Node *root() const { return root_; }
    platform::ui::ListView *list() const { return list_; }
    // The templates of an entry's row and of the head row; null when the layout lacks them.
    platform::ui::Widget *rowTemplate() const { return templates.find(rowName); }
    platform::ui::Widget *headTemplate() const { return templates.find(headName); }

  private:
    platform::Node *root_ = nullptr;
    platform::ui::ListView *list_ = nullptr;
    RowTemplates templates;
    std::string rowName, headName;
};

} // namespace screenkit
