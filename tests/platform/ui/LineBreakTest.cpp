// Chinese line breaking as readers expect it: closing punctuation never starts a line, opening punctuation never
// ends one, Latin words and numbers stay whole, and every line keeps within the width.
#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Checks where `Font::wrap` breaks lines, using widths measured with the same font that does the
// wrapping. One test compares exact breaks, one checks the rules over a whole paragraph, and one
// looks at how the last lines are balanced. Widths are mostly given in multiples of a full-width
// character, so the expected breaks do not hang on the pixel metrics of the font.
class LineBreak : public ui_test::UiFixture {};

// The default "|" makes the breaks visible in a comparison; an empty separator puts the paragraph
// back together. No lines give an empty string.
std::string joined(const std::vector<std::string> &lines, const char *between = "|") {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? between : "") + lines[i];
    return out;
}

TEST_F(LineBreak, PunctuationStaysWithItsWordsAndLatinStaysWhole) {
    TextStyle style;
    style.size = 20;
    const float em = Font::measure("中", style).width;
    // A zero width would turn every wrap width below into 0 and make the cases meaningless.
    ASSERT_GT(em, 0);
    struct Case {
        const char *name;
        const char *text;
        // Width of the line in full-width characters. The half in 5.5 leaves room for rounding:
        // five characters fit, a sixth does not.
        float ems;
        const char *lines;
    };
    // With "一二三四五，" the comma would be the sixth character, so 五 moves down with it and the first
    // line keeps four. Closing marks pull a character down; an opening quote moves down itself.
    // The space at a break belongs to neither line, as in "获得 Gold|奖励".
    const Case cases[] = {
        // A plain break would put "，" first on the second line: the character before it goes along.
        {"comma does not start a line", "一二三四五，六七", 5.5f, "一二三四|五，六七"},
        {"full stop does not start a line", "一二三四五。", 5.5f, "一二三四|五。"},
        {"a run of closing marks moves as one", "一二三四五！？", 5.5f, "一二三四|五！？"},
        {"enumeration comma", "一二三四五、六", 5.5f, "一二三四|五、六"},
        {"colon and semicolon", "一二三四五：六七八九十；", 5.5f, "一二三四|五：六七八|九十；"},
        {"closing quote", "一二三「四五」", 5.5f, "一二三「四|五」"},
        {"closing bracket", "一二三（四五）", 5.5f, "一二三（四|五）"},
        {"opening quote does not end a line", "一二三四『五六』", 5.5f, "一二三四|『五六』"},
        {"a number stays whole", "金币12345678", 5.5f, "金币|12345678"},
        {"a Latin word stays whole", "获得 Gold 奖励", 4.5f, "获得 Gold|奖励"},
        {"a Latin word moves whole", "获得金币 Gold", 4.5f, "获得金币|Gold"},
        {"fits on one line", "一二三", 5.5f, "一二三"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        style.wrapWidth = c.ems * em;
        const std::vector<std::string> lines = Font::wrap(c.text, style);
        EXPECT_EQ(c.lines, joined(lines));
    }
}

TEST_F(LineBreak, AParagraphKeepsEveryCharacterAndTheWidth) {
    TextStyle style;
    style.size = 26;
    // Room for about eleven characters at size 26, so the paragraph meets punctuation and numbers
    // at many breaks.
    style.wrapWidth = 300;
    const std::string text =
        "远征队每走一步，战争迷雾便散开一格（每一步都要消耗太空能量）。途中的怪物会与英雄自动战斗，"
        "胜利后可以拾取战利品，并在回城时带回庄园。第12关的守门人拥有3000点生命！";
    const std::vector<std::string> lines = Font::wrap(text, style);
    ASSERT_GT(lines.size(), 3u);
    // Exact equality works because this text has no spaces, which a break would swallow.
    EXPECT_EQ(text, joined(lines, ""));
    // Strings rather than chars, as each mark takes several bytes in UTF-8.
    const std::string closing[] = {"，", "。", "！", "？", "、", "；", "：", "」", "』", "）"};
    const std::string opening[] = {"「", "『", "（"};
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        // One pixel of tolerance for rounding.
        EXPECT_LE(Font::measure(line, style).width, style.wrapWidth + 1);
        for (const std::string &mark : closing)
            EXPECT_NE(0u, line.rfind(mark, 0)) << "starts with " << mark;
        // The length is compared first, since subtracting a longer mark from a shorter line would
        // wrap around the unsigned size.
        for (const std::string &mark : opening)
            EXPECT_FALSE(line.size() >= mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
                << "ends with " << mark;
    }
    // Joined with "|", a split number would read "30|00" and not be found.
    EXPECT_NE(std::string::npos, joined(lines).find("3000")) << "numbers are not split";
}

TEST_F(LineBreak, AShortLastLineIsEvenedOutWithoutAddingALine) {
    TextStyle style;
    style.size = 26;
    const float em = Font::measure("中", style).width;
    struct Case {
        const char *name;
        const char *text;
        float width;
        size_t lines;
    };
    // Eleven characters at 10.5 ems would break greedily into 10 and 1, and twenty-one into 10, 10
    // and 1. The line counts stay 2 and 3, but the stub has to grow.
    const Case cases[] = {
        // Greedy, "答。" would stand alone on the second line.
        {"the traveller's offer", "一位迷途的旅人请求借宿一晚，他愿意留下一些木材作为报答。", 680, 2},
        {"one character over", "一二三四五六七八九十一", 10.5f * em, 2},
        {"three lines and a stub", "一二三四五六七八九十一二三四五六七八九十一", 10.5f * em, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        style.wrapWidth = c.width;
        const std::vector<std::string> lines = Font::wrap(c.text, style);
        // Must hold before `lines.back()` is read below.
        ASSERT_EQ(c.lines, lines.size()) << joined(lines);
        EXPECT_EQ(c.text, joined(lines, ""));
        for (const std::string &line : lines)
            EXPECT_LE(Font::measure(line, style).width, c.width + 1) << line;
        // The last line fills at least a third of the width: of 10.5 ems that is 3.5, so four
        // full-width characters.
        EXPECT_GE(Font::measure(lines.back(), style).width * 3, c.width) << joined(lines);
    }
}

} // namespace
