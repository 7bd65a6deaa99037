// Borrowing the tips and the board for a screen and handing them back to the screen below.
#include "Classes/shell/BorrowedOverlays.h"

#include "Classes/shell/Notice.h"

namespace screenkit {

// Clearing the slot first means an overlay without a parent leaves an empty weak pointer, so a
// later restore finds nowhere to put it and leaves it alone.
void BorrowedOverlays::remember(Place &place, platform::Node *overlay) {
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
        // The old parent, z order and name have to be read before addChild makes host the parent.
        remember(board, notice->peekBoard().get());
        host->addChild(notice->getBoard(false), Notice::BOARD_Z_ORDER);
    }
    remember(tips, notice->peekTips().get());
    host->addChild(notice->getTips(), Notice::TIPS_Z_ORDER, "tips");
}

void BorrowedOverlays::restore(const Place &place, const platform::NodePtr &overlay, platform::Node *host) {
    // Another screen has taken the overlay since, so it stays there.
    if (overlay->getParent() != host) return;
    platform::NodePtr parent = place.parent.lock();
    if (!parent || !parent->isRunning()) return;
    overlay->removeFromParent(false);
    parent->addChild(overlay, place.z, place.name);
}

void BorrowedOverlays::giveBack(platform::Node *host) {
    if (!Notice::exists()) return;
    Notice *notice = Notice::getInstance();
    restore(tips, notice->peekTips(), host);
    // A take without the board never refreshes its slot, which could still hold the place from an
    // earlier take.
    if (hasBoard) restore(board, notice->peekBoard(), host);
}

} // namespace screenkit
