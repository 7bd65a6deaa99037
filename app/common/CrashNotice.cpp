#include "CrashNotice.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/Gateway.h"
#include "Classes/shell/Notice.h"

namespace app {

void tellOfEarlierCrash(const std::string &crashFile) {
    if (crashFile.empty()) return;
    // The text table exists once the boot has made the modules; the tip waits for the first screen.
    Gateway::whenModulesReady([crashFile] {
        Notice::getInstance()->postTips(
            custom::formatText(data::Lang::getInstance()->getWord(data::text::LAST_RUN_CRASHED), {crashFile}), 2);
    });
}

} // namespace app
