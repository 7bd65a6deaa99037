// The text filler: good texts are filled, hostile or mismatched ones are shown as they stand.
#include "Classes/core/TextFormat.h"

#include <gtest/gtest.h>

using custom::FormatArg;
using custom::formatText;

// Runs the text filler over a table of formats and values. A format is filled only when its
// conversions are understood and agree with the values in number and kind; otherwise the whole
// text comes back unchanged, never half filled.
TEST(TextFormat, FillsMatchingTextsAndShowsOthersLiterally) {
    struct Case {
        const char *name;
        std::string format;
        std::vector<FormatArg> args;
        std::string expected;
    };
    const std::int64_t three = 3;
    // With one value, "%d and %d" keeps even its first conversion. An integer may widen into
    // "%.1f", but "%s" takes no number. 1e20 lies beyond a 64-bit integer, so it must be printed
    // as a floating value.
    const Case cases[] = {
        {"name and count", "出售了%s x%d", {std::string("铁锭"), three}, "出售了铁锭 x3"},
        {"count first", "制造了%d个%s", {three, std::string("零件")}, "制造了3个零件"},
        {"fixed point", "+%.0f", {12.6}, "+13"},
        {"integer into fixed", "%.1f", {three}, "3.0"},
        {"percent sign", "100%% 完成 %d", {three}, "100% 完成 3"},
        {"no conversions", "你好", {}, "你好"},
        {"too few values", "%d and %d", {three}, "%d and %d"},
        {"too many values", "%d", {three, three}, "%d"},
        {"wrong kind", "%d", {std::string("x")}, "%d"},
        {"string where number", "%s", {three}, "%s"},
        {"unknown conversion", "%n%d", {three}, "%n%d"},
        {"width is not understood", "%5d", {three}, "%5d"},
        {"trailing percent", "50%", {}, "50%"},
        {"pointer conversion", "%p", {three}, "%p"},
        {"long form", "%lld", {three}, "%lld"},
        {"huge fixed value", "%.0f", {1e20}, "100000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, formatText(c.format, c.args));
    }
}
