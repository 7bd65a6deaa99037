// The headless runner: the game with no window. For now it opens save.db and brings every table of the shipped
// catalogue up to date, printing what it did.
#include "Classes/db/DBConnector.h"
#include "Classes/db/Table.h"
#include "HeadlessArgs.h"
#include "HeadlessSteps.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/testing/DemoScene.h"

#include <cstdio>
#include <filesystem>

namespace {

struct Settings {
    std::string dataDir;
    std::string resources = MANOR_RESOURCES_DIR;
    bool help = false;
};

// Tables of static data that also hold the player's progress, and the columns that must survive an import.
UpgradeOptions optionsFor(const std::string &table) {
    if (table == "user_guid") return UpgradeOptions{{"gid"}, {"cstep"}};
    return {};
}

const char *actionName(UpgradeReport::Action action) {
    switch (action) {
    case UpgradeReport::Unchanged:
        return "up to date";
    case UpgradeReport::Created:
        return "created";
    case UpgradeReport::Recreated:
        return "re-created";
    case UpgradeReport::Copied:
        return "upgraded, rows kept";
    case UpgradeReport::Refilled:
        return "refilled";
    case UpgradeReport::Failed:
        return "FAILED";
    }
    return "?";
}

// Returns the number of tables that could not be brought up to date.
int upgradeCatalogue(DBSqlite *db) {
    Table *catalogue = Table::getInstance();
    int failures = 0;
    for (const std::string &name : catalogue->tableNames()) {
        const std::string schema = catalogue->getTableByName(name);
        const std::string csvFile = catalogue->csvPathFor(name);
        UpgradeReport report =
            platform::Files::exists(csvFile)
                ? db->upgradeStaticTable(name, schema, catalogue->getCSVByName(name), optionsFor(name), csvFile)
                : db->upgradePlayerTable(name, schema);
        if (report.ok()) {
            std::printf("%-24s %s", name.c_str(), actionName(report.action));
            if (report.rowsImported > 0) std::printf(", %d rows from %s", report.rowsImported, csvFile.c_str());
            std::printf("\n");
        } else {
            std::printf("%-24s %s\n", name.c_str(), actionName(report.action));
            ++failures;
        }
    }
    return failures;
}

} // namespace

int main(int argc, char **argv) {
    Settings settings;
    HeadlessArgs args;
    args.add("--data-dir", "DIR", "where save.db lives (default: the player's data folder)",
             [&](const std::string &v, std::string &) {
                 settings.dataDir = v;
                 return !v.empty();
             });
    args.add("--resources", "DIR", "the shipped data folder (default: " MANOR_RESOURCES_DIR ")",
             [&](const std::string &v, std::string &) {
                 settings.resources = v;
                 return !v.empty();
             });
    args.add("--help", "", "show this help", [&](const std::string &, std::string &) {
        settings.help = true;
        return true;
    });

    HeadlessSteps steps;
    steps.addTo(args);
    // Until the game's boot exists, the frames show the demo scene.
    steps.setSceneFactory([] {
        for (const char *dir :
             {"jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal"})
            platform::Files::addSearchPath(dir);
        return platform::testing::DemoScene::create();
    });

    std::string error;
    if (!args.parse(argc, argv, error)) {
        std::fprintf(stderr, "headless: %s\n", error.c_str());
        return 2;
    }
    if (settings.help) {
        std::printf("%s", args.usage("headless").c_str());
        return 0;
    }

    platform::Files::setResourceRoot(settings.resources);
    if (!platform::Files::exists(Table::getInstance()->xmlPath)) {
        std::fprintf(stderr, "headless: no catalogue %s under %s\n", Table::getInstance()->xmlPath.c_str(),
                     settings.resources.c_str());
        return 1;
    }
    if (!settings.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(settings.dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "headless: cannot create the data folder %s: %s\n", settings.dataDir.c_str(),
                         ec.message().c_str());
            return 1;
        }
        platform::Files::setWritableDir(settings.dataDir);
    }

    DBSqlite *db = DBConnector::getInstance()->open("", false, false);
    if (!db->isOpen()) {
        std::fprintf(stderr, "headless: cannot open %s\n", db->path().c_str());
        return 1;
    }
    std::printf("save file %s\n", db->path().c_str());
    const int failures = upgradeCatalogue(db);
    if (failures == 0 && !steps.run(error)) {
        DBConnector::destroyInstance();
        std::fprintf(stderr, "headless: %s\n", error.c_str());
        return 1;
    }
    DBConnector::destroyInstance();
    if (failures > 0) {
        std::fprintf(stderr, "headless: %d table(s) could not be brought up to date\n", failures);
        return 1;
    }
    return 0;
}
