// Row templates and the rows cloned from them.
#include "Classes/shell/RowCache.h"

#include "Classes/shell/QuilUtils.h"
#include "platform/tasks/MainQueue.h"

namespace screenkit {

// Holds shared references to widgets picked out of a layout by name, and fills rows with copies of
// them. The lookups see just what keep has stored, so keep has to run first. The free functions
// fit a copy into its row and size the row to match.
void RowTemplates::keep(platform::Node *list, std::initializer_list<const char *> names) {
    for (const char *name : names)
        if (auto *model = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(list, name))
            kept.push_back(std::static_pointer_cast<platform::ui::Widget>(model->self()));
}

platform::ui::Widget *RowTemplates::find(const std::string &name) const {
    for (const platform::ui::WidgetPtr &model : kept)
        if (model->getName() == name) return model.get();
    return nullptr;
}

platform::NodePtr RowTemplates::clone(const std::string &name) const {
    const platform::ui::Widget *model = find(name);
    return model ? model->clone() : nullptr;
}

platform::Node *cloneIntoRow(platform::Node *row, const platform::ui::Widget *model) {
    if (!model) return nullptr;
    platform::NodePtr clone = model->clone();
    clone->setAnchorPoint({0, 0});
    clone->setPosition(0, 0);
    row->setContentSize(clone->getContentSize());
    // The row now owns the copy; the pointer returned is borrowed and lasts no longer than the row
    // keeps it.
    row->addChild(clone);
    return clone.get();
}

platform::ui::Widget *centreInRow(platform::Node *row, const platform::NodePtr &body) {
    auto *widget = dynamic_cast<platform::ui::Widget *>(body.get());
    if (!widget) return nullptr;
    const platform::Size size = widget->getContentSize();
    widget->setAnchorPoint({0.5f, 0.5f});
    // With the anchor in the middle, a 200 by 80 body goes to (100, 40) and fills the row exactly.
    widget->setPosition(size.width / 2, size.height / 2);
    row->setContentSize(size);
    row->addChild(body);
    return widget;
}

void removeLater(platform::Node *node) {
    if (!node) return;
    // Taken before the removal, since the parent may hold the last reference. The empty task
    // posted below exists for its capture, which keeps the node alive until the queue has run it
    // and let it go.
    platform::NodePtr keep = node->self();
    node->removeFromParent();
    platform::MainQueue::post([keep] {});
}

} // namespace screenkit
