// The shared helpers: widget search order, colours, angles, line breaks and the service reply check.
#include "Classes/shell/QuilUtils.h"

#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

// Checks the static helpers of QuilUtils on plain values and on nodes that hang in no running
// scene, so no fixture is needed. Most tests are tables of inputs and expected results, and
// SCOPED_TRACE names the failing row. Much of what they pin is the fallback for bad input: null
// for a node that is not found, white for a malformed colour, false for a malformed reply, and the
// unchanged text for a break that cannot be placed.
TEST(QuilUtils, FindsTheNodeItselfFirstThenDepthFirst) {
    auto root = platform::Node::create();
    root->setName("panel");
    auto first = platform::Node::create();
    auto grandchild = platform::ui::Text::create("深处");
    grandchild->setName("name");
    // The grandchild sits deeper than `second` but in the earlier branch. Depth-first order
    // reaches it first; a search level by level would return `second`.
    first->addChild(grandchild);
    auto second = platform::ui::Text::create("表层");
    second->setName("name");
    root->addChild(first);
    root->addChild(second);

    EXPECT_EQ(root.get(), QuilUtils::seekChildByName(root.get(), "panel"));
    EXPECT_EQ(grandchild.get(), QuilUtils::seekChildByName(root.get(), "name"));
    EXPECT_EQ(nullptr, QuilUtils::seekChildByName(root.get(), "missing"));
    EXPECT_EQ(nullptr, QuilUtils::seekChildByName(nullptr, "name"));
    EXPECT_EQ(grandchild.get(), QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(root.get(), "name"));
    // "panel" exists but is a plain node, so the typed search gives null and not a wrongly cast
    // pointer.
    EXPECT_EQ(nullptr, QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(root.get(), "panel"));
}

TEST(QuilUtils, ColoursFromText) {
    struct Case {
        const char *text;
        platform::Color3B colour;
    };
    // Each pair of hex digits is one channel, in either case: "#ed5151" is 0xed = 237, 0x51 = 81,
    // 81. A missing "#", too few digits or a non-hex digit gives white.
    const Case cases[] = {
        {"#ed5151", {237, 81, 81}},  {"#FFE13E", {255, 225, 62}}, {"#000000", {0, 0, 0}},
        {"ed5151", {255, 255, 255}}, {"#ed51", {255, 255, 255}},  {"#gg0000", {255, 255, 255}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.colour, QuilUtils::hexToColor3B(c.text));
    }
}

TEST(QuilUtils, QualityColours) {
    struct Case {
        int level;
        const char *hex;
    };
    // Levels 0 and 7 lie just outside the range with colours of its own and take the colour of
    // level 1.
    const Case cases[] = {{0, "#c1c1ca"}, {1, "#c1c1ca"}, {2, "#8AF2B3"}, {3, "#73D8F9"},
                          {4, "#ce49ff"}, {5, "#ffb034"}, {6, "#ee4225"}, {7, "#c1c1ca"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(QuilUtils::hexToColor3B(c.hex), QuilUtils::hexToColor3BByLevel(c.level));
    }
}

TEST(QuilUtils, ServiceReplyCheck) {
    struct Case {
        const char *json;
        int expected;
        bool ok;
    };
    // The code may be an integer or its exact decimal text. 1.0 is refused although equal in
    // value, and "01" because the text differs. The last row has the right code but is refused for
    // its nesting.
    const Case cases[] = {
        {R"({"code":1})", 1, true},    {R"({"code":"1"})", 1, true},
        {R"({"code":1.0})", 1, false}, {R"({"code":2})", 1, false},
        {R"({"data":1})", 1, false},   {"not json", 1, false},
        {R"([1])", 1, false},          {R"({"code":"01"})", 1, false},
        {R"({"code":-3})", -3, true},  {R"({"code":1,"x":[[[[[[[[[]]]]]]]]]})", 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(c.ok, QuilUtils::reqResultCompare(c.json, c.expected));
    }
    // A hostile reply nested far deeper than any reply, well inside the reply size cap.
    EXPECT_FALSE(QuilUtils::reqResultCompare(std::string(160000, '['), 0));
}

TEST(QuilUtils, LineBreaksNeverSplitACharacter) {
    struct Case {
        const char *text;
        int n;
        const char *out;
    };
    // `n` counts bytes from the end: with six bytes and n = 2 the break goes in at 6 - 2 = 4.
    // Zero, a negative number or the whole length would leave one side empty or lie outside the
    // text, so it comes back unchanged.
    const Case cases[] = {
        {"abcdef", 2, "abcd\nef"},
        {"abcdef", 0, "abcdef"},
        {"abcdef", 6, "abcdef"},
        {"abcdef", -1, "abcdef"},
        // "庄园" is six bytes: two bytes before the end falls inside "园", so the break moves to its start.
        {"庄园", 2, "庄\n园"},
        {"庄园", 3, "庄\n园"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.out, QuilUtils::insertEnterInChineseStr(c.text, c.n));
    }
}

TEST(QuilUtils, NumbersAndAngles) {
    EXPECT_EQ("2.5", QuilUtils::autoKeepToString(2.5f));
    EXPECT_EQ("3", QuilUtils::autoKeepToString(3.0f));
    // Two equal points have no direction; the result is defined as 0.
    EXPECT_FLOAT_EQ(0, QuilUtils::getAngleTwoPoint({1, 1}, {1, 1}));
    // The helper turns radians into degrees with 3.14 for pi, so straight up is about 90.046 and
    // not 90; the tolerance of 1e-3 tells the two apart.
    EXPECT_NEAR(90 * 3.14159265f / 3.14f, QuilUtils::getAngleTwoPoint({0, 0}, {0, 5}), 1e-3);
    EXPECT_NEAR(0, QuilUtils::getAngleTwoPoint({0, 0}, {5, 0}), 1e-5);
}
