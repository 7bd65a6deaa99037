// Seeded battles against the shipped monsters, for the balance tests and the balance report.
#include "tests/Classes/battle/BattleBalance.h"

#include "tests/Classes/battle/BattleFixture.h"

#include "Classes/battle/BattleController.h"
#include "Classes/battle/BattleLayer.h"
#include "Classes/data/Monster.h"
#include "platform/base/Random.h"
#include "platform/testing/Player.h"

namespace testing_support {

namespace {
// A battle still undecided after ten minutes counts as lost.
constexpr int kGiveUpFrames = 64 * 600;
} // namespace

bool partyBeats(const Party &party, int mid, unsigned seed) {
    BattleScene battle(party);
    platform::Random::shared().seed(seed);
    const platform::VariantMap row = data::Monster::getInstance()->getMonsterByMID(mid).asMap();
    BattleLayer *layer = battle.open(row);
    if (!layer) return false;
    const platform::NodePtr keep = layer->self();
    BattleController *controller = layer->getController();
    for (int i = 0; i < kGiveUpFrames && controller->getOutcome() == BattleController::Outcome::None; ++i)
        platform::testing::Player::stepFrames(1);
    return controller->getOutcome() == BattleController::Outcome::Won;
}

int winsOver(const Party &party, int mid, int seeds, unsigned first) {
    int wins = 0;
    for (int i = 0; i < seeds; ++i)
        wins += partyBeats(party, mid, first + static_cast<unsigned>(i)) ? 1 : 0;
    return wins;
}

} // namespace testing_support
