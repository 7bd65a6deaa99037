// A fresh save.db for one run of a data benchmark: a scratch folder as the writable folder over the shipped
// catalogue and static data, quiet logging, the shared random seed set, and every data module dropped with the
// save, so the next run starts on a new one. Header-only, since each benchmark file is a program of its own.
#pragma once

#include "bench/support/BenchDir.h"

#include "Classes/data/Modules.h"
#include "Classes/db/DBConnector.h"
#include "Classes/db/DBSqlite.h"
#include "Classes/db/Table.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TaskPool.h"

#include <string>

namespace bench_support {

class BenchSave {
  public:
    // `prefix` names the scratch folder.
    explicit BenchSave(const std::string &prefix) : dir(prefix) {
        platform::setLogLevel(platform::LogLevel::Error);
        platform::Files::reset();
        platform::Files::setResourceRoot(MANOR_RESOURCES_DIR);
        platform::Files::setWritableDir(dir.path().string() + "/");
        Table::getInstance()->reset();
        platform::Random::shared().seed(7);
    }
    ~BenchSave() {
        settle();
        data::Modules::destroyAll();
        platform::Clock::reset();
    }
    BenchSave(const BenchSave &) = delete;
    BenchSave &operator=(const BenchSave &) = delete;

    // The checks that changes queue for the background worker, and their answers on the main thread, run to the
    // end (an answer may queue another check).
    static void settle() {
        do {
            platform::TaskPool::getInstance()->waitIdle();
        } while (platform::MainQueue::drain() > 0);
    }

    // The save's connection (opening it if no module has).
    DBSqlite *db() { return DBConnector::shared(); }

  private:
    BenchDir dir;
};

} // namespace bench_support
