// The current language and the swap of a row's texts for their translations.
#include "Classes/data/Localized.h"

#include <algorithm>
#include <mutex>

namespace data {

using platform::Variant;
using platform::VariantMap;

namespace {

// Guards `language`, which currentLanguage() copies out under the lock, so no caller holds a
// reference to a string another thread may be replacing.
std::mutex languageMutex;
std::string language = languages().front();

// Dashes become underscores to match the column names: "en-us" gives "_en_us".
std::string suffixOf(const std::string &lang) {
    std::string suffix = "_" + lang;
    for (char &c : suffix)
        if (c == '-') c = '_';
    return suffix;
}

void localizeWith(Variant &rowOrRows, const std::string &suffix);

// With the suffix "_en_us", a row holding `name` and `name_en_us` gets the second's text under
// `name`, and `name_en_us` itself stays. The base is looked up with find() and only overwritten,
// so no key is added to the map while the loop walks it.
void localizeMap(VariantMap &row, const std::string &suffix) {
    for (auto &entry : row) {
        Variant &value = entry.second;
        if (value.isMap() || value.isList()) {
            localizeWith(value, suffix);
            continue;
        }
        const std::string &key = entry.first;
        // The key must be longer than the suffix: this keeps the size subtraction from wrapping
        // below zero and skips a key that is the suffix alone, which names no base column.
        if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string text = value.asString();
        auto base = row.find(key.substr(0, key.size() - suffix.size()));
        if (!text.empty() && base != row.end()) base->second = Variant(text);
    }
}

void localizeWith(Variant &rowOrRows, const std::string &suffix) {
    if (rowOrRows.isList()) {
        for (Variant &row : rowOrRows.list())
            localizeWith(row, suffix);
    } else if (rowOrRows.isMap()) {
        localizeMap(rowOrRows.map(), suffix);
    }
}

} // namespace

const std::vector<std::string> &languages() {
    // The first is the language the text columns themselves hold; each other one has its columns beside them.
    static const std::vector<std::string> list = {"zh-cn", "en-us"};
    return list;
}

bool isLanguage(const std::string &lang) {
    return std::find(languages().begin(), languages().end(), lang) != languages().end();
}

std::string currentLanguage() {
    std::lock_guard<std::mutex> guard(languageMutex);
    return language;
}

bool inFirstLanguage() { return currentLanguage() == languages().front(); }

bool setCurrentLanguage(const std::string &lang) {
    if (!isLanguage(lang)) return false;
    std::lock_guard<std::mutex> guard(languageMutex);
    language = lang;
    return true;
}

std::string localizedColumn(const std::string &column, const std::string &lang) {
    return lang == languages().front() ? column : column + suffixOf(lang);
}

// The language is read once, so the test and the suffix agree even if another thread switches it
// in between. In the first language the rows are not walked at all.
void localize(Variant &rowOrRows) {
    const std::string lang = currentLanguage();
    if (lang != languages().front()) localizeWith(rowOrRows, suffixOf(lang));
}

Variant localized(Variant rowOrRows) {
    localize(rowOrRows);
    return rowOrRows;
}

} // namespace data
