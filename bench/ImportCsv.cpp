// The cold start's import of static data: 20,000 CSV rows over four tables into an empty save.db through the
// catalogue upgrade, against the sqlite3 command line importing the same files into the same schema in one
// transaction.
#include "bench/support/BenchDir.h"

#include "Classes/db/DBConnector.h"
#include "Classes/db/Table.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The first use of the shared workspace writes the whole input once: a schema catalogue, one CSV
// file per table and a script for the command line tool. Both benchmarks then read those same
// files, and each pass begins by deleting the save, so neither finds tables left by the other. The
// clearing between passes is kept out of the timing, while opening the database, creating the
// tables and loading the rows are inside it.
constexpr int kTables = 4;
constexpr int kRowsPerTable = 5000;

struct Workspace {
    // Declared before root, which is initialised from it: members are built in declaration order.
    bench_support::BenchDir scratch{"quil-bench"};
    fs::path root = scratch.path();
    fs::path resources;
    fs::path data;
    std::vector<std::string> tables;

    Workspace() {
        resources = root / "resources";
        data = root / "data";
        fs::create_directories(resources / "sql");
        fs::create_directories(data);
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array><dict>";
        std::ofstream script(root / "reference.sql");
        for (int t = 0; t < kTables; ++t) {
            const std::string name = "bench_" + std::to_string(t);
            tables.push_back(name);
            // The hyphen in zh-cn makes the double quotes necessary; without them the statement
            // would not parse.
            const std::string schema = "CREATE TABLE " + name +
                                       " (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price INTEGER DEFAULT 0, "
                                       "\"zh-cn\" TEXT, summary TEXT)";
            xml += "<key>" + name + "</key><string>" + schema + "</string>";
            script << schema << ";\n";
            std::ofstream csv(resources / "sql" / (name + ".csv"));
            csv << "id,name,price,zh-cn,summary\n";
            for (int r = 0; r < kRowsPerTable; ++r) {
                const int id = 100000 + r;
                // Prices wrap at 1000, so row 143 gives 1001 % 1000 = 1. The summary contains a
                // comma and is quoted to stay one field.
                csv << id << ",item" << id << ',' << (r * 7) % 1000 << ",太空能量" << r << ",\"采集, 生产与出售 " << r
                    << "\"\n";
            }
        }
        xml += "</dict></array></plist>";
        // The unnamed stream closes at the end of this statement, while script is flushed and
        // closed when the constructor returns.
        std::ofstream(resources / "sql" / "sql.xml") << xml;
        script << "BEGIN;\n";
        // The tables already exist when .import runs, so without --skip 1 the header line would be
        // read as a row.
        for (const std::string &name : tables)
            script << ".import --csv --skip 1 " << (resources / "sql" / (name + ".csv")).string() << ' ' << name
                   << "\n";
        script << "COMMIT;\n";
    }
    void clearSave() { bench_support::removeSave(data); }
};

Workspace &workspace() {
    static Workspace w;
    return w;
}

void ImportCsv(benchmark::State &state) {
    Workspace &w = workspace();
    platform::setLogLevel(platform::LogLevel::Error);
    platform::Files::setResourceRoot(w.resources.string());
    platform::Files::setWritableDir(w.data.string());
    int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The connection is closed before its files are deleted, and the catalogue is reset before
        // the timing resumes.
        DBConnector::destroyInstance();
        w.clearSave();
        Table::getInstance()->reset();
        state.ResumeTiming();
        DBSqlite *db = DBConnector::shared();
        Table *catalogue = Table::getInstance();
        for (const std::string &name : w.tables) {
            if (!db->upgrade(name, catalogue->getTableByName(name), catalogue->getCSVByName(name)))
                state.SkipWithError("import failed");
        }
        // Closing the database counts towards the time, as the tool's exit does in the reference.
        DBConnector::destroyInstance();
        rows += kTables * kRowsPerTable;
    }
    state.SetItemsProcessed(rows);
}
BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void ImportCsv_Reference(benchmark::State &state) {
    Workspace &w = workspace();
    const std::string command =
        "sqlite3 " + (w.data / "save.db").string() + " < " + (w.root / "reference.sql").string() + " >/dev/null";
    int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.clearSave();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 command line failed");
        rows += kTables * kRowsPerTable;
    }
    state.SetItemsProcessed(rows);
}
// Real time matters here because the import runs in a child process, whose CPU time is not part of
// this one's.
BENCHMARK(ImportCsv_Reference)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
