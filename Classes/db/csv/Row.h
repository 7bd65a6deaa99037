// One data row of a CSV file: its values by position or by header name.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace csv {

class Row {
  public:
    explicit Row(const std::vector<std::string> &header);
    // Rows of one file share the parser's header instead of each holding a copy.
    explicit Row(std::shared_ptr<const std::vector<std::string>> header);

    unsigned size() const;
    void push(const std::string &value);
    // Replaces the value under `column`; false when the header has no such column.
    bool set(const std::string &column, const std::string &value);

    const std::string &operator[](unsigned i) const;
    const std::string &operator[](const std::string &column) const;
    const std::vector<std::string> &getValues() const { return values; }
    // The line of the file where the row starts (1-based).
    unsigned line = 0;

    friend std::ostream &operator<<(std::ostream &os, const Row &row);
    friend std::ofstream &operator<<(std::ofstream &os, const Row &row);

  private:
    std::shared_ptr<const std::vector<std::string>> header;
    std::vector<std::string> values;
};

} // namespace csv
