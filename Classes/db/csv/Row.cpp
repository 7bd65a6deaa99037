// One CSV data row.
#include "Classes/db/csv/Row.h"

#include "Classes/db/csv/Error.h"

#include <fstream>

namespace csv {

// Holds one record's values in column order, filled by push, and finds them by index or through
// the shared header by column name. Names are searched from the front, so the first of two equal
// columns wins. A failed read throws Error, while a failed set returns false.
Row::Row(const std::vector<std::string> &header) : header(std::make_shared<const std::vector<std::string>>(header)) {}

Row::Row(std::shared_ptr<const std::vector<std::string>> header) : header(std::move(header)) {}

unsigned Row::size() const { return static_cast<unsigned>(values.size()); }

void Row::push(const std::string &value) { values.push_back(value); }

bool Row::set(const std::string &column, const std::string &value) {
    for (size_t i = 0; i < header->size(); ++i) {
        // A column not yet pushed counts as missing: with header a,b and one value, setting b
        // returns false.
        if ((*header)[i] == column && i < values.size()) {
            values[i] = value;
            return true;
        }
    }
    return false;
}

const std::string &Row::operator[](unsigned i) const {
    if (i >= values.size()) throw Error("can't return this value (doesn't exist)");
    return values[i];
}

const std::string &Row::operator[](const std::string &column) const {
    for (size_t i = 0; i < header->size(); ++i)
        if ((*header)[i] == column && i < values.size()) return values[i];
    throw Error("can't return this value (doesn't exist)");
}

std::ostream &operator<<(std::ostream &os, const Row &row) {
    for (size_t i = 0; i < row.values.size(); ++i)
        os << row.values[i] << " | ";
    return os;
}

std::ofstream &operator<<(std::ofstream &os, const Row &row) {
    for (size_t i = 0; i < row.values.size(); ++i) {
        os << row.values[i];
        // No comma follows the last value, as the parser would read one more empty field after it.
        if (i + 1 < row.values.size()) os << ',';
    }
    return os;
}

} // namespace csv
