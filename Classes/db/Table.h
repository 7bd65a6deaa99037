// The schema catalogue ("sql/sql.xml": table name → schema text) and the static-data CSV files beside it.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

class Table {
  public:
    static Table *getInstance();

    // Loads the catalogue file at `path` and replaces the schemas with its first array element.
    void setXml(const std::string &path);
    // The schema text of `name` ("" when the catalogue has none); loads xmlPath first if nothing is loaded.
    std::string getTableByName(const std::string &name);
    void setPrefix(const std::string &prefix);
    // The content of prefix + "/" + name + ".csv" ("" when missing).
    std::string getCSVByName(const std::string &name);
    // The CSV file name that getCSVByName reads, for reports.
    std::string csvPathFor(const std::string &name);
    // Every table of the catalogue, sorted by name.
    std::vector<std::string> tableNames();
    // Forgets the loaded catalogue and the prefix (tests, a new resource root).
    void reset();

    const std::string xmlPath = "sql/sql.xml";
    const std::string csvArchive = "csv.zip";
    const std::string defaultPrefix = "sql";

  private:
    Table() = default;
    void loadIfEmpty();
    std::map<std::string, std::string> schemas;
    std::string prefix;
    std::mutex tableMutex;
};
