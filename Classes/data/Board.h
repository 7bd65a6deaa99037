// The message board's history: the lines the board shows, kept in user_board with their time (the newest
// KEPT_LINES of them).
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

    // The lines the history keeps: the newest ones, so a save does not grow with the hours played.
    static constexpr int KEPT_LINES = 500;

    // Keeps one board line, stamped now; the line is stored exactly as shown. The oldest lines past
    // KEPT_LINES are dropped.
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
