// Trimming and splitting texts.
#include "Classes/core/String.h"

#include <gtest/gtest.h>

using webdevlib::String;

TEST(Trim, RemovesBlanksAtBothEnds) {
    struct Case {
        std::string in, out;
    };
    // Vertical tab and form feed count as blanks too, while the blank between two words stays. The
    // last case ends in multi-byte characters, whose bytes must not be taken for blanks.
    const Case cases[] = {
        {"\t x \r\n", "x"}, {"   ", ""}, {"", ""}, {"a b", "a b"}, {"\v\fx y\f", "x y"}, {"物品 ", "物品"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        // trim changes its argument in place, so the case's text is copied first.
        std::string s = c.in;
        webdevlib::trim(s);
        EXPECT_EQ(c.out, s);
    }
    // The member form is told what to strip and returns the result: both dashes go at each end,
    // not just the outermost.
    String custom("--x--");
    EXPECT_EQ("x", custom.trim("-"));
}

TEST(Split, ByWholeSeparatorDroppingEmptyPieces) {
    struct Case {
        std::string text, sep;
        std::vector<std::string> pieces;
    };
    // An empty separator yields no pieces at all, even for "abc", whereas a separator that does
    // not occur yields the whole text. With "::" the lone colon in "2:3" is no cut, as the
    // separator must match whole.
    const Case cases[] = {
        {"a  b ", " ", {"a", "b"}},
        {"", " ", {}},
        {"abc", "", {}},
        {"1,,2", ",", {"1", "2"}},
        {"1::2:3", "::", {"1", "2:3"}},
        {",,,", ",", {}},
        {"no sep", "|", {"no sep"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + "/" + c.sep);
        // The limit 0 means no limit on the number of pieces.
        std::vector<String> got = String(c.text).split(c.sep, 0, String::DROP_EMPTY, String::WHOLE_SEP);
        EXPECT_EQ(c.pieces, std::vector<std::string>(got.begin(), got.end()));
    }
}

TEST(Split, OtherModes) {
    auto strings = [](const std::vector<String> &v) { return std::vector<std::string>(v.begin(), v.end()); };
    EXPECT_EQ((std::vector<std::string>{"1", "", "2"}), strings(String("1,,2").split(",", 0, String::KEEP_EMPTY)));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}),
              strings(String("a;b,c").split(",;", 0, String::DROP_EMPTY, String::ANY_CHAR)));
    // The limit counts pieces, not cuts: with 2 there is one cut, and the rest, "b,c", stays whole
    // with its comma.
    EXPECT_EQ((std::vector<std::string>{"a", "b,c"}), strings(String("a,b,c").split(",", 2)));
}

TEST(AppendQuoted, DoublesTheQuoteInsideAndLeavesTheOtherKind) {
    struct Case {
        std::string text;
        char quote;
        std::string out;
    };
    // Quotes inside are doubled before the outer pair is added: two single quotes become four, and
    // the pair makes six. An empty text still gets its pair.
    const Case cases[] = {
        {"O'Brien", '\'', "'O''Brien'"}, {"a\"b", '"', "\"a\"\"b\""},
        {"'\"'", '"', "\"'\"\"'\""},     {"", '\'', "''"},
        {"''", '\'', "''''''"},          {"太空能量", '\'', "'太空能量'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The text already in the string shows that the call appends and does not overwrite.
        std::string out = "x=";
        webdevlib::appendQuoted(out, c.text, c.quote);
        EXPECT_EQ("x=" + c.out, out);
    }
}

TEST(WithoutControls, TakesOutWhatWouldBreakALineAndKeepsTheRest) {
    struct Case {
        std::string in, out;
    };
    // The case with the zero byte passes its length, 5, because a plain literal would end at that
    // byte and test only "a".
    const Case cases[] = {
        {"领航者", "领航者"},
        {"领\n航\r者", "领航者"},
        {std::string("a\0b\x1f\x7f", 5), "ab"},
        {"x\u0085y\u009fz", "xyz"},         // C1 controls
        {"行\u2028一\u2029二", "行一二"},   // line and paragraph separators
        {"é\u00a0\u2027", "é\u00a0\u2027"}, // their neighbours stay
        {"\xc2", "\xc2"},                   // a cut-off sequence is left for the font to show
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.out, webdevlib::withoutControls(c.in));
    }
}
