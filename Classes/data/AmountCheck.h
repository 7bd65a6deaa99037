// The boot's check of the amounts in the save: counts that can never be below zero, and spoils left on the
// ground of a trip that is over, are mended to the nearest sound value before any module reads them.
#pragma once

class DBSqlite;

namespace data {

// Mends what it finds in one change and writes one log line per mend; returns how many it mended.
int mendImpossibleAmounts(DBSqlite *db);

} // namespace data
