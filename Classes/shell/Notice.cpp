// The overlay's owner: created on first use after the boot has made the modules, destroyed by a reset.
#include "Classes/shell/Notice.h"

#include "Classes/core/String.h"
#include "Classes/core/TextFormat.h"
#include "Classes/data/Amounts.h"
#include "Classes/data/Board.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/Task.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/SoundManager.h"

// Turns events of the data layer into text on the two shared overlays, and passes the board's fold
// changes on as an event of its own. The constructor makes both overlays, refills the board from
// the stored history and subscribes to the emitters. Incoming events end in postTips or postBoard,
// which trim the text and drop it when nothing is left. Screens borrow the overlays through
// getTips and getBoard, which first detach them from their former parent. The destructor ends the
// subscriptions before it detaches the overlays.
const custom::EventName<platform::VariantMap> Notice::FOLD{"foldBoard"};
const custom::EventName<platform::VariantMap> Notice::UNFOLD{"unfoldBoard"};

namespace {
Notice *instance = nullptr;
}

Notice *Notice::getInstance() {
    // Asking for the instance is enough to create it, even after a reset, so code that must not
    // bring it to life asks exists() first.
    if (!instance) instance = new Notice();
    return instance;
}

void Notice::destoryInstance() {
    delete instance;
    instance = nullptr;
}

bool Notice::exists() { return instance != nullptr; }

Notice::Notice() {
    board = Board::create();
    // A reopened save shows the board as the player left it, not an empty panel.
    std::vector<std::string> history;
    // data::Board is the stored history, the plain Board is the overlay. The lines go in through
    // restore, because postBoard would record each of them a second time.
    for (const platform::Variant &row :
         data::Board::getInstance()->getHistory(static_cast<int>(Board::shownLines)).asList())
        history.push_back(row.get("content").asString());
    board->restore(history);
    tips = Tips::create();
    tips->setName("tips");
    listen(board.get(), Board::BOARD_FOLD, [this](const bool &folded) {
        if (folded)
            foldNoticeBoard();
        else
            unfoldNoticeBoard();
    });
    // One handler serves both task events. A payload may fill just one of the two texts, since an
    // empty one is dropped by its post method.
    auto boardAndTips = [this](const platform::VariantMap &task) {
        postBoard(platform::lookup(task, "board").asString());
        postTips(platform::lookup(task, "tips").asString());
    };
    listen(data::Task::getInstance(), data::Task::TASK_COMPLETE, boardAndTips);
    listen(data::Task::getInstance(), data::Task::SUDDEN_CONFIRM, boardAndTips);
    listen(data::Item::getInstance(), data::Item::USER_ITEM_CHANGE,
           [this](const platform::VariantMap &change) { coinReport(change); });
}

Notice::~Notice() {
    // The handlers capture `this`, so each one is taken off its emitter here. A handler left
    // behind would run on a deleted Notice at the next event.
    for (auto &[id, entry] : listeners)
        entry.second->removeListener(entry.first);
    if (board) board->removeFromParent();
    if (tips) tips->removeFromParent();
}

std::shared_ptr<Tips> Notice::getTips() {
    // Detached first, so that the caller can add it to another screen; the shared pointer kept in
    // `tips` holds it alive while it has no parent.
    tips->removeFromParent(false);
    tips->removeBubbles();
    return tips;
}

std::shared_ptr<Board> Notice::getBoard(bool mainMode) {
    board->removeFromParent(false);
    if (mainMode)
        board->mainMode();
    else
        board->subMode();
    return board;
}

float Notice::getBoardHeight() const { return board->getHeight(); }

float Notice::getBoardTop() const { return board->getCoverHeight(); }

void Notice::postTips(const std::string &text, int style) {
    const std::string whole = webdevlib::trimmed(text);
    if (whole.empty()) return;
    const std::string &color = style == 1 ? Tips::red : style == 2 ? Tips::yellow : Tips::white;
    // The whole message at once: its lines queue together, so the first cannot jump ahead of the rest.
    tips->show(whole, color);
}

void Notice::postBoard(const std::string &text) {
    const std::string line = webdevlib::trimmed(text);
    if (line.empty()) return;
    data::Board::getInstance()->record(line);
    board->show(line);
}

void Notice::announceFold(bool fold) {
    platform::VariantMap payload;
    payload["height"] = getBoardHeight();
    payload["fold"] = fold;
    // Folding and unfolding both go out as FOLD, so a listener has to read the "fold" flag to tell
    // them apart.
    dispatch(FOLD, payload);
    SoundManager::getInstance()->playEffect(data::sound::BOARD_OPEN);
}

void Notice::foldNoticeBoard() { announceFold(true); }

void Notice::unfoldNoticeBoard() { announceFold(false); }

void Notice::coinReport(const platform::VariantMap &change) {
    const int amount = platform::lookup(change, "amount").asInt();
    // The event covers other items and losses too. An amount of -5 or 0 stops here; a gain of 50
    // gold with a total of 300 goes on as a yellow tip.
    if (platform::lookup(change, "iid").asInt() != data::Item::GOLD || amount <= 0) return;
    data::Lang *lang = data::Lang::getInstance();
    postTips(custom::formatText(lang->getWord(data::text::GOLD_GAINED),
                                {static_cast<std::int64_t>(amount), lang->getWord(data::text::IN_STOCK),
                                 static_cast<std::int64_t>(platform::lookup(change, "total").asInt())}),
             2);
}

void Notice::postGainReport() {
    platform::VariantMap gained = data::Building::getInstance()->gain();
    data::Lang *lang = data::Lang::getInstance();
    std::string lines;
    for (const auto &[iid, entry] : gained) {
        const platform::VariantMap &row = entry.asMap();
        const int amount = platform::lookup(row, "amount").asInt();
        if (amount <= 0) continue;
        lines += lang->getWord(data::text::GAINED) + " : " +
                 data::amountText(platform::lookup(row, "name").asString(), amount) + "," +
                 lang->getWord(data::text::IN_STOCK) + ": " + data::numberText(platform::lookup(row, "total").asInt()) +
                 "\n";
    }
    // Tested before the heading is put in front, so a heading without rows is never posted.
    if (lines.empty()) return;
    const std::string message = lang->getWord(data::text::WORKERS_HARVEST) + ":\n" + lines;
    postTips(message, 0);
    // The tips split the message by line, while the board records and shows it as one entry. Both
    // trim the line break left after the last row.
    postBoard(message);
}
