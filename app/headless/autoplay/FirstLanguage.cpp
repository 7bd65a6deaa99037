// Putting a translated screen text back into the first language, for the bot.
#include "FirstLanguage.h"

#include "Classes/data/Localized.h"
#include "SaveCheck.h"

#include <set>

namespace {

std::string quoted(const std::string &name) { return "\"" + name + "\""; }

std::string trimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

bool FirstLanguage::learn(SaveCheck &save, const std::string &language) {
    const std::string first = data::languages().front();
    std::map<std::string, std::set<std::string>> columns;
    for (const auto &r : save.table("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                    "WHERE m.type = 'table'",
                                    2))
        columns[r[0]].insert(r[1]);
    for (const auto &[table, names] : columns)
        for (const std::string &column : names) {
            // A text column with its translation beside it; the text table names its columns by language.
            const std::string translated = column == first ? language : data::localizedColumn(column, language);
            if (translated == column || !names.count(translated)) continue;
            for (const auto &r :
                 save.table("SELECT " + quoted(column) + ", " + quoted(translated) + " FROM " + quoted(table), 2))
                if (!r[1].empty()) back_.emplace(r[1], r[0]);
        }
    return learned();
}

const std::string *FirstLanguage::known(const std::string &text) const {
    auto found = back_.find(text);
    return found == back_.end() ? nullptr : &found->second;
}

std::string FirstLanguage::of(const std::string &shown) const {
    if (back_.empty()) return shown;
    if (const std::string *whole = known(shown)) return *whole;
    // A name that wrapped on its plate broke at a space.
    std::string oneLine = shown;
    for (char &c : oneLine)
        if (c == '\n') c = ' ';
    if (const std::string *whole = known(oneLine)) return *whole;
    // A text padded with blanks on its plate ("  Cancel  "): the padding stays around the first language's.
    const std::size_t begin = oneLine.find_first_not_of(' '), end = oneLine.find_last_not_of(' ');
    if (begin != std::string::npos && (begin > 0 || end + 1 < oneLine.size()))
        if (const std::string *whole = known(oneLine.substr(begin, end + 1 - begin)))
            return oneLine.substr(0, begin) + *whole + oneLine.substr(end + 1);
    // "<name> x<amount>": the first language writes it "<name>x<amount>", with no grouping of the digits.
    const std::string t = trimmedRight(oneLine);
    const std::size_t x = t.rfind('x');
    if (x != std::string::npos && x > 0 && x + 1 < t.size()) {
        std::string digits;
        bool amount = true;
        for (std::size_t i = x + 1; i < t.size() && amount; ++i) {
            if (t[i] >= '0' && t[i] <= '9')
                digits += t[i];
            else
                amount = t[i] == ',';
        }
        if (const std::string *name = amount ? known(trimmedRight(t.substr(0, x))) : nullptr)
            return *name + "x" + digits + oneLine.substr(t.size());
    }
    const std::size_t space = t.rfind(' ');
    if (space != std::string::npos)
        if (const std::string *name = known(t.substr(0, space))) return *name + t.substr(space);
    return shown;
}
