// Texts: Chinese measured and rendered with the CJK font, wrapping, bitmap-font descriptors.
#include <gtest/gtest.h>

#include "platform/tasks/Texture.h"
#include "platform/ui/BitmapFontDesc.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;

// Exercises text from measuring up to the widgets: `Font` measures, wraps and renders, and the
// labels and the input field build on it. Several checks compare two of these steps with each
// other, such as a measured width with that of the rendered texture, because layout relies on them
// agreeing. Sizes are tested as ranges where the font decides them and exactly where a descriptor
// or a caller does.
class TextTest : public ui_test::UiFixture {};

TEST_F(TextTest, ChineseTextHasASizeAndRendersPixels) {
    TextStyle style;
    style.size = 32;
    // Without a font file the checks below would say nothing about the text.
    ASSERT_FALSE(Font::defaultFontPath().empty());
    Size s = Font::measure("再按一次退出游戏", style);
    // Asks for 80% of the nominal width, 204.8 pixels, so missing or half-width glyphs fail while
    // font metrics have some play.
    EXPECT_GT(s.width, 8 * 32 * 0.8f); // eight full-width characters
    EXPECT_GT(s.height, 30);
    TexturePtr t = Font::render("再按一次退出游戏", style, Color3B::WHITE);
    ASSERT_TRUE(t);
    // The texture is as wide as the measured width with its fraction cut off, so a label's box and
    // its picture match.
    EXPECT_EQ(static_cast<int>(s.width), t->width());
    EXPECT_TRUE(logs.empty());
    // The same text again is the cached render.
    EXPECT_EQ(t, Font::render("再按一次退出游戏", style, Color3B::WHITE));
    // The colour is part of what identifies a cached render.
    EXPECT_NE(t, Font::render("再按一次退出游戏", style, Color3B::BLACK));
}

TEST_F(TextTest, MeasuringIsTheSameEveryTime) {
    TextStyle style;
    style.size = 26;
    Size a = Font::measure("采集了 : 木材x3，共: 12", style);
    // Resets the font state in between, so the second result cannot simply be left over from the
    // first.
    Font::reset();
    Size b = Font::measure("采集了 : 木材x3，共: 12", style);
    EXPECT_EQ(a, b);
}

TEST_F(TextTest, WrapsAtTheAreaWidthAndGrowsInHeight) {
    struct Case {
        const char *name;
        const char *text;
        float width;
        size_t lines;
    };
    // A line count of 0 stands for "more than one", where the exact number depends on the font. A
    // width of 0 means no limit, so only the "\n" characters break. Empty text still gives one
    // line.
    const Case cases[] = {
        {"fits", "金币", 600, 1},
        {"chinese wraps by character", "这是一段很长的说明文字，它需要在固定的宽度内折成好几行才能显示完整", 300, 0},
        {"latin wraps at spaces", "the quick brown fox jumps over the lazy dog", 200, 0},
        {"explicit breaks", "一\n二\n三", 0, 3},
        {"empty", "", 100, 1},
    };
    TextStyle style;
    style.size = 30;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        style.wrapWidth = c.width;
        std::vector<std::string> lines = Font::wrap(c.text, style);
        if (c.lines) {
            EXPECT_EQ(c.lines, lines.size());
        } else {
            EXPECT_GT(lines.size(), 1u);
        }
        // Breaks swallow spaces and newlines, so both sides are compared without them. Going byte
        // by byte is fine: in UTF-8 no byte of a longer character equals a space or a newline.
        auto withoutBreaks = [](std::string t) {
            std::string out;
            for (char ch : t)
                if (ch != ' ' && ch != '\n') out += ch;
            return out;
        };
        std::string joined;
        for (const auto &l : lines) {
            if (c.width > 0) {
                EXPECT_LE(Font::measure(l, style).width, c.width) << l;
            }
            EXPECT_TRUE(l.empty() || l.front() != ' ') << "a line starts with a space: " << l;
            joined += l;
        }
        // Wrapping loses no character.
        EXPECT_EQ(withoutBreaks(c.text), withoutBreaks(joined));
    }
    auto label = Text::create("这是一段很长的说明文字，它需要在固定的宽度内折成好几行才能显示完整", "", 30);
    // Taken before the area is set, while the text still stands on a single line.
    float oneLine = label->getContentSize().height;
    // A height of 0 leaves the height to the text; only the width is fixed.
    label->setTextAreaSize({300, 0});
    EXPECT_FLOAT_EQ(300, label->getContentSize().width);
    EXPECT_GT(label->getContentSize().height, 2 * oneLine);
}

TEST_F(TextTest, BitmapFontTakesSizeAndColourFromItsDescriptor) {
    BitmapFontDesc d = BitmapFontDesc::parse("info size=28 color=#ed5151 font=fonts/wqy-microhei.ttc\n");
    EXPECT_FLOAT_EQ(28, d.size);
    EXPECT_EQ(Color3B({237, 81, 81}), d.color);
    EXPECT_EQ("fonts/wqy-microhei.ttc", d.font);
    // Values that cannot be read leave the defaults, size 24 and white, and stray marks are passed
    // over.
    BitmapFontDesc junk = BitmapFontDesc::parse("size=abc color=#zz0000 ☃ =");
    EXPECT_FLOAT_EQ(24, junk.size);
    EXPECT_EQ(Color3B::WHITE, junk.color);

    auto label = TextBMFont::create("12", "text.fnt");
    EXPECT_EQ("text.fnt", label->getFntFile());
    // The label was given no size or colour; 26 and the colour below come from the descriptor.
    EXPECT_FLOAT_EQ(26, label->getTextStyle().size);
    EXPECT_EQ(Color3B({0xe9, 0xea, 0xd0}), label->getTextColor().rgb());
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(TextTest, TextFieldKeepsToItsMaximumInCharacters) {
    auto f = TextField::create("请输入名字");
    // Counts characters, not bytes: the four that fit below take twelve bytes in UTF-8.
    f->setMaxLength(4);
    std::vector<std::string> events;
    f->addEventListener([&events](TextField *, TextFieldEvent e) {
        // Indexed by the enum's value, so the names must stay in the order of `TextFieldEvent`.
        static const char *names[] = {"attach", "detach", "insert", "delete"};
        events.push_back(names[static_cast<int>(e)]);
    });
    EXPECT_EQ("", f->getString());
    // Through the base class the text on display is returned, while the field's own `getString`
    // gives what was typed.
    EXPECT_EQ("请输入名字", static_cast<TextBase *>(f.get())->getString()); // the placeholder shows
    f->attachWithIME();
    EXPECT_EQ(f.get(), TextField::focused());
    // Six characters come in and four are kept; the surplus is cut off rather than the whole input
    // refused.
    f->insertText("星际庄园主人");
    EXPECT_EQ("星际庄园", f->getString());
    f->insertText("x"); // full: nothing, no event
    // Removes one whole character, not its last byte.
    f->deleteBackward();
    EXPECT_EQ("星际庄", f->getString());
    f->detachWithIME();
    EXPECT_EQ(nullptr, TextField::focused());
    // One event for each call that changed something, in order; the refused "x" leaves no trace.
    EXPECT_EQ((std::vector<std::string>{"attach", "insert", "delete", "detach"}), events);
}

// A text shrunk to fit keeps to its area at any length, down to half its type; short texts keep their size.
TEST_F(TextTest, ShrinkToFitKeepsTheTextInsideItsArea) {
    // `fits` says whether the drawn text ends up inside the box, `shrunk` whether its type got
    // smaller. Ten characters at 30 need about 300 pixels, so an area of 200 takes them at about
    // 20. Two hundred W's do not fit into 100 even at the floor of 15, so they shrink and still
    // stick out.
    const struct {
        const char *what;
        std::string text;
        Size area;
        bool fits;
        bool shrunk;
    } cases[] = {
        {"a short name on one line", "木材", {200, 0}, true, false},
        {"a long name on one line", "简易工具包简易工具包", {200, 0}, true, true},
        {"a long sentence in a box", std::string(60 * 3, 'x') + "，还有中文的部分一起换行。", {300, 120}, true, true},
        {"past half the type it sticks out", std::string(200, 'W'), {100, 0}, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto label = Text::create(c.text, "", 30);
        label->setTextAreaSize(c.area);
        label->setShrinkToFit(true);
        const Rect drawn = label->drawnRect();
        const Size box = label->getContentSize();
        // `drawnRect` is compared with a box starting at 0, with half a pixel of slack on each
        // side.
        const bool inside = drawn.minX() >= -0.5f && drawn.maxX() <= box.width + 0.5f && drawn.minY() >= -0.5f &&
                            drawn.maxY() <= box.height + 0.5f;
        EXPECT_EQ(c.fits, inside) << drawn.size.width << "x" << drawn.size.height;
        EXPECT_EQ(c.shrunk, label->getTextStyle().size < 30);
        // The floor is half the requested size: 30 / 2 = 15.
        EXPECT_GE(label->getTextStyle().size, 15);
        EXPECT_FLOAT_EQ(30, label->getFontSize()) << "the size asked for stays what it was";
    }
    // Without the flag a fixed box lets the text run out of it, and the drawn box says so.
    auto plain = Text::create("简易工具包简易工具包", "", 30);
    plain->setTextAreaSize({200, 40});
    // Ten characters at 30 need two lines in a width of 200, which is more than 40 high.
    EXPECT_GT(plain->drawnRect().size.height, 40);
}
