// The shared pieces of the expedition's list screens.
#include "Classes/crusade/CrusadeScreenParts.h"

#include "Classes/manor/ScreenKit.h"
#include "Classes/manor/Summary.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/QuilUtils.h"

namespace crusade_parts {

// Builds list rows from kept models, wires widgets by name and lends the shared tips and board to
// a screen. The free functions keep no state between calls; BorrowedOverlays does. Its take
// records where each overlay hung before moving it, and giveBack relies on that record, so take
// has to come first.
platform::Node *loadScreenLayout(platform::Node *host, const std::string &file) {
    return screenkit::addWindowLayout(host, file);
}

platform::ui::Widget *findRowModel(const std::vector<platform::ui::WidgetPtr> &models, const std::string &name) {
    for (const platform::ui::WidgetPtr &model : models)
        if (model->getName() == name) return model.get();
    return nullptr;
}

platform::Node *cloneIntoRow(platform::Node *row, const platform::ui::Widget &model) {
    platform::NodePtr clone = model.clone();
    // With the corner as anchor the copy covers the row exactly; a centred anchor at 0, 0 would
    // leave three quarters of it outside.
    clone->setAnchorPoint({0, 0});
    clone->setPosition(0, 0);
    row->setContentSize(clone->getContentSize());
    row->addChild(clone);
    return clone.get();
}

void showLevelStars(platform::Node *row, int level) {
    for (int i = 1; i <= 5; ++i) {
        // For level 3, stars 1 and 2 are shown, 4 and 5 hidden, and star 3 is left alone. Level 0
        // hides all five and level 6 shows all five.
        if (i == level) continue;
        if (platform::Node *star = QuilUtils::seekChildByName(row, "star" + std::to_string(i)))
            star->setVisible(i < level);
    }
}

void toggleSummary(platform::Node *host, const std::string &name, const std::string &text, platform::Node *anchor,
                   int z) {
    // The child's name on the host is the only record of an open bubble, so two bubbles on one
    // host need different names.
    if (platform::Node *open = host->getChildByName(name)) {
        if (auto *bubble = dynamic_cast<Summary *>(open))
            bubble->remove();
        else
            open->removeFromParent();
        return;
    }
    if (auto bubble = Summary::create(text, anchor, 1.0f)) host->addChild(bubble, z, name);
}

bool onRelease(platform::Node *root, const std::string &name, std::function<void(platform::ui::Widget *)> action) {
    auto *widget = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(root, name);
    if (!widget) return false;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener(
        [action = std::move(action)](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
            if (phase == platform::ui::TouchPhase::Ended) action(sender);
        });
    return true;
}

bool onBack(platform::Node *root, const std::string &name, std::function<void(platform::ui::Widget *)> action) {
    // When the widget is missing, the back key keeps the button it had.
    if (!onRelease(root, name, std::move(action))) return false;
    back_key::setButton(QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(root, name));
    return true;
}

void BorrowedOverlays::remember(Place &place, platform::Node *overlay) {
    // Clearing the place first means an overlay without a parent leaves an empty weak pointer, and
    // restore then does nothing.
    place = Place{};
    if (platform::Node *parent = overlay->getParent()) {
        place.parent = parent->weak_from_this();
        place.z = overlay->getLocalZOrder();
        place.name = overlay->getName();
    }
}

void BorrowedOverlays::take(platform::Node *host, bool withBoard) {
    Notice *notice = Notice::getInstance();
    hasBoard = withBoard;
    if (withBoard) {
        // The place has to be read before the overlay moves; afterwards its parent would be the
        // host itself.
        remember(board, notice->peekBoard().get());
        host->addChild(notice->getBoard(false), Notice::BOARD_Z_ORDER);
    }
    remember(tips, notice->peekTips().get());
    host->addChild(notice->getTips(), Notice::TIPS_Z_ORDER, "tips");
}

void BorrowedOverlays::restore(const Place &place, const platform::NodePtr &overlay, platform::Node *host) {
    // A parent other than the host means another screen holds the overlay now, so it is left
    // there.
    if (overlay->getParent() != host) return;
    platform::NodePtr parent = place.parent.lock();
    // The screen below is held weakly and may be gone or off stage; the overlay then stays on the
    // host.
    if (!parent || !parent->isRunning()) return;
    overlay->removeFromParent(false);
    parent->addChild(overlay, place.z, place.name);
}

void BorrowedOverlays::giveBack(platform::Node *host) {
    if (!Notice::exists()) return;
    Notice *notice = Notice::getInstance();
    restore(tips, notice->peekTips(), host);
    // The flag reflects the latest take, so a board place left from an earlier one is not used.
    if (hasBoard) restore(board, notice->peekBoard(), host);
}

} // namespace crusade_parts
