// Shared screen pieces of the manor pages.
#include "Classes/manor/ScreenKit.h"

#include "Classes/shell/QuilUtils.h"
#include "platform/scene/Director.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/TextBase.h"

#include <algorithm>
#include <cmath>

namespace screenkit {

platform::NodePtr loadWindowLayout(const std::string &file) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    platform::NodePtr loaded = platform::ui::LayoutReader::createNode(file, window);
    if (!loaded) return nullptr;
    loaded->setContentSize(window);
    // The size is set first, so that the children are placed against the window and not against
    // the size stored in the layout.
    if (auto *widget = dynamic_cast<platform::ui::Widget *>(loaded.get())) widget->doLayout();
    return loaded;
}

platform::ui::WidgetPtr takeOut(platform::Node *root, const std::string &name) {
    platform::Node *found = QuilUtils::seekChildByName(root, name);
    // The shared pointer is taken before the removal, so the widget outlives its parent's hold on
    // it. A node of that name that is not a widget gives null and stays in the tree.
    auto widget = found ? std::dynamic_pointer_cast<platform::ui::Widget>(found->self()) : nullptr;
    if (widget) widget->removeFromParent(false);
    return widget;
}

void setText(platform::Node *node, const std::string &text) {
    // A null node casts to null, so the result of a failed search can be passed straight in.
    if (auto *label = dynamic_cast<platform::ui::TextBase *>(node)) label->setString(text);
}

bool stayedNear(const platform::ui::Widget *widget, float distance) {
    // A list that took the drag over leaves the end where the touch began: the last move tells then.
    const platform::Vec2 a = widget->getTouchBeganPosition();
    auto away = [a](platform::Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); };
    // From (100, 100), an end at (103, 104) is 5 away and a last move at (100, 140) is 40 away:
    // the larger counts, so a distance of 20 gives false.
    return std::max(away(widget->getTouchEndPosition()), away(widget->getTouchMovePosition())) < distance;
}

} // namespace screenkit
