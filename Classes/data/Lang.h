// The text catalogue: the texts the screens show by numeric id (table `lang`) and the one-line description of
// each item (table `tips`), each looked-up row kept for an hour, all in the player's language.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/core/Memories.h"

#include <string>

class DBSqlite;

namespace data {

template <typename T> class ModuleInstance;

class Lang : public custom::Event, public custom::Memories {
  public:
    static Lang *getInstance();
    static void destroyInstance();

    // "" when the table has no such id.
    std::string getWord(int id);
    // The text whose English version is `en`; "" when none.
    std::string getWord(const std::string &en);
    std::string getTipsByIID(int iid);
    // A layout file's text in the current language (table `layout_text`, keyed by the text as the file has
    // it); the text itself when it has no translation.
    std::string getLayoutText(const std::string &text);
    // Switches every module's texts to `language` (one of data::languages()) at once; false, and nothing
    // changes, for a language the tables do not carry.
    static bool setLanguage(const std::string &language);
    std::string getLanguage() const;

    const std::string langTable = "lang";
    const std::string tipsTable = "tips";
    const std::string layoutTextTable = "layout_text";

  private:
    friend class ModuleInstance<Lang>;
    Lang();
    ~Lang() override;
    void init();
    // The cached row under `key`, or the row `sql` reads (cached even when empty).
    platform::VariantMap lookupRow(const std::string &key, const std::string &sql, const platform::Variant &param);

    DBSqlite *db = nullptr;
};

} // namespace data
