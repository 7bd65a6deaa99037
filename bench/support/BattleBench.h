// A battle ready for a benchmark: a fresh save with the shipped data, the pictures and layouts on the search
// paths, silent audio, the tutorial done, and an expedition under way with a full party of six. Header-only,
// since each benchmark file is a program of its own.
#pragma once

#include "bench/support/BenchSave.h"

#include "Classes/battle/BattleLayer.h"
#include "Classes/crusade/MapBattleExits.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "Classes/data/User.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/SoundManager.h"
#include "ScreenRegistry.h"
#include "platform/audio/Audio.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/scene/Director.h"
#include "platform/tasks/TextureCache.h"

#include <memory>
#include <string>
#include <utility>

namespace bench_support {

class BattleBench {
  public:
    // The strongest monster of the game, and a roaming one of the eleventh stage (a battle of about 30 s).
    static constexpr int STRONGEST = 111213;
    static constexpr int ELEVENTH_STAGE = 111101;

    BattleBench() : save("quil-battle") {
        platform::Director::reset();
        platform::TextureCache::reset();
        platform::Audio::install(std::make_unique<platform::NullAudio>());
        platform::Director *director = platform::Director::getInstance();
        director->setFrameSize(500, 720);
        director->setSimulated(true);
        for (const char *folder :
             {"jiemian", "map", "monster", "loading", "manor", "guid", "paticles", "sound", "piecemeal"})
            platform::Files::addSearchPath(std::string(MANOR_RESOURCES_DIR) + "/" + folder);
        director->runWithScene(platform::Scene::create());
        registerRoutes();

        data::User::getInstance()->setGuide(true);
        data::User::getInstance()->setAutoBattle(true);
        data::Item::getInstance()->userItemPlus(110502, 1); // the carriage for six
        data::Item::getInstance()->userItemPlus(data::Crusade::FOOD_IID, 20);
        data::Crusade *crusade = data::Crusade::getInstance();
        crusade->packageIn(data::Crusade::FOOD_IID, 10);
        for (const auto &[rid, count] :
             {std::pair{110806, 2}, std::pair{110805, 2}, std::pair{110804, 1}, std::pair{110803, 1}}) {
            for (int i = 0; i < count; ++i)
                data::Role::getInstance()->addRole(rid);
            crusade->carriageIn(rid, count);
        }
        crusade->depart(110101);
    }
    ~BattleBench() {
        platform::Director::reset();
        Manor::destory();
        Notice::destoryInstance();
        SoundManager::destoryInstance();
        platform::Audio::reset();
    }
    BattleBench(const BattleBench &) = delete;
    BattleBench &operator=(const BattleBench &) = delete;

    static platform::VariantMap monster(int mid) { return data::Monster::getInstance()->getMonsterByMID(mid).asMap(); }

    // Opens the battle and steps one frame so it is on screen; the layer stays alive with the returned pointer.
    static std::shared_ptr<BattleLayer> open(const platform::VariantMap &row) {
        Navigator::toBattle(row, map_battle::exits());
        platform::Director::getInstance()->step(1.0f / 60);
        platform::Scene *scene = platform::Director::getInstance()->getRunningScene();
        platform::Node *layer = scene ? scene->getChildByName("BattleLayer") : nullptr;
        return layer ? std::dynamic_pointer_cast<BattleLayer>(layer->self()) : nullptr;
    }

    BenchSave save;
};

} // namespace bench_support
