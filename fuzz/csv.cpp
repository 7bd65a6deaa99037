// Feeds arbitrary text to the CSV reader and its import script: only csv::Error may come out.
#include "Classes/db/csv/Parser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    try {
        csv::Parser parser(text, csv::FROM_TEXT, ',');
        const std::string sql = parser.printSql("t");
        for (unsigned i = 0; i < parser.rowCount(); ++i) {
            const csv::Row &row = parser.getRow(i);
            if (row.size() != parser.columnCount()) __builtin_trap();
            for (unsigned c = 0; c < row.size(); ++c)
                (void)row[c];
        }
        if (parser.rowCount() > 0 && sql.empty()) __builtin_trap();
    } catch (const csv::Error &) {
    }
    return 0;
}
