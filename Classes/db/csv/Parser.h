// Reads a whole CSV text (or file) into a header and rows, and writes the import script of a table from it.
#pragma once

#include "Classes/db/csv/Error.h"
#include "Classes/db/csv/Row.h"

#include <memory>
#include <string>
#include <vector>

namespace csv {

enum DataType { FROM_FILE = 0, FROM_TEXT = 1 };

class Parser {
  public:
    // Throws csv::Error when there is no data, a row has the wrong number of fields or a quote never closes.
    Parser(const std::string &data, const DataType &type = FROM_TEXT, char sep = ',');
    ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    unsigned rowCount() const;
    unsigned columnCount() const;
    std::vector<std::string> getHeader() const;
    const std::string getHeaderElement(unsigned pos) const;
    const std::string &getFileName() const;

    Row &getRow(unsigned row) const;
    Row &operator[](unsigned row) const;
    bool deleteRow(unsigned row);
    bool addRow(unsigned pos, const std::vector<std::string> &values);
    void sync() const;

    // ";REPLACE INTO "table" ("a","b") VALUES (...),(...);..." in statements of at most 200 rows; "" for no rows.
    std::string printSql(const std::string &table) const;

    static constexpr unsigned ROWS_PER_STATEMENT = 200;

  private:
    void parseHeader();
    void parseContent();

    std::string fileName;
    DataType type;
    char sep;
    std::vector<std::string> lines;
    std::vector<unsigned> lineNumbers;
    std::vector<std::string> header;
    std::shared_ptr<const std::vector<std::string>> sharedHeader;
    // Owned; released even when the constructor throws half way through the rows.
    std::vector<std::unique_ptr<Row>> rows;
};

} // namespace csv
