// Text lookups by id, by English text and by item id, through the module's memo cache.
#include "Classes/data/Lang.h"

#include "Classes/data/Localized.h"
#include "Classes/data/ModuleInstance.h"

#include "Classes/data/UpgradeTables.h"
#include "Classes/db/DBConnector.h"
#include "platform/ui/LayoutReader.h"

namespace data {

using platform::Variant;
using platform::VariantMap;

namespace {
ModuleInstance<Lang> instance;
void showLayoutsInLanguage();
} // namespace

Lang *Lang::getInstance() { return instance.get(); }

void Lang::destroyInstance() { instance.destroy(); }

Lang::Lang() = default;

Lang::~Lang() { platform::ui::LayoutReader::setTextTranslator(nullptr); }

void Lang::init() {
    db = DBConnector::shared();
    upgradeStaticTables(db, {langTable, tipsTable, layoutTextTable});
    showLayoutsInLanguage();
}

namespace {
// Every layout made from now on shows its texts in the player's language.
void showLayoutsInLanguage() {
    platform::ui::LayoutReader::setTextTranslator([](const std::string &text) {
        return inFirstLanguage() ? text : instance.get()->getLayoutText(text);
    });
}
} // namespace

bool Lang::setLanguage(const std::string &language) {
    if (!setCurrentLanguage(language)) return false;
    // A start chooses its language before its first layout, and before anything made this module.
    showLayoutsInLanguage();
    // The rows every module keeps hold the texts of the language before.
    custom::Memories::forgetAll();
    return true;
}

std::string Lang::getLanguage() const { return currentLanguage(); }

VariantMap Lang::lookupRow(const std::string &key, const std::string &sql, const Variant &param) {
    Variant cached = getMem(key);
    if (!cached.isNull()) return cached.asMap();
    VariantMap row = db->getRow(sql, {param}).asMap();
    setMem(key, Variant(row));
    return row;
}

namespace {
// A text not yet translated shows in the first language rather than not at all.
std::string inCurrentLanguage(const VariantMap &row) {
    std::string text = platform::lookup(row, currentLanguage()).asString();
    return text.empty() ? platform::lookup(row, languages().front()).asString() : text;
}
} // namespace

std::string Lang::getWord(int id) {
    return inCurrentLanguage(lookupRow(std::to_string(id), "SELECT * FROM lang WHERE id = ? LIMIT 1", id));
}

std::string Lang::getWord(const std::string &en) {
    return inCurrentLanguage(lookupRow(en, "SELECT * FROM lang WHERE \"en-us\" = ? LIMIT 1", en));
}

std::string Lang::getTipsByIID(int iid) {
    // Tips rows live under ten times the item id, so they never meet a six-digit text id.
    VariantMap row =
        lookupRow(std::to_string(static_cast<long long>(iid) * 10), "SELECT * FROM tips WHERE iid = ? LIMIT 1", iid);
    return platform::lookup(localized(Variant(row)).asMap(), "summary").asString();
}

std::string Lang::getLayoutText(const std::string &text) {
    // Layout texts live under a key no id or tip key can take.
    VariantMap row = lookupRow("layout:" + text, "SELECT * FROM layout_text WHERE text = ? LIMIT 1", text);
    const std::string translated = platform::lookup(localized(Variant(row)).asMap(), "text").asString();
    return translated.empty() ? text : translated;
}

} // namespace data
