// Seeded battles against the shipped monsters, for the balance tests and the balance report.
#include "tests/Classes/battle/BattleBalance.h"

#include "tests/Classes/battle/BattleFixture.h"

#include "Classes/battle/BattleController.h"
#include "Classes/battle/BattleLayer.h"
#include "Classes/battle/Player.h"
#include "Classes/data/Monster.h"
#include "platform/base/Random.h"
#include "platform/testing/Player.h"

namespace testing_support {

namespace {
// A battle still undecided after ten minutes counts as lost.
constexpr int kGiveUpFrames = 64 * 600;
} // namespace

Played playOut(BattleScene &battle, const platform::VariantMap &row, unsigned seed) {
    Played out;
    // Seeding comes before open, so random draws made while the battle is being set up repeat with
    // the seed too.
    platform::Random::shared().seed(seed);
    BattleLayer *layer = battle.open(row);
    if (!layer) return out;
    // Holds the layer through the loop: the raw controller pointer is still read after the battle
    // ends, when the scene may already have been replaced.
    const platform::NodePtr keep = layer->self();
    BattleController *controller = layer->getController();
    int frames = 0;
    for (; frames < kGiveUpFrames && controller->getOutcome() == BattleController::Outcome::None; ++frames)
        platform::testing::Player::stepFrames(1);
    out.won = controller->getOutcome() == BattleController::Outcome::Won;
    const st_BaseData team = controller->getPlayer()->getBaseData();
    // A lost or undecided battle leaves 0, and the maxLife test guards the division; a win with
    // 150 of 200 life gives 0.75.
    out.lifeLeft = out.won && team.maxLife > 0 ? team.currentLife / team.maxLife : 0;
    out.seconds = static_cast<float>(frames) * platform::testing::Player::kFrame;
    return out;
}

bool partyBeats(const Party &party, int mid, unsigned seed) {
    // The default arguments switch auto battle on, which playOut relies on: it only steps frames
    // and taps nothing.
    BattleScene battle(party);
    return playOut(battle, data::Monster::getInstance()->getMonsterByMID(mid).asMap(), seed).won;
}

// With `seeds` at zero or below no battle is played and the result is 0.
int winsOver(const Party &party, int mid, int seeds, unsigned first) {
    int wins = 0;
    for (int i = 0; i < seeds; ++i)
        wins += partyBeats(party, mid, first + static_cast<unsigned>(i)) ? 1 : 0;
    return wins;
}

} // namespace testing_support
