// The demo scene: a layout file, a counting button and a growing list.
#include "tests/platform/testing/DemoScene.h"

#include <string>

#include "platform/scene/Director.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"

namespace platform::testing {

namespace {

// Loads a layout, looks up its widgets by name and wires them together. The list's first row
// serves as a template that addRow clones and labels, once for each starting row and again for
// each tap. If a widget is missing, the wiring that needs it is skipped and the scene is still
// returned; only a failed layout load gives null.
std::string rowLabel(int n) { return "第 " + std::to_string(n) + " 行"; }

void addRow(ui::ListView *list, const ui::WidgetPtr &row, int n) {
    auto copy = std::dynamic_pointer_cast<ui::Widget>(row->clone());
    if (!copy) return;
    if (auto *label = ui::seekByName<ui::Text>(copy.get(), "rowText")) label->setString(rowLabel(n));
    list->pushBackCustomItem(copy);
}

} // namespace

ScenePtr DemoScene::create() {
    NodePtr root = ui::LayoutReader::createNode("demo/demo.csb");
    if (!root) return nullptr;
    auto scene = Scene::create();
    scene->addChild(root);

    auto *list = ui::seekByName<ui::ListView>(root.get(), "demoList");
    auto *button = ui::seekByName<ui::Button>(root.get(), "demoBtn");
    auto *count = ui::seekByName<ui::Text>(root.get(), "tapCount");
    if (list && list->getItem(0)) {
        // The first row is the template; the list is filled with copies of it.
        ui::WidgetPtr row = list->getItems().front();
        // The shared pointer in row keeps the template alive once the list has let go of it.
        list->removeAllItems();
        for (int i = 1; i <= kStartRows; ++i)
            addRow(list, row, i);
        if (button && count) {
            auto taps = std::make_shared<int>(0);
            // The listener outlives this function, so the counter is shared and captured by value.
            // list and count are plain pointers into the scene's tree.
            button->addTouchEventListener([list, row, count, taps](ui::Widget *, ui::TouchPhase phase) {
                if (phase != ui::TouchPhase::Ended) return;
                ++*taps;
                count->setString("点击次数：" + std::to_string(*taps));
                // Numbering goes on after the starting rows: the first tap adds row 3 + 1 = 4.
                addRow(list, row, kStartRows + *taps);
                list->jumpToBottom();
            });
        }
    }
    return scene;
}

} // namespace platform::testing
