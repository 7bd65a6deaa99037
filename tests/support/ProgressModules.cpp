// Test helpers for the progress modules: settle the background worker, drop the modules.
#include "tests/support/ProgressModules.h"

#include "Classes/data/Achievement.h"
#include "Classes/data/Board.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TaskPool.h"

namespace testing_support {

void settleJobs() {
    // A completion may queue further jobs (a granted item runs its own item check), so go round until quiet.
    do {
        platform::TaskPool::getInstance()->waitIdle();
    } while (platform::MainQueue::drain() > 0);
}

void destroyProgressModules() {
    settleJobs();
    data::Board::destoryInstance();
    data::Talent::destroyInstace();
    data::Guid::destroyInstance();
    data::Achievement::destroyInstance();
    data::Task::destroyInstance();
}

ProgressSave::ProgressSave(const std::vector<std::string> &fixtureSets, TempSave::Fill fill)
    : save(fixtureSets, fill) {}

ProgressSave::~ProgressSave() { destroyProgressModules(); }

void ProgressSave::restart() {
    destroyProgressModules();
    save.restart();
}

} // namespace testing_support
