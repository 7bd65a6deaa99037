// Installs the tutorial behind the screens' anchors: every screen that attaches its anchors gets a tutorial
// layer, and the tutorial has its say over the expedition map (the walking lesson lets only south taps step, a
// refused tap says so, and the map's lessons start through the progress module).
#include "Classes/guide/TutorialHooks.h"

#include "Classes/data/Guid.h"
#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"
#include "Classes/guide/Guide.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/TutorialAnchors.h"

namespace {

// The map's tutorial layer shows a pointer or a tip, so the lesson holds the map's touch until it ends.
bool mapLessonShown(platform::Node *map) {
    auto *guide = dynamic_cast<Guide *>(tutorial::anchorsOf(map));
    return guide && (guide->getFinger() || guide->getGuideTips() || guide->getHomeHint());
}

} // namespace

void registerTutorial() {
    tutorial::setLayerMaker([](int screen) -> std::shared_ptr<tutorial::Anchors> { return Guide::create(screen); });
    tutorial::MapRules rules;
    rules.southOnly = [] {
        return !data::Guid::isGuidFinish() && !data::Guid::getInstance()->isCanMoveOtherDirection();
    };
    rules.showLesson = [](platform::Node *map, int gid) {
        return data::Guid::getInstance()->showGuid(gid) && mapLessonShown(map);
    };
    rules.refusedTap = [] {
        Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::WALK_SOUTH), 0);
    };
    tutorial::setMapRules(std::move(rules));
}
