// The player's language for the shipped texts. A table's text column (`name`, `summary`, ...) holds the first
// language's text; each other language has a column beside it named after the language (`name_en_us`). The
// modules pass each row they read through localize(), so what they hand out is already in the player's language.
#pragma once

#include "platform/value/Variant.h"

#include <string>
#include <vector>

namespace data {

// Every language the shipped tables carry, the first language first. Adding one is a line here and a column
// beside each text column of the shipped tables (and in the text table).
const std::vector<std::string> &languages();
bool isLanguage(const std::string &language);

// The language the texts are read in (the first language until one is chosen).
std::string currentLanguage();
// Whether that is the first language, the one the text columns themselves hold.
bool inFirstLanguage();
// False, and the language stays, when `language` is not one of languages().
bool setCurrentLanguage(const std::string &language);

// The column that holds `column`'s text in `language`: `column` itself in the first language, otherwise the
// column with the language's suffix ("name", "en-us" -> "name_en_us").
std::string localizedColumn(const std::string &column, const std::string &language);

// Each text of the row (and of the rows and lists it holds) in the current language under its own name; a text
// without a translation stays as it is.
void localize(platform::Variant &rowOrRows);
platform::Variant localized(platform::Variant rowOrRows);

} // namespace data
