// The message board's history: every line the board shows is kept in user_board with its time.
#pragma once

#include "Classes/core/Event.h"
#include "platform/value/Variant.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Board : public custom::Event {
  public:
    static const std::string TABLE_USER_BOARD; // "user_board"

    static Board *getInstance();
    static void destoryInstance();

    // Keeps one board line, stamped now; the line is stored exactly as shown.
    bool record(const std::string &content);
    // The player's newest n lines, newest first (lines of the same second: the later one first).
    platform::Variant getHistory(int n);

  private:
    friend class ModuleInstance<Board>;
    Board();
    ~Board() override = default;
    void init();

    DBSqlite *db = nullptr;
    int uid = 1;
};

} // namespace data
