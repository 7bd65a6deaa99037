// Property lists read into Variants, and what a bad file gives.
#include "platform/value/Plist.h"

#include <gtest/gtest.h>

using platform::Plist;
using platform::Variant;

namespace {
// Wraps a fragment in the XML header and plist root, parses it, and checks the Variant or, for bad
// text, the null result and the reason. The helper does not check the fragment, so it serves for
// broken bodies too.
std::string wrap(const std::string &body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}
} // namespace

TEST(Plist, ReadsEveryKind) {
    std::string error;
    // One dictionary inside an array holds a key for each kind of value, and reading starts at
    // element 0.
    Variant v = Plist::parse(wrap("<array><dict><key>s</key><string>物品</string><key>i</key><integer>-42</integer>"
                                  "<key>r</key><real>2.5</real><key>t</key><true/><key>f</key><false/>"
                                  "<key>l</key><array><string>a</string><integer>1</integer></array>"
                                  "<key>e</key><dict/></dict></array>"),
                             &error);
    EXPECT_EQ("", error);
    ASSERT_TRUE(v.isList());
    const Variant &d = v.at(0);
    ASSERT_TRUE(d.isMap());
    EXPECT_EQ(Variant("物品"), d.get("s"));
    EXPECT_EQ(Variant(-42), d.get("i"));
    EXPECT_EQ(Variant(2.5), d.get("r"));
    EXPECT_EQ(Variant(true), d.get("t"));
    EXPECT_EQ(Variant(false), d.get("f"));
    EXPECT_EQ(Variant(platform::VariantList{Variant("a"), Variant(1)}), d.get("l"));
    // An empty dictionary stays a map and does not turn into null.
    EXPECT_TRUE(d.get("e").isMap());
    EXPECT_EQ(7u, d.size());
}

TEST(Plist, BadTextGivesEmptyWithReason) {
    struct Case {
        const char *name;
        std::string text;
    };
    // The header and the opening plist tag are 60 characters together, so the truncated case ends
    // right there with its root unclosed. An empty plist is well-formed XML but has no value to
    // return, so it is refused as well.
    const Case cases[] = {
        {"empty text", ""},
        {"not xml", "hello"},
        {"truncated", wrap("<array><string>a</string>").substr(0, 60)},
        {"no plist root", "<array><string>a</string></array>"},
        {"empty plist", wrap("")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><string>a</string></dict>")},
        {"unknown element", wrap("<array><blob/></array>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        Variant v = Plist::parse(c.text, &error);
        EXPECT_TRUE(v.isNull());
        EXPECT_FALSE(error.empty());
    }
}
