// The expedition screens' shared helpers.
#include "Classes/crusade/CrusadeUi.h"

#include "Classes/manor/ScreenKit.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/QuilUtils.h"
#include "platform/ui/TextBase.h"

namespace crusade_ui {

// Gives the expedition's screens lookups that tolerate absence: a missing key yields a null value,
// and a missing root, widget or label is passed over. A typical popup loads its layout, keeps the
// root, finds areas with widget and hands them to onRelease.
platform::Variant get(const platform::VariantMap &row, const std::string &key) {
    auto it = row.find(key);
    return it == row.end() ? platform::Variant() : it->second;
}

platform::NodePtr loadLayout(const std::string &file) { return screenkit::loadWindowLayout(file); }

platform::ui::Widget *widget(platform::Node *root, const std::string &name) {
    return root ? QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(root, name) : nullptr;
}

// A null area is accepted so that the result of widget can be passed straight in. Other touch
// phases than Ended are ignored, so a press alone does not run the action.
void onRelease(platform::ui::Widget *area, std::function<void()> fn) {
    if (!area) return;
    area->setTouchEnabled(true);
    area->addTouchEventListener([fn = std::move(fn)](platform::ui::Widget *, platform::ui::TouchPhase phase) {
        if (phase == platform::ui::TouchPhase::Ended) fn();
    });
}

void setText(platform::Node *root, const std::string &name, const std::string &text) {
    // The label is looked up as a TextBase, so a node of this name that is no text is left
    // untouched.
    if (auto *label = root ? QuilUtils::seekChildByNameWithRetType<platform::ui::TextBase>(root, name) : nullptr)
        label->setString(text);
}

std::string figure(const platform::Variant &hero, const char *key) {
    return QuilUtils::autoKeepToString(hero.get(key).asFloat());
}

platform::NodePtr dimMask() {
    auto mask = BlackMask::create();
    // The popups' own layouts dim the screen; the mask is there to keep touches off what lies below.
    mask->setBackGroundColorOpacity(90);
    return mask;
}

} // namespace crusade_ui
