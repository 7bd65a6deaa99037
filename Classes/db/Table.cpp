// The schema catalogue and the static-data CSV files, read through the resource search paths.
#include "Classes/db/Table.h"

#include "platform/base/Files.h"
#include "platform/base/Log.h"

// Keeps the schema map and the CSV prefix in one process-wide object, both guarded by tableMutex.
// Catalogue lookups go through loadIfEmpty, which reads the file on demand, and then take the lock
// themselves; CSV reads need just the prefix. The mutex is not recursive, so no method may call
// another locking one while it holds the lock.
Table *Table::getInstance() {
    static Table instance;
    return &instance;
}

void Table::setXml(const std::string &path) {
    platform::Variant root = platform::Files::readPlist(path);
    // Built outside the lock and moved in at the end, so the file is read without holding up other
    // threads.
    std::map<std::string, std::string> loaded;
    for (const auto &[name, schema] : root.at(0).asMap())
        loaded[name] = schema.asString();
    if (loaded.empty()) platform::log(platform::LogLevel::Warn, "catalogue %s holds no tables", path.c_str());
    std::lock_guard<std::mutex> guard(tableMutex);
    schemas = std::move(loaded);
}

void Table::loadIfEmpty() {
    // The answer is copied out and the lock released first, because setXml locks the same mutex.
    bool empty;
    {
        std::lock_guard<std::mutex> guard(tableMutex);
        empty = schemas.empty();
    }
    if (empty) setXml(xmlPath);
}

std::string Table::getTableByName(const std::string &name) {
    loadIfEmpty();
    std::lock_guard<std::mutex> guard(tableMutex);
    auto found = schemas.find(name);
    if (found == schemas.end()) {
        platform::log(platform::LogLevel::Warn, "catalogue %s has no table %s", xmlPath.c_str(), name.c_str());
        return "";
    }
    return found->second;
}

void Table::setPrefix(const std::string &p) {
    std::lock_guard<std::mutex> guard(tableMutex);
    prefix = p;
}

std::string Table::csvPathFor(const std::string &name) {
    std::lock_guard<std::mutex> guard(tableMutex);
    // The default is stored at first use: "item" then gives "sql/item.csv".
    if (prefix.empty()) prefix = defaultPrefix;
    return prefix + "/" + name + ".csv";
}

std::string Table::getCSVByName(const std::string &name) { return platform::Files::readText(csvPathFor(name)); }

std::vector<std::string> Table::tableNames() {
    loadIfEmpty();
    std::lock_guard<std::mutex> guard(tableMutex);
    std::vector<std::string> names;
    for (const auto &entry : schemas)
        names.push_back(entry.first);
    return names;
}

void Table::reset() {
    std::lock_guard<std::mutex> guard(tableMutex);
    schemas.clear();
    prefix.clear();
}
