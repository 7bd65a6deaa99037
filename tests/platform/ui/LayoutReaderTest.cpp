// Layout files: kinds and names, layout for any window height, and malformed files refused with a clear line.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/ProgressTimer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/TempDir.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Turns layout JSON into node trees and checks the result by looking nodes up by name. Most tests
// hand over the text itself with a file name that serves for messages and a window size; the
// others name a file and let the search paths find it. Refusals have two halves, a null root and a
// line in `logs`, which the fixture fills with warnings and worse. The text translator is state
// shared by all builds, so a test that sets one takes it away again. This first layout serves both
// the kinds test and the translator test.
const char *kEveryKind = R"({
  "kind": "layout", "name": "Panel", "size": [960, 1280], "percentSize": [1, 1], "bgColor": "#000000",
  "children": [
    {"kind": "node", "name": "plain"},
    {"kind": "text", "name": "label", "text": "金币", "fontSize": 30, "color": "#ed5151"},
    {"kind": "bmfont", "name": "digits", "text": "12", "fnt": "weiruanyahei.fnt"},
    {"kind": "image", "name": "pic", "image": "icon_gold.png"},
    {"kind": "button", "name": "btn", "normal": "btn_normal.png", "title": "确定"},
    {"kind": "slider", "name": "musicSlider", "percent": 40},
    {"kind": "checkbox", "name": "autoBtn", "selected": true},
    {"kind": "textfield", "name": "TextField_1", "placeholder": "名字", "maxLength": 6},
    {"kind": "scrollview", "name": "scroll", "size": [400, 300], "innerSize": [400, 900]},
    {"kind": "listview", "name": "list", "size": [400, 300], "bgColor": "#2a2f44", "children": [{"kind": "layout", "name": "row", "size": [400, 50]}]},
    {"kind": "loadingbar", "name": "LoadingBar_1", "image": "bar_green.png", "percent": 25},
    {"kind": "progress", "name": "ring", "image": "difangcd.png", "percent": 50},
    {"kind": "sprite", "name": "arrow", "image": "arrow.png"},
    {"kind": "particle", "name": "Particle_1", "file": "quiltouch.plist"},
    {"kind": "layout", "name": "hidden", "visible": false, "tag": 7, "z": 3, "userData": "x"}
  ]
})";

// True only when the name is found and the node is a `T`, since the lookup returns null for either
// miss. As a plain function with the same signature for each `T`, it can sit in a table of cases.
template <typename T> bool is(Node *root, const char *name) { return seekByName<T>(root, name) != nullptr; }

} // namespace

class LayoutReaderTest : public ui_test::UiFixture {};

TEST_F(LayoutReaderTest, BuildsEveryKindUnderItsName) {
    // The text is passed in directly; "kinds.json" is the name a complaint would carry.
    NodePtr root = LayoutReader::createNodeFromText(kEveryKind, "kinds.json", Size(960, 1280));
    ASSERT_TRUE(root);
    // Borrowed from `root`, which keeps the tree alive until the test ends.
    Node *r = root.get();
    struct Case {
        const char *name;
        // Holds one instance of `is<T>`, so rows that check different types share one loop.
        std::function<bool(Node *, const char *)> kind;
    };
    // Covers the root and its children except "hidden", whose flags are checked one by one further
    // down. Finding "Panel" shows that the search includes the node it starts from.
    const Case cases[] = {
        {"Panel", is<Layout>},       {"plain", is<Widget>},     {"label", is<Text>},
        {"digits", is<TextBMFont>},  {"pic", is<ImageView>},    {"btn", is<Button>},
        {"musicSlider", is<Slider>}, {"autoBtn", is<CheckBox>}, {"TextField_1", is<TextField>},
        {"scroll", is<ScrollView>},  {"list", is<ListView>},    {"LoadingBar_1", is<LoadingBar>},
        {"ring", is<ProgressTimer>}, {"arrow", is<Sprite>},     {"Particle_1", is<ParticleSystem>},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.kind(r, c.name));
    }
    // A lookup of the wrong type is empty, not a bad cast.
    EXPECT_EQ(nullptr, seekByName<Button>(r, "label"));
    // A bitmap-font label does not count as a `Text`, so code that wants either has to ask for the
    // right one.
    EXPECT_EQ(nullptr, seekByName<Text>(r, "digits"));
    EXPECT_EQ(nullptr, seekByName(r, "missing"));

    EXPECT_EQ("金币", seekByName<Text>(r, "label")->getString());
    // "#ed5151" is read as three hex pairs: ed, 51, 51.
    EXPECT_EQ(Color3B({0xed, 0x51, 0x51}), seekByName<Text>(r, "label")->getTextColor().rgb());
    EXPECT_EQ(40, seekByName<Slider>(r, "musicSlider")->getPercent());
    EXPECT_TRUE(seekByName<CheckBox>(r, "autoBtn")->isSelected());
    EXPECT_EQ(6, seekByName<TextField>(r, "TextField_1")->getMaxLength());
    EXPECT_FLOAT_EQ(25, seekByName<LoadingBar>(r, "LoadingBar_1")->getPercent());
    // Children written under a listview become its items; the single "row" gives a count of 1.
    EXPECT_EQ(1u, seekByName<ListView>(r, "list")->getItems().size());
    // The background colour is optional. `value_or` turns an unset one into a plain mismatch
    // instead of a read of an empty value.
    EXPECT_EQ(Color3B({0x2a, 0x2f, 0x44}), seekByName<ListView>(r, "list")->getBackGroundColor().value_or(Color3B()));
    // The inner height of 900 is kept apart from the visible height of 300.
    EXPECT_FLOAT_EQ(900, seekByName<ScrollView>(r, "scroll")->getInnerContainerSize().height);
    // The file says nothing about touch for this button, so a button has to come out touchable by
    // default.
    EXPECT_TRUE(seekByName<Button>(r, "btn")->isTouchEnabled());
    EXPECT_EQ("确定", seekByName<Button>(r, "btn")->getTitleText());
    // An invisible node can still be found by name.
    Node *hidden = seekByName(r, "hidden");
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(7, hidden->getTag());
    EXPECT_EQ(3, hidden->getLocalZOrder());
    EXPECT_EQ("x", hidden->getUserData().asString());
    // A well-formed file must build without a single warning. The streamed `logs.front()` is
    // evaluated only when the check fails, that is, when there is a first line.
    EXPECT_TRUE(logs.empty()) << logs.front();
}

// One text is built at two window heights, so fixed margins, fractions of the parent and stretched
// sizes each have to follow the height in their own way.
TEST_F(LayoutReaderTest, LaysOutForAnyWindowHeight) {
    const char *text = R"({
      "kind": "layout", "name": "Panel", "size": [960, 1280], "percentSize": [1, 1],
      "children": [
        {"kind": "layout", "name": "top", "size": [960, 100], "anchor": [0, 0], "margin": {"top": 0}},
        {"kind": "layout", "name": "bottom", "size": [960, 100], "anchor": [0, 0], "margin": {"bottom": 20}},
        {"kind": "image", "name": "mid", "size": [10, 10], "percentPos": [0.5, 0.5]},
        {"kind": "layout", "name": "body", "anchor": [0, 0], "margin": {"left": 0, "right": 0, "top": 100, "bottom": 120}},
        {"kind": "layout", "name": "half", "size": [10, 10], "percentSize": [0.5, null]}
      ]
    })";
    struct Case {
        float height;
        float topY, midY, bodyHeight;
    };
    // Y grows upwards. For 1280, "top" lies at 1280 - 0 - 100 = 1180, "mid" at half, 640, and
    // "body" keeps 1280 - 100 - 120 = 1060 of height. For 1382.4 the same sums give 1282.4, 691.2
    // and 1162.4.
    const Case cases[] = {{1280, 1180, 640, 1060}, {1382.4f, 1282.4f, 691.2f, 1162.4f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        NodePtr root = LayoutReader::createNodeFromText(text, "heights.json", Size(960, c.height));
        ASSERT_TRUE(root);
        // The root's percentSize of [1, 1] wins over its written size of 1280.
        EXPECT_FLOAT_EQ(c.height, root->getContentSize().height);
        EXPECT_FLOAT_EQ(c.topY, seekByName(root.get(), "top")->getPositionY());
        // A bottom margin with a zero anchor is the y position itself, whatever the height.
        EXPECT_FLOAT_EQ(20, seekByName(root.get(), "bottom")->getPositionY());
        EXPECT_FLOAT_EQ(c.midY, seekByName(root.get(), "mid")->getPositionY());
        EXPECT_FLOAT_EQ(480, seekByName(root.get(), "mid")->getPositionX());
        EXPECT_FLOAT_EQ(c.bodyHeight, seekByName(root.get(), "body")->getContentSize().height);
        // "body" has no size in the file: left and right margins of 0 stretch it to the full 960.
        EXPECT_FLOAT_EQ(960, seekByName(root.get(), "body")->getContentSize().width);
        // A null in percentSize leaves that axis alone: the width becomes 0.5 * 960 = 480 and the
        // height stays 10.
        EXPECT_EQ(Size(480, 10), seekByName(root.get(), "half")->getContentSize());
    }
}

TEST_F(LayoutReaderTest, ResizingTheRootLaysItOutAgain) {
    const char *text = R"({"kind": "layout", "name": "Panel", "size": [960, 1280],
      "children": [{"kind": "layout", "name": "top", "size": [960, 100], "anchor": [0, 0], "margin": {"top": 0}}]})";
    // This root has no percentSize, so the later change of height comes from `setSize` alone.
    NodePtr root = LayoutReader::createNodeFromText(text, "resize.json", Size(960, 1280));
    ASSERT_TRUE(root);
    EXPECT_FLOAT_EQ(1180, seekByName(root.get(), "top")->getPositionY());
    // The screens' "size to the window, then lay out".
    static_cast<Widget *>(root.get())->setSize(Size(960, 1382.4f));
    // `setSize` has to place the children again by itself, as no other layout call is made: 1382.4
    // - 0 - 100 = 1282.4.
    EXPECT_FLOAT_EQ(1282.4f, seekByName(root.get(), "top")->getPositionY());
}

// Each row breaks one thing. The reader has to return null and log exactly one line that carries
// both the file name and the row's `mentions`.
TEST_F(LayoutReaderTest, MalformedFileGivesNullAndOneLineNamingFileAndFault) {
    struct Case {
        const char *name;
        const char *text;
        // A piece of the expected message, not the whole of it, so the wording around it may
        // change.
        const char *mentions;
    };
    // Faults inside the tree are located by a path of node names joined with "/". The 7 in the
    // nested row is no object and has no name, so the path ends at its parent, "a/b".
    const Case cases[] = {
        {"not json", "this is not json", "not JSON"},
        {"truncated", R"({"kind": "layout", "children": [)", "not JSON"},
        {"array root", "[1, 2]", "not a JSON object"},
        {"unknown kind", R"({"kind": "wobble", "name": "w"})", "unknown kind \"wobble\""},
        {"size of text", R"({"kind": "layout", "size": "big"})", "\"size\""},
        {"negative size", R"({"kind": "layout", "size": [-5, 10]})", "\"size\""},
        {"children not array", R"({"kind": "layout", "children": {}})", "\"children\""},
        {"bad colour", R"({"kind": "layout", "children": [{"kind": "image", "name": "i", "color": "red"}]})",
         "node \"i\": \"color\""},
        {"bad nested child", R"({"kind": "layout", "name": "a", "children": [{"name": "b", "children": [7]}]})",
         "node \"a/b\""},
        {"huge number", R"({"kind": "layout", "pos": [1e300, 0]})", "\"pos\""},
        {"bad enum", R"({"kind": "loadingbar", "direction": "up"})", "\"direction\""},
        {"missing nested layout", R"({"kind": "project", "name": "ProjectNode_1", "file": "nothere.csb"})",
         "nothere.csb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the count afresh, or the lines of earlier rows would add up.
        logs.clear();
        EXPECT_EQ(nullptr, LayoutReader::createNodeFromText(c.text, "broken.json", Size(960, 1280)));
        // An ASSERT, because the next checks index `logs[0]`; a failure here ends the test with
        // the remaining rows unread.
        ASSERT_EQ(1u, logs.size());
        EXPECT_NE(std::string::npos, logs[0].find("broken.json")) << logs[0];
        EXPECT_NE(std::string::npos, logs[0].find(c.mentions)) << logs[0];
    }
}

// Two depths are tried: one that would overflow a stack if followed by plain recursion, and one
// that is valid JSON just too deep for a layout.
TEST_F(LayoutReaderTest, DeepNestingIsRefusedNotACrash) {
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "{\"children\": [";
    // The brackets are never closed, so this text would be refused anyway; what counts is that the
    // call returns at all.
    NodePtr root = LayoutReader::createNodeFromText(deep, "deep.json");
    EXPECT_EQ(nullptr, root);
    std::string nested = "{\"name\": \"n\"}";
    // Wraps the leaf from the inside out, 80 times and properly closed, so depth is the only thing
    // to complain about.
    for (int i = 0; i < 80; ++i)
        nested = "{\"children\": [" + nested + "]}";
    // Drops whatever the first text reported, so that the count below belongs to the second.
    logs.clear();
    EXPECT_EQ(nullptr, LayoutReader::createNodeFromText(nested, "nested.json"));
    ASSERT_EQ(1u, logs.size());
    EXPECT_NE(std::string::npos, logs[0].find("deeper than 64"));
}

// Callers may go on using ".csb" names: the reader finds the JSON layout for them, and a name
// without a file is reported as it was asked for.
TEST_F(LayoutReaderTest, CsbNameResolvesToOurJsonAndMissingFileIsReported) {
    NodePtr root = LayoutReader::createNode("demo/demo.csb");
    ASSERT_TRUE(root);
    EXPECT_TRUE(seekByName<ListView>(root.get(), "demoList"));
    logs.clear();
    EXPECT_EQ(nullptr, LayoutReader::createNode("nothing.csb"));
    ASSERT_EQ(1u, logs.size());
    EXPECT_NE(std::string::npos, logs[0].find("nothing.csb"));
}

TEST_F(LayoutReaderTest, NestedLayoutThatIncludesItselfIsRefused) {
    testing_support::TempDir dir;
    {
        std::FILE *f = std::fopen((dir.path() / "loop.json").c_str(), "w");
        // "loop.csb" resolves to loop.json, the very file being written, so reading it leads
        // straight back to itself.
        std::fputs(R"({"kind": "project", "name": "again", "file": "loop.csb"})", f);
        // Closing flushes the buffered text; the reader opens the file by name below and must find
        // it complete.
        std::fclose(f);
    }
    // The folder stays on the search path until the fixture resets `Files` in TearDown.
    Files::addSearchPath(dir.path().string());
    EXPECT_EQ(nullptr, LayoutReader::createNode("loop.csb"));
    // The number of lines is left open here; only the last one has to name the loop.
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(std::string::npos, logs.back().find("includes itself"));
}

TEST_F(LayoutReaderTest, TextsShowAsTheTranslatorSaysUntilItIsTakenAway) {
    // The angle brackets make it visible which strings passed through the translator.
    LayoutReader::setTextTranslator([](const std::string &text) { return "<" + text + ">"; });
    NodePtr translated = LayoutReader::createNodeFromText(kEveryKind, "kinds.json", Size(960, 1280));
    // Taken away before any check can end the test early: the fixture's TearDown does not touch
    // the translator, so it would leak into later tests. It also shows that texts are translated
    // while building, as the first tree keeps its brackets.
    LayoutReader::setTextTranslator(nullptr);
    NodePtr asWritten = LayoutReader::createNodeFromText(kEveryKind, "kinds.json", Size(960, 1280));
    ASSERT_TRUE(translated && asWritten);
    EXPECT_EQ("<金币>", seekByName<Text>(translated.get(), "label")->getString());
    EXPECT_EQ("<12>", seekByName<TextBMFont>(translated.get(), "digits")->getString());
    EXPECT_EQ("<确定>", seekByName<Button>(translated.get(), "btn")->getTitleText());
    // A field's placeholder is translated too, not just labels and titles.
    EXPECT_EQ("<名字>", seekByName<TextField>(translated.get(), "TextField_1")->getPlaceHolder());
    EXPECT_EQ("金币", seekByName<Text>(asWritten.get(), "label")->getString());
    EXPECT_EQ("确定", seekByName<Button>(asWritten.get(), "btn")->getTitleText());
}

// A label that asks for it shrinks a text longer than the one laid out into its area (down to half its size), on
// one line; one that does not keeps its size and runs over.
TEST_F(LayoutReaderTest, ALabelThatShrinksToFitKeepsALongerTextInsideItsArea) {
    // The two labels differ only in `shrinkToFit`. The area is 86 wide, with 0 for the height.
    const char *layout = R"({"kind": "layout", "size": [960, 1280], "children": [
        {"kind": "text", "name": "fits", "text": "仓库", "fontSize": 28, "areaSize": [86, 0], "shrinkToFit": true},
        {"kind": "text", "name": "runs", "text": "仓库", "fontSize": 28, "areaSize": [86, 0]}]})";
    // Ignores its input, so both labels get the same nine letters, too wide for 86 at size 28.
    LayoutReader::setTextTranslator([](const std::string &) { return std::string("Warehouse"); });
    NodePtr root = LayoutReader::createNodeFromText(layout, "shrink.json", Size(960, 1280));
    LayoutReader::setTextTranslator(nullptr);
    ASSERT_TRUE(root);
    auto *fits = seekByName<Text>(root.get(), "fits");
    auto *runs = seekByName<Text>(root.get(), "runs");
    ASSERT_TRUE(fits && runs);
    EXPECT_TRUE(fits->isShrinkToFit());
    // Half a pixel of slack for rounding in the measured width.
    EXPECT_LE(fits->drawnRect().size.width, 86.5f);
    // The text style carries the size actually drawn, so it drops below the 28 in the file.
    EXPECT_LT(fits->getTextStyle().size, 28);
    EXPECT_FALSE(runs->isShrinkToFit());
    EXPECT_FLOAT_EQ(28, runs->getTextStyle().size);
    EXPECT_TRUE(logs.empty()) << logs.front();
}
