// JSON text read into Variants.
#include "platform/value/Json.h"

#include <gtest/gtest.h>

using platform::Json;
using platform::Variant;

// Reads JSON text into `Variant` trees and checks both outcomes: a value with an empty error
// string, or a null value with a reason. As the text "null" also gives a null value, the error
// string is what tells failure from success. Two tests are about nesting depth, once with the
// parser's own limit and once with a bound set by the caller.
TEST(Json, ReadsObjectsArraysAndNumbers) {
    std::string error;
    Variant v = Json::parse(R"({"code":0,"data":{"rank":[1,2.5,"三"],"ok":true,"none":null}})", &error);
    EXPECT_EQ("", error);
    EXPECT_EQ(Variant(0), v.get("code"));
    const Variant &rank = v.get("data").get("rank");
    ASSERT_EQ(3u, rank.size());
    EXPECT_EQ(Variant(1), rank.at(0));
    EXPECT_EQ(Variant(2.5), rank.at(1));
    EXPECT_EQ(Variant("三"), rank.at(2));
    EXPECT_EQ(Variant(true), v.get("data").get("ok"));
    EXPECT_TRUE(v.get("data").get("none").isNull());
}

TEST(Json, BadTextGivesEmptyWithReason) {
    for (const char *text : {"", "{", "{\"a\":}", "[1,2", "nul"}) {
        SCOPED_TRACE(text);
        // Fresh for each text, so a reason cannot carry over from the round before.
        std::string error;
        EXPECT_TRUE(Json::parse(text, &error).isNull());
        EXPECT_FALSE(error.empty());
    }
}

TEST(Json, DeepNestingDoesNotExhaustTheStack) {
    std::string text(100000, '[');
    // Closed properly, so depth is the only reason to refuse the text.
    text += std::string(100000, ']');
    std::string error;
    EXPECT_TRUE(Json::parse(text, &error).isNull());
    EXPECT_FALSE(error.empty());
    // A hundred levels must still be read; the error pointer may be left out.
    std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_TRUE(Json::parse(fine).isList());
}

TEST(Json, ACallersDepthBoundIsKeptToTheLevel) {
    // `depth` counts the innermost object too: depth 4 is three arrays around it. A bound of 4
    // reads that and refuses 5. The 600 row is refused although the caller allows 1000, so a
    // larger bound does not lift the parser's own limit.
    struct Case {
        int depth, bound;
        bool read;
    };
    // Strings holding brackets do not count as nesting.
    const Case cases[] = {{4, 4, true}, {5, 4, false}, {1, 1, true}, {2, 1, false}, {600, 1000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " deep, bound " + std::to_string(c.bound));
        const std::string text = std::string(c.depth - 1, '[') + R"({"a":"[[[[{{"})" + std::string(c.depth - 1, ']');
        std::string error;
        EXPECT_EQ(c.read, !Json::parse(text, &error, c.bound).isNull());
        EXPECT_EQ(c.read, error.empty()) << error;
    }
}
