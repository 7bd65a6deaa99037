// What the bot reads of save.db from outside the game, on a read-only connection of its own: numbers to
// decide its next move, the invariants that must hold whatever the player does, and the digest of the
// player's tables that a replay must reproduce.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SaveCheck {
  public:
    explicit SaveCheck(std::string path) : path_(std::move(path)) {}
    ~SaveCheck();
    SaveCheck(const SaveCheck &) = delete;
    SaveCheck &operator=(const SaveCheck &) = delete;

    // One number (0 when the query gives no row or the save cannot be read).
    long long number(const std::string &sql);
    // Every row of a query as texts (none when the save cannot be read).
    std::vector<std::vector<std::string>> table(const std::string &sql, int columns) { return rows(sql, columns); }
    // The broken invariants, one line each (empty when all hold). `atHome`: the manor is on screen with no
    // expedition under way, so no spoil may be waiting to be taken.
    // `whole`: also run the integrity check of the whole file.
    std::vector<std::string> brokenInvariants(bool atHome, bool whole = true);
    // The achievements whose counter has reached its target and that the player does not hold ("120701 第一滴血
    // (counter 110707 at 482 of 1)"), in aid order. The grant follows the count within a frame or two.
    std::vector<std::string> unheldAchievements();
    // FNV-1a 64 over every player table ("user" and "user_*") in name order, each table's rows in key order,
    // each value's text; false with the reason when the save cannot be read.
    bool digest(uint64_t &out, std::string &error);
    static std::string hex(uint64_t value);
    // 'text' with inner quotes doubled, for a text read off the screen inside a query.
    static std::string literal(const std::string &text);
    // Drops the connection so the next read sees the save afresh (after the game has reset it, say).
    void close();

    // The reads made while one lives share one snapshot of the save (one lock of the file instead of one a
    // statement). The game must not be played meanwhile: the reads would not see what it writes.
    class Reading {
      public:
        explicit Reading(SaveCheck &save);
        ~Reading();
        Reading(const Reading &) = delete;
        Reading &operator=(const Reading &) = delete;

      private:
        SaveCheck &save_;
        bool began_ = false;
    };

  private:
    sqlite3 *db();
    std::vector<std::vector<std::string>> rows(const std::string &sql, int columns);
    // Each text's statement, prepared once (the bot asks the same few hundred questions over and over).
    sqlite3_stmt *prepared(const std::string &sql);
    std::string path_;
    sqlite3 *db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> statements_;
};
