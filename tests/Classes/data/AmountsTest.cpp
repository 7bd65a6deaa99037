// Numbers, amounts and plurals as each language writes them; the first language's stay as they always were.
#include "Classes/data/Amounts.h"
#include "Classes/data/Localized.h"

#include <gtest/gtest.h>

TEST(Amounts, EachLanguageWritesNumbersAmountsAndPluralsItsWay) {
    struct Case {
        const char *language;
        long long n;
        const char *number, *amount, *plural;
    };
    const std::string text = "%d {worker is|workers are} idle {now|}";
    const Case cases[] = {
        {"zh-cn", 0, "0", "金币x0", "%d workers are idle "},
        {"zh-cn", 1234567, "1234567", "金币x1234567", "%d workers are idle "},
        {"zh-cn", -1200, "-1200", "金币x-1200", "%d workers are idle "},
        {"en-us", 1, "1", "Gold x1", "%d worker is idle now"},
        {"en-us", 999, "999", "Gold x999", "%d workers are idle "},
        {"en-us", 1000, "1,000", "Gold x1,000", "%d workers are idle "},
        {"en-us", 1234567, "1,234,567", "Gold x1,234,567", "%d workers are idle "},
        {"en-us", -1200, "-1,200", "Gold x-1,200", "%d workers are idle "},
        {"en-us", 0, "0", "Gold x0", "%d workers are idle "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.n));
        ASSERT_TRUE(data::setCurrentLanguage(c.language));
        EXPECT_EQ(c.number, data::numberText(c.n));
        EXPECT_EQ(c.amount, data::amountText(std::string(c.language) == "zh-cn" ? "金币" : "Gold", c.n));
        EXPECT_EQ(c.plural, data::withPlural(text, c.n));
    }
    data::setCurrentLanguage(data::languages().front());
}

TEST(Amounts, ATextWithoutWholeChoicesStaysAsItIs) {
    for (const char *text : {"还有%d名工人空闲", "{", "a {b", "a {b} c", "a }b|c{ d", ""})
        EXPECT_EQ(text, data::withPlural(text, 2)) << text;
    EXPECT_EQ("1 hero, {x", data::withPlural("1 {hero|heroes}, {x", 1));
}
