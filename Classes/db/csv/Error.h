// The one exception of the CSV reader; its text starts with "CSVparser : ".
#pragma once

#include <stdexcept>
#include <string>

namespace csv {

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string &msg, unsigned line = 0)
        : std::runtime_error("CSVparser : " + msg), lineNumber(line) {}
    // The 1-based line of the file where the fault was found, 0 when it concerns the whole file.
    unsigned line() const { return lineNumber; }

  private:
    unsigned lineNumber;
};

} // namespace csv
