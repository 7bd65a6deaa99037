// The reset's order matters: nothing that still holds a module or the connection may run once they are gone.
// Background jobs finish first (they hold the connection), the replies and picture loads the old screens wait
// for are dropped, the screens go before the modules they listen to, and only then are the modules destroyed,
// the connection closed and the files deleted.
#include "Classes/manor/Recovery.h"

#include "Classes/data/SaveFile.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Gateway.h"
#include "Classes/shell/Navigator.h"
#include "Classes/shell/Notice.h"
#include "platform/base/Log.h"
#include "platform/net/http/HttpClient.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TaskPool.h"
#include "platform/tasks/TextureCache.h"

namespace {
bool restarting = false;
} // namespace

bool destroyData() { return data::SaveFile::destroy(); }

void recoveryRun() {
    if (restarting) return;
    restarting = true;
    // Replies of the ranking service and pictures still decoding would call into screens and modules that are
    // about to go.
    platform::HttpClient::shared().cancelPending();
    platform::TextureCache::getInstance()->cancelPending();
    // Queued task checks and counter writes hold the modules and the connection: let them end on the old save.
    platform::TaskPool::getInstance()->waitIdle();
    // Their answers, and whatever else was handed to the main thread for the old game, are dropped.
    platform::MainQueue::clear();

    Manor::destory();
    Notice::destoryInstance();
    if (!destroyData()) platform::log(platform::LogLevel::Error, "the old save could not be deleted completely");

    Gateway::resetState();
    Navigator::toBoot(true);
    restarting = false;
}
