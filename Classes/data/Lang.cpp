// Text lookups by id, by English text and by item id, through the module's memo cache.
#include "Classes/data/Lang.h"

#include "Classes/data/ModuleInstance.h"

#include "Classes/data/UpgradeTables.h"
#include "Classes/db/DBConnector.h"

namespace data {

using platform::Variant;
using platform::VariantMap;

namespace {
ModuleInstance<Lang> instance;
} // namespace

Lang *Lang::getInstance() { return instance.get(); }

void Lang::destroyInstance() { instance.destroy(); }

Lang::Lang() = default;
Lang::~Lang() = default;

void Lang::init() {
    setLanguage(defaultLanguage);
    db = DBConnector::shared();
    upgradeStaticTables(db, {langTable, tipsTable});
}

void Lang::setLanguage(const std::string &column) { language = column; }

VariantMap Lang::lookupRow(const std::string &key, const std::string &sql, const Variant &param) {
    Variant cached = getMem(key);
    if (!cached.isNull()) return cached.asMap();
    VariantMap row = db->getRow(sql, {param}).asMap();
    setMem(key, Variant(row));
    return row;
}

std::string Lang::getWord(int id) {
    VariantMap row = lookupRow(std::to_string(id), "SELECT * FROM lang WHERE id = ? LIMIT 1", id);
    return platform::lookup(row, language).asString();
}

std::string Lang::getWord(const std::string &en) {
    VariantMap row = lookupRow(en, "SELECT * FROM lang WHERE \"en-us\" = ? LIMIT 1", en);
    return platform::lookup(row, language).asString();
}

std::string Lang::getTipsByIID(int iid) {
    // Tips rows live under ten times the item id, so they never meet a six-digit text id.
    VariantMap row =
        lookupRow(std::to_string(static_cast<long long>(iid) * 10), "SELECT * FROM tips WHERE iid = ? LIMIT 1", iid);
    return platform::lookup(row, "summary").asString();
}

} // namespace data
