#include "CrashNotice.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Lang.h"
#include "Classes/shell/Gateway.h"
#include "Classes/shell/Notice.h"

namespace app {

namespace {
constexpr int kLastRunCrashed = 190801;
} // namespace

void tellOfEarlierCrash(const std::string &crashFile) {
    if (crashFile.empty()) return;
    // The text table exists once the boot has made the modules; the tip waits for the first screen.
    Gateway::whenModulesReady([crashFile] {
        Notice::getInstance()->postTips(
            custom::formatText(data::Lang::getInstance()->getWord(kLastRunCrashed), {crashFile}), 2);
    });
}

} // namespace app
