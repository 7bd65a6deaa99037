// Building a list screen over the map.
#include "Classes/shell/ListScreen.h"

#include "Classes/shell/BlackMask.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "platform/ui/ListView.h"

namespace screenkit {

// Builds the masked layout on the screen, wires its close button, then finds the list and keeps
// its two row templates for later lookup by name.
bool ListScreen::open(platform::Node *screen, const std::string &file, const std::string &closeButton,
                      const std::string &row, const std::string &head) {
    root_ = addScreenLayout(screen, BlackMask::create(), file);
    if (!root_) return false;
    closeOnBack(screen, root_, closeButton);
    list_ = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(root_, "list");
    // root_ is already set here, so a root() that is not null does not prove that open succeeded.
    if (!list_) return false;
    rowName = row;
    headName = head;
    templates.keep(list_, {row.c_str(), head.c_str()});
    return true;
}

} // namespace screenkit
