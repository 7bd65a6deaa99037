// The message board's history: writes each board line and reads the newest ones back.
#include "Classes/data/Board.h"

#include "Classes/data/ModuleInstance.h"

#include "Classes/data/UpgradeTables.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Table.h"

namespace data {

const std::string Board::TABLE_USER_BOARD = "user_board";

namespace {
ModuleInstance<Board> instance;
} // namespace

Board *Board::getInstance() { return instance.get(); }

void Board::destoryInstance() { instance.destroy(); }

Board::Board() = default;

void Board::init() {
    db = DBConnector::shared();
    uid = User::getInstance()->getUID();
    upgradePlayerTables(db, {TABLE_USER_BOARD});
}

bool Board::record(const std::string &content) {
    if (!db->query("INSERT INTO user_board (uid, content, cdate) VALUES (?, ?, ?) /* Board::record */",
                   {uid, content, User::getTimeDate(0)}))
        return false;
    // Lines in the order they were written (rowid), whatever the clock said: the oldest beyond the kept ones go.
    // A trim that fails leaves a line too many until the next one, and the new line is kept either way.
    db->query("DELETE FROM user_board WHERE uid = ? AND rowid <= (SELECT rowid FROM user_board WHERE uid = ? "
              "ORDER BY rowid DESC LIMIT 1 OFFSET ?) /* Board::record */",
              {uid, uid, KEPT_LINES});
    return true;
}

platform::Variant Board::getHistory(int n) {
    if (n <= 0) return platform::Variant(platform::VariantList{});
    return db->getAll("SELECT uid, content, cdate FROM user_board WHERE uid = ? ORDER BY cdate DESC, rowid DESC "
                      "LIMIT ? /* Board::getHistory */",
                      {uid, n});
}

} // namespace data
