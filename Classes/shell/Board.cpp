// Lines wait in a queue taken newest first; each showing inserts a copy of the row template under the list's
// head and scrolls back to the top. The fold button slides the panel off the bottom edge and back.
#include "Classes/shell/Board.h"

#include "Classes/core/String.h"
#include "Classes/shell/QuilUtils.h"
#include "platform/base/Clock.h"
#include "platform/scene/Actions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"

#include <algorithm>

const custom::EventName<bool> Board::BOARD_FOLD{"onBoardFold"};

namespace {
constexpr int kMoveTag = 7101;
constexpr int kTurnTag = 7102;
// Room left between the fold button and a row above it.
constexpr float kButtonGap = 8;
} // namespace

std::shared_ptr<Board> Board::create() {
    auto board = std::make_shared<Board>();
    board->init();
    return board;
}

void Board::init() {
    platform::NodePtr layout = platform::ui::LayoutReader::createNode("board.csb");
    // create returns the board even when the layout is missing; the other methods test the list
    // and the button before using them.
    if (!layout) return;
    setContentSize(layout->getContentSize());
    // Placed by its bottom-left corner: (0, 0) is the unfolded place, (0, -height) the folded one.
    setAnchorPoint({0, 0});
    addChild(layout);
    list = QuilUtils::seekChildByNameWithRetType<platform::ui::ListView>(layout.get(), "list");
    if (list) {
        auto *model = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(list, "itemNode");
        if (model) {
            // The copy is taken before the list is emptied, and later rows are cloned from it.
            itemModel = std::dynamic_pointer_cast<platform::ui::Widget>(model->clone());
            list->removeAllItems();
        }
    }
    foldBtn = QuilUtils::seekChildByNameWithRetType<platform::ui::Button>(layout.get(), "foldBtn");
    if (foldBtn) {
        foldBtn->setTouchEnabled(true);
        foldBtn->addTouchEventListener(
            [this](platform::ui::Widget *, platform::ui::TouchPhase phase) { onFoldTouch(phase); });
    }
}

void Board::show(const std::string &text) {
    std::string line = webdevlib::trimmed(text);
    if (line.empty()) return;
    // Lines go in at index 0 and are taken from index 0, so A, B and C queued during one wait come
    // out as C, B, A.
    queue.add(platform::Variant(line), 0);
    showExe();
}

void Board::showExe() {
    if (queue.size() == 0) return;
    auto again = [this] {
        runAction(platform::Sequence::create(platform::DelayTime::create(interval / 1000.0f),
                                             platform::CallFunc::create([this] { showExe(); })));
    };
    if (queue.isLock()) {
        again();
        return;
    }
    queue.lock();
    const std::int64_t now = platform::Clock::cpuMicros();
    if (now - lastShown < static_cast<std::int64_t>(interval) * 1000) {
        queue.unlock();
        again();
        return;
    }
    const std::string line = queue.del(0).asString();
    lastShown = now;
    if (list) {
        if (platform::ui::WidgetPtr item = makeRow(line)) {
            // The row template is kept aside rather than in the list, so the newest line goes first.
            list->insertCustomItem(item, 0);
            while (list->getItems().size() > shownLines)
                list->removeLastItem();
            list->scrollToTop(1.0f, true);
        }
    }
    queue.unlock();
    showExe();
}

void Board::restore(const std::vector<std::string> &newestFirst) {
    if (!list) return;
    for (const std::string &text : newestFirst) {
        if (list->getItems().size() >= shownLines) break;
        const std::string line = webdevlib::trimmed(text);
        if (line.empty()) continue;
        if (platform::ui::WidgetPtr item = makeRow(line)) list->pushBackCustomItem(item);
    }
    list->jumpToTop();
}

platform::ui::WidgetPtr Board::makeRow(const std::string &line) const {
    if (!itemModel) return nullptr;
    auto item = std::dynamic_pointer_cast<platform::ui::Widget>(itemModel->clone());
    if (!item) return nullptr;
    auto *label = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(item.get(), "item");
    if (!label) return item;
    label->setString(line);
    const float left = label->getPositionX();
    if (label->getContentSize().width >= maxTextWidth - left) label->setTextAreaSize({maxTextWidth - left - 10, 0});
    const platform::Size text = label->getContentSize();
    // Keep the row at least as wide as the template so the bullet and the text keep their places.
    item->setContentSize({std::max(itemModel->getContentSize().width, text.width + 50),
                          std::max(itemModel->getContentSize().height, text.height + 31)});
    label->setPositionY(item->getContentSize().height / 2);
    if (auto *bullet = QuilUtils::seekChildByName(item.get(), "itemImage"))
        bullet->setPositionY(item->getContentSize().height - itemModel->getContentSize().height / 2);
    return item;
}

void Board::onFoldTouch(platform::ui::TouchPhase phase) {
    platform::Node *light = foldBtn ? QuilUtils::seekChildByName(foldBtn, "light") : nullptr;
    switch (phase) {
    case platform::ui::TouchPhase::Began:
        if (light) {
            light->stopAllActions();
            light->setVisible(true);
            light->setOpacity(255);
        }
        break;
    case platform::ui::TouchPhase::Moved:
        if (light) light->setVisible(false);
        break;
    case platform::ui::TouchPhase::Ended: {
        if (light) {
            light->setVisible(true);
            light->runAction(platform::FadeOut::create(0.3f));
        }
        if (folded)
            unFold();
        else
            fold();
        folded = !folded;
        dispatch(BOARD_FOLD, folded);
        break;
    }
    case platform::ui::TouchPhase::Cancelled:
        break;
    }
}

float Board::getCoverHeight() const {
    const float top = getHeight();
    if (!foldBtn || !foldBtn->isVisible()) return top;
    // The button stands on the panel's top edge and goes along when it folds.
    const float buttonTop = (folded ? -height : 0) + foldBtn->getPositionY() + foldBtn->getContentSize().height / 2;
    return std::max(top, buttonTop + kButtonGap);
}

// The panel moves down by its full height while the button turns to 180, and goes back to 0 on
// opening.
void Board::fold() { slide(-height, 180); }

void Board::unFold() { slide(0, 0); }

void Board::slide(float y, float buttonAngle) {
    // Stopping the earlier sequence also cancels the button turn at its end, so a quick second tap
    // does not leave the button at the old angle.
    stopActionByTag(kMoveTag);
    auto move = platform::Sequence::create(platform::MoveTo::create(moveDuration, {0, y}),
                                           platform::CallFunc::create([this, buttonAngle] {
                                               // The turn is the second step of the sequence and
                                               // starts once the panel has arrived.
                                               if (!foldBtn) return;
                                               foldBtn->stopActionByTag(kTurnTag);
                                               auto turn = platform::RotateTo::create(rotateDuration, buttonAngle);
                                               turn->setTag(kTurnTag);
                                               foldBtn->runAction(turn);
                                           }));
    move->setTag(kMoveTag);
    runAction(move);
}

void Board::mainMode() {
    // A second main-mode screen in a row must not forget the fold the player chose.
    if (!inMainMode) savedFolded = folded;
    inMainMode = true;
    folded = false;
    unFold();
    // With the button hidden, the player cannot fold the panel in main mode.
    if (foldBtn) foldBtn->setVisible(false);
}

void Board::subMode() {
    // Restored just when main mode is left; on a second call in a row, the old saved value would
    // overwrite a fold chosen since. For a folded board, mainMode saves true and opens it, and
    // subMode reads true and folds it again.
    if (inMainMode) folded = savedFolded;
    inMainMode = false;
    if (folded)
        fold();
    else
        unFold();
    if (foldBtn) foldBtn->setVisible(true);
}
