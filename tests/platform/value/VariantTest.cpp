/*
 * Pins down how Variant converts, compares, copies and looks up values, with one test for each of
 * these rules and one for lifetimes. The tests share no state and can run in any order. Several
 * build nested maps and lists, since the deep cases are where a shallow copy or compare would
 * show.
 */
#include "platform/value/Variant.h"

#include <gtest/gtest.h>

using platform::Variant;
using platform::VariantList;
using platform::VariantMap;

TEST(Variant, ReadsStoredTextAsTheCLibraryDoes) {
    struct Case {
        const char *text;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // Numbers follow atoi and atof: the leading digits count and the rest is dropped, so "12ab" is
    // 12. Truth has its own rule: "abc" is true although its number is 0, while "", "0" and
    // "false" are false.
    const Case cases[] = {
        {"12", 12, 12.0, true}, {"5.0", 5, 5.0, true}, {"12ab", 12, 12.0, true}, {"", 0, 0.0, false},
        {"abc", 0, 0.0, true},  {"0", 0, 0.0, false},  {"false", 0, 0.0, false}, {"-3", -3, -3.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Variant v(c.text);
        EXPECT_EQ(c.asInt, v.asInt());
        EXPECT_DOUBLE_EQ(c.asDouble, v.asDouble());
        EXPECT_EQ(c.asBool, v.asBool());
    }
}

TEST(Variant, ComparesDeeplyAndByType) {
    EXPECT_NE(Variant(1), Variant("1"));
    VariantMap a{{"x", 1}, {"y", VariantList{Variant("a"), Variant(2.5)}}};
    // Same pairs in the other order: equality must not depend on how the map was filled.
    VariantMap b{{"y", VariantList{Variant("a"), Variant(2.5)}}, {"x", 1}};
    EXPECT_EQ(Variant(a), Variant(b));
    b["x"] = 2;
    EXPECT_NE(Variant(a), Variant(b));
}

TEST(Variant, CopiesAreIndependent) {
    Variant original(VariantMap{{"k", VariantList{Variant(1)}}});
    Variant copy = original;
    // The change is made two levels down, so a copy that shared its inner list would give the
    // original two items as well.
    copy.map()["k"].list().push_back(2);
    EXPECT_EQ(1u, original.get("k").size());
    EXPECT_EQ(2u, copy.get("k").size());
}

TEST(Variant, MissingLookupsAreNullAndDoNotInsert) {
    Variant m(VariantMap{});
    EXPECT_TRUE(m.get("nothing").isNull());
    EXPECT_EQ(0u, m.size());
    EXPECT_TRUE(Variant(3).asMap().empty());
    EXPECT_FALSE(Variant(VariantMap{}).isNull());
}

TEST(Variant, ContainersOfATemporaryOutliveIt) {
    auto rows = [] {
        return Variant(
            VariantList{Variant(VariantMap{{"iid", Variant("1")}}), Variant(VariantMap{{"iid", Variant("2")}})});
    };
    std::string seen;
    // Before C++23 the Variant from rows() is destroyed before the loop body runs, so asList() on
    // a temporary must hand over the list, not a reference into it.
    for (const Variant &row : rows().asList())
        seen += row.get("iid").asString();
    EXPECT_EQ("12", seen);
    const Variant iid = rows().at(1).get("iid");
    EXPECT_EQ(Variant("2"), iid);
    EXPECT_TRUE(Variant("text").asList().empty());
    EXPECT_TRUE(Variant(3).asMap().empty());
}
