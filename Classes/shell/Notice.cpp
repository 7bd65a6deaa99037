// The overlay's owner: created on first use after the boot has made the modules, destroyed by a reset.
#include "Classes/shell/Notice.h"

#include "Classes/core/String.h"
#include "Classes/data/Amounts.h"
#include "Classes/data/Board.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Task.h"
#include "Classes/shell/SoundManager.h"

const std::string Notice::FOLD = "foldBoard";
const std::string Notice::UNFOLD = "unfoldBoard";

namespace {
Notice *instance = nullptr;
}

Notice *Notice::getInstance() {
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
    for (const platform::Variant &row :
         data::Board::getInstance()->getHistory(static_cast<int>(Board::shownLines)).asList())
        history.push_back(row.get("content").asString());
    board->restore(history);
    tips = Tips::create();
    tips->setName("tips");
    listen(board.get(), Board::BOARD_FOLD, [this](const custom::NamedEvent &e) {
        if (!e.data) return;
        if (*static_cast<bool *>(e.data))
            foldNoticeBoard();
        else
            unfoldNoticeBoard();
    });
    auto boardAndTips = [this](const custom::NamedEvent &e) {
        if (!e.data) return;
        const auto &task = *static_cast<platform::VariantMap *>(e.data);
        postBoard(platform::lookup(task, "board").asString());
        postTips(platform::lookup(task, "tips").asString());
    };
    listen(data::Task::getInstance(), data::Task::TASK_COMPLETE, boardAndTips);
    listen(data::Task::getInstance(), data::Task::SUDDEN_CONFIRM, boardAndTips);
    listen(data::Item::getInstance(), data::Item::USER_ITEM_CHANGE, [this](const custom::NamedEvent &e) {
        if (e.data) coinReport(static_cast<platform::Variant *>(e.data)->asMap());
    });
}

Notice::~Notice() {
    for (auto &[id, entry] : listeners)
        entry.second->removeListener(entry.first);
    if (board) board->removeFromParent();
    if (tips) tips->removeFromParent();
}

void Notice::listen(custom::Event *emitter, const std::string &name, custom::EventCallback callback) {
    custom::ListenerHandle handle = emitter->addListener(name, std::move(callback));
    listeners[handle.id] = {handle, emitter};
}

std::shared_ptr<Tips> Notice::getTips() {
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
    dispatch(FOLD, &payload);
    SoundManager::getInstance()->playEffect(9);
}

void Notice::foldNoticeBoard() { announceFold(true); }

void Notice::unfoldNoticeBoard() { announceFold(false); }

void Notice::coinReport(const platform::VariantMap &change) {
    const int amount = platform::lookup(change, "amount").asInt();
    if (platform::lookup(change, "iid").asInt() != data::Item::GOLD || amount <= 0) return;
    postTips("得到了: 金币x" + std::to_string(amount) + ", " + data::Lang::getInstance()->getWord(120105) + ": " +
                 std::to_string(platform::lookup(change, "total").asInt()),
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
        lines += lang->getWord(120104) + " : " + data::amountText(platform::lookup(row, "name").asString(), amount) +
                 "," + lang->getWord(120105) + ": " + data::numberText(platform::lookup(row, "total").asInt()) + "\n";
    }
    if (lines.empty()) return;
    const std::string message = lang->getWord(120106) + ":\n" + lines;
    postTips(message, 0);
    postBoard(message);
}
