// Gives the tutorial its say over the expedition map: the walking lesson lets only south taps step, a refused
// tap says so, and the map's lessons start through the progress module.
#include "Classes/guide/TutorialHooks.h"

#include "Classes/crusade/CrusadeMap.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"
#include "Classes/guide/Guide.h"
#include "Classes/shell/Notice.h"

namespace {

// The map's tutorial layer shows a pointer or a tip, so the lesson holds the map's touch until it ends.
bool mapLessonShown() {
    CrusadeMap *map = CrusadeMap::current();
    auto *guide = map ? dynamic_cast<Guide *>(map->getChildByName("guide")) : nullptr;
    return guide && (guide->getFinger() || guide->getGuideTips() || guide->getHomeHint());
}

} // namespace

void registerTutorial() {
    CrusadeMap::TutorialHooks hooks;
    hooks.southOnly = [] {
        return !data::Guid::isGuidFinish() && !data::Guid::getInstance()->isCanMoveOtherDirection();
    };
    hooks.showLesson = [](int gid) { return data::Guid::getInstance()->showGuid(gid) && mapLessonShown(); };
    hooks.refusedTap = [] {
        Notice::getInstance()->postTips(data::Lang::getInstance()->getWord(data::text::WALK_SOUTH), 0);
    };
    CrusadeMap::setTutorialHooks(std::move(hooks));
}
