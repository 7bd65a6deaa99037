// Tips over the screens of a grown manor, played by finger: the tips that follow a press on a button in their
// way never cover it while they drift, and tips that come together never cover one another and read top to
// bottom.
#include "tests/e2e/GrownManor.h"

#include "Classes/manor/Manor.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using platform::testing::Player;
using testing_support::GrownManor;
using testing_support::GrownManorTest;

namespace {

constexpr int kFarmer = 110101;

void collectBubbles(const platform::NodePtr &node, std::vector<platform::NodePtr> &out) {
    if (!node->isVisible()) return;
    if (node->getName() == "tip") out.push_back(node);
    for (const platform::NodePtr &child : node->getChildren())
        collectBubbles(child, out);
}

std::vector<platform::NodePtr> bubblesOnView() {
    std::vector<platform::NodePtr> out;
    for (const platform::NodePtr &child : platform::Director::getInstance()->getRunningScene()->getChildren())
        collectBubbles(child, out);
    return out;
}

std::string textOf(const platform::NodePtr &bubble) { return Player::textOf(bubble->getChildByName("tipText")); }

bool overlap(const platform::Rect &a, const platform::Rect &b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// What went wrong first while the tips drifted, and every text they showed.
struct TipWatch {
    std::string fault;
    std::vector<std::string> seen;
    bool saw(const std::string &part) const {
        return std::any_of(seen.begin(), seen.end(), [&](const std::string &s) { return s.find(part) != s.npos; });
    }
};

// Taps `button` and steps `seconds` frame by frame: the bubbles that came after the tap must stay off the button,
// no two bubbles on view may overlap, and of `readingOrder` (lines of one message) those on view together must
// be top to bottom.
TipWatch tapAndWatch(platform::Node *button, float seconds, const std::vector<std::string> &readingOrder = {}) {
    TipWatch watch;
    const platform::Rect pressed = Player::onScreenRect(button);
    // Held, so that no later bubble can take the place of one that was already on view.
    const std::vector<platform::NodePtr> before = bubblesOnView();
    Player::tapAt(Player::tapPoint(button));
    auto note = [&watch](const std::string &what) {
        if (watch.fault.empty()) watch.fault = what;
    };
    const auto rank = [&readingOrder](const std::string &text) {
        return std::find(readingOrder.begin(), readingOrder.end(), text) - readingOrder.begin();
    };
    for (int frame = 0; frame < static_cast<int>(seconds / Player::kFrame); ++frame) {
        const std::vector<platform::NodePtr> bubbles = bubblesOnView();
        for (std::size_t i = 0; i < bubbles.size(); ++i) {
            const std::string text = textOf(bubbles[i]);
            const platform::Rect box = Player::onScreenRect(bubbles[i].get());
            if (std::find(watch.seen.begin(), watch.seen.end(), text) == watch.seen.end()) watch.seen.push_back(text);
            const bool came = std::find(before.begin(), before.end(), bubbles[i]) == before.end();
            if (came && overlap(box, pressed)) note(text + " covers the button at frame " + std::to_string(frame));
            for (std::size_t j = i + 1; j < bubbles.size(); ++j) {
                const std::string other = textOf(bubbles[j]);
                const platform::Rect otherBox = Player::onScreenRect(bubbles[j].get());
                if (overlap(box, otherBox)) note(text + " and " + other + " overlap at frame " + std::to_string(frame));
                const auto a = rank(text), b = rank(other);
                const auto known = static_cast<std::ptrdiff_t>(readingOrder.size());
                if (a < known && b < known && (a < b) != (box.midY() > otherBox.midY()))
                    note(text + " and " + other + " read out of order at frame " + std::to_string(frame));
            }
        }
        Player::stepFrames(1);
    }
    return watch;
}

class TipPlacement : public GrownManorTest {};

} // namespace

TEST(TipsAfterAPress, NeverCoverTheButtonInTheirWay) {
    struct Case {
        const char *name;
        const char *opener;
        int layer;
        const char *rowText; // the row the button is in, none for a button of its own
        const char *button;
        const char *tipPart; // what the tips that follow show
    };
    const Case cases[] = {
        {"采集 on the collection panel", "collectionTextArea", Manor::COLLECTION, nullptr, "collectionBtnArea",
         "采集了: 木材 x"},
        {"a shop row in the middle of the screen", "storeBtnArea", Manor::SHOP, "清水", "namebackArea", "清水"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GrownManor manor;
        manor.start();
        manor.openFromMain(c.opener);
        // What the opening brought has drifted away.
        Player::stepSeconds(4);
        ASSERT_TRUE(bubblesOnView().empty());
        platform::Node *screen = GrownManor::screen(c.layer);
        platform::Node *button =
            c.rowText ? GrownManor::inRow(screen, c.rowText, c.button) : GrownManor::named(screen, c.button);
        ASSERT_NE(nullptr, button);
        ASSERT_EQ("", Player::whyUnreachable(button));
        const TipWatch watch = tapAndWatch(button, 4);
        EXPECT_TRUE(watch.fault.empty()) << watch.fault;
        EXPECT_TRUE(watch.saw(c.tipPart)) << ::testing::PrintToString(watch.seen);
    }
}

TEST_F(TipPlacement, TheIdleWorkersHintAndAGatheringTogetherNeverCoverOneAnother) {
    start();
    openFromMain("collectionTextArea");
    // A fifth idle worker brings the two-line hint the next time the panel opens.
    tapNode(inRow(screen(Manor::COLLECTION), "农夫", "decreaseBtnArea"));
    Player::stepSeconds(4);
    ASSERT_EQ(3, workers(kFarmer));
    tapNode(named(screen(Manor::COLLECTION), "gobackArea"));
    Player::stepSeconds(1);
    openFromMain("collectionTextArea");
    const std::string idle = "还有5名工人空闲", howTo = "点击工人旁边的加号，给他们安排工作";
    const TipWatch watch = tapAndWatch(named(screen(Manor::COLLECTION), "collectionBtnArea"), 6, {idle, howTo});
    EXPECT_TRUE(watch.fault.empty()) << watch.fault;
    EXPECT_TRUE(watch.saw(idle) && watch.saw(howTo) && watch.saw("采集了: 木材 x") && watch.saw("采集了: 麦子 x"))
        << ::testing::PrintToString(watch.seen);
}
