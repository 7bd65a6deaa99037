// The bot plans in the game's first language: its names of goods, buildings and stages, and the texts it looks
// for, are the first language's. What it reads off a screen shown in another language is put back into the
// first one through the save's own tables, so a run in any language makes the same moves.
#pragma once

#include <map>
#include <string>

class SaveCheck;

class FirstLanguage {
  public:
    // Learns every text of the save's tables in `language` beside its first-language text (each text column
    // with its translated column, and the text table's language columns). False while the save has none yet.
    bool learn(SaveCheck &save, const std::string &language);
    bool learned() const { return !back_.empty(); }
    // `shown` in the first language: a known text, or a known name before an amount ("Wood x5", "Gold x1,200")
    // or before a last word ("Wood +5"); anything else as it is.
    std::string of(const std::string &shown) const;

  private:
    const std::string *known(const std::string &text) const;
    std::map<std::string, std::string> back_;
};
