// The expedition's hot paths on the largest shipped stage: one step of the walk (food, fog scan around the party,
// the encounter roll) and the generation of the player's map of that stage.
#include "Classes/data/Achievement.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Table.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/tasks/TaskPool.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLargest = 111101;

// A fresh save.db in a temporary folder over the shipped catalogue and static data.
struct Workspace {
    fs::path root;
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "crusade-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        platform::setLogLevel(platform::LogLevel::Error);
        platform::Files::reset();
        platform::Files::setResourceRoot(MANOR_RESOURCES_DIR);
        platform::Files::setWritableDir(root.string() + "/");
        Table::getInstance()->reset();
        platform::Random::shared().seed(7);
    }
    ~Workspace() {
        // Every module a step touches goes with the save, so the next run starts on a new one.
        platform::TaskPool::getInstance()->waitIdle();
        data::Crusade::destroyInstance();
        data::Stage::destroyInstance();
        data::Monster::destroyInstance();
        data::Guid::destroyInstance();
        data::Talent::destroyInstace();
        data::Achievement::destroyInstance();
        data::Task::destroyInstance();
        data::Role::destoyInstance();
        data::Item::destroyInstance();
        data::User::destroyInstance();
        DBConnector::destroyInstance();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// A walk that sweeps the map row by row, so each step has fresh fog around it.
std::vector<std::pair<int, int>> sweep(int width, int height) {
    std::vector<std::pair<int, int>> path;
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width; ++i)
            path.push_back({y % 2 == 0 ? i : width - 1 - i, y});
    return path;
}

void CrusadeMove(benchmark::State &state) {
    Workspace workspace;
    data::User::getInstance()->setGuide(true); // random encounters are on once the tutorial is done
    data::Crusade *crusade = data::Crusade::getInstance();
    data::Item *items = data::Item::getInstance();
    DBSqlite *db = DBConnector::getInstance()->open("", false, false);
    data::Stage::getInstance()->getStageMap(kLargest);
    // The walk is not meant to end: no way home on the map, and the pack refilled whenever it runs low.
    db->query("UPDATE user_stage_map SET fid = 0 WHERE sid = " + std::to_string(kLargest));
    crusade->depart(kLargest);
    const auto path = sweep(60, 60);
    size_t next = 0;
    for (auto _ : state) {
        if (crusade->getPackageCurrent(data::Crusade::FOOD_IID) < 2 || next == path.size()) {
            state.PauseTiming();
            if (next == path.size()) {
                db->query("UPDATE user_stage_map SET fog = 1 WHERE sid = " + std::to_string(kLargest));
                crusade->depart(kLargest);
                next = 0;
            }
            items->userItemPlus(data::Crusade::FOOD_IID, 10);
            crusade->packageInByPickup(data::Crusade::FOOD_IID, 10);
            state.ResumeTiming();
        }
        const auto [x, y] = path[next++];
        benchmark::DoNotOptimize(crusade->move(x, y, false));
    }
}
BENCHMARK(CrusadeMove)->Unit(benchmark::kMicrosecond);

void StageMapGenerate(benchmark::State &state) {
    Workspace workspace;
    data::Stage *stage = data::Stage::getInstance();
    DBSqlite *db = DBConnector::getInstance()->open("", false, false);
    for (auto _ : state) {
        state.PauseTiming();
        db->query("DELETE FROM user_stage_map");
        state.ResumeTiming();
        benchmark::DoNotOptimize(stage->addUserStageMap(kLargest));
    }
}
BENCHMARK(StageMapGenerate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
