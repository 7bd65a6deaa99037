// The tips layer's bubbles on a bare scene: wherever the player pressed last and however many lines come at
// once, bubbles on view never cover one another nor the pressed spot, a message reads top to bottom, and every
// line is shown in the end.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/shell/Tips.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using platform::testing::Player;
using testing_support::ShellScene;

namespace {

struct Bubble {
    std::string text;
    platform::Rect box;
};

std::vector<Bubble> bubblesOnView(platform::Node *tips) {
    std::vector<Bubble> out;
    for (const platform::NodePtr &bubble : tips->getChildren())
        if (bubble->getName() == "tip" && Player::isVisible(bubble.get()))
            out.push_back({Player::textOf(bubble->getChildByName("tipText")), Player::onScreenRect(bubble.get())});
    return out;
}

// Strictly overlapping: bubbles that only touch along an edge are apart.
bool overlap(const platform::Rect &a, const platform::Rect &b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The number of a line "line N".
int lineNumber(const std::string &text) { return std::stoi(text.substr(5)); }

} // namespace

TEST(Tips, BubblesKeepOffEachOtherAndThePressedSpotAndReadTopToBottom) {
    // A button pressed is about 88 high: the bubbles keep off its whole height.
    constexpr float kButtonHalf = 44;
    struct Case {
        const char *name;
        float frameWidth, frameHeight;
        std::optional<float> pressY; // in design units, none for no press
        int lines;
    };
    const Case cases[] = {
        {"no press, a long message", 500, 720, std::nullopt, 6},
        {"pressed below the middle, in the bubbles' way", 500, 720, 505, 4},
        {"pressed at the middle", 500, 720, 691, 4},
        {"pressed just under the middle, many lines", 500, 720, 800, 12},
        {"pressed high, out of the way", 500, 720, 1200, 3},
        {"pressed low, out of the way", 500, 720, 120, 3},
        {"a wide window with no room above the press", 720, 500, 333, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellScene shell;
        platform::Director::getInstance()->setFrameSize(c.frameWidth, c.frameHeight);
        auto tips = Tips::create();
        shell.scene()->addChild(tips, 52, "tips");
        const platform::Rect window = Player::window();
        if (c.pressY) Player::tapAt({window.size.width / 2, *c.pressY});
        std::string message;
        std::vector<std::string> lines;
        for (int i = 1; i <= c.lines; ++i) {
            lines.push_back("line " + std::to_string(i));
            message += lines.back() + "\n";
        }
        tips->show(message);

        std::set<std::string> seen;
        std::string fault; // the first one seen
        auto note = [&fault](const std::string &what) {
            if (fault.empty()) fault = what;
        };
        for (int frame = 0; frame < 64 * (4 + 3 * c.lines); ++frame) {
            const std::vector<Bubble> bubbles = bubblesOnView(tips.get());
            for (std::size_t i = 0; i < bubbles.size(); ++i) {
                const Bubble &a = bubbles[i];
                seen.insert(a.text);
                if (c.pressY && a.box.minY() < *c.pressY + kButtonHalf && a.box.maxY() > *c.pressY - kButtonHalf)
                    note(a.text + " covers the pressed spot at frame " + std::to_string(frame));
                for (std::size_t j = i + 1; j < bubbles.size(); ++j) {
                    const Bubble &b = bubbles[j];
                    if (overlap(a.box, b.box))
                        note(a.text + " and " + b.text + " overlap at frame " + std::to_string(frame));
                    // The lines are numbered in reading order: the smaller number is the higher bubble.
                    const bool aFirst = lineNumber(a.text) < lineNumber(b.text);
                    if (aFirst != (a.box.midY() > b.box.midY()))
                        note(a.text + " and " + b.text + " read out of order at frame " + std::to_string(frame));
                }
            }
            Player::stepFrames(1);
        }
        EXPECT_TRUE(fault.empty()) << fault;
        EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), seen);
        EXPECT_TRUE(bubblesOnView(tips.get()).empty());
        EXPECT_EQ(0, tips->waiting());
    }
}
