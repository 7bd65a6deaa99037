// Texts by id, by English text and by item id, and how long a looked-up row is kept.
#include "Classes/data/Lang.h"

#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

using data::Lang;
using testing_support::TempSave;

// An int looks a text up by id, a std::string by its English text. An item without a tip gives an
// empty string.
TEST(Lang, TextsByIdFromTheShippedTable) {
    TempSave save({"lang"});
    Lang *lang = Lang::getInstance();
    EXPECT_EQ("离开期间工人们生产了", lang->getWord(120104));
    EXPECT_EQ("金币,木材", lang->getWord(120106));
    EXPECT_EQ("确定", lang->getWord(std::string("ok")));
    EXPECT_EQ("麦子可以做成面包", lang->getTipsByIID(110101));
    EXPECT_EQ("", lang->getTipsByIID(110102));
    EXPECT_EQ(3, save.count("SELECT COUNT(*) FROM lang"));
}

// A miss is remembered like a hit: id 999999 stays empty for the full 3600 seconds, although its
// row is inserted meanwhile.
TEST(Lang, ARowIsKeptForAnHourThenReadAgain) {
    TempSave save({"lang"});
    Lang *lang = Lang::getInstance();
    EXPECT_EQ("确定", lang->getWord(120105));
    EXPECT_EQ("", lang->getWord(999999));
    save.db()->query("UPDATE lang SET \"zh-cn\" = '好的' WHERE id = 120105");
    save.db()->query("INSERT INTO lang VALUES (999999, '新的', 'new')");
    save.advance(3600);
    EXPECT_EQ("确定", lang->getWord(120105));
    EXPECT_EQ("", lang->getWord(999999));
    save.advance(1);
    EXPECT_EQ("好的", lang->getWord(120105));
    EXPECT_EQ("新的", lang->getWord(999999));
}

TEST(Lang, TipsRowsShareTheKeyOfTenTimesTheItemId) {
    TempSave save({"lang"});
    Lang *lang = Lang::getInstance();
    save.db()->query("INSERT INTO lang VALUES (1101010, '七位数的文字', '')");
    // This lookup is kept under 110101 * 10 = 1101010, so the word lookup below finds that entry
    // and not the row just inserted.
    lang->getTipsByIID(110101);
    EXPECT_EQ("", lang->getWord(1101010));
}

// Pasted into the SQL, the quotes would end the literal and make the condition true for every row.
// Bound, it is a text that matches nothing.
TEST(Lang, EnglishTextIsBoundNotPasted) {
    TempSave save({"lang"});
    EXPECT_EQ("", Lang::getInstance()->getWord(std::string("x' OR '1'='1")));
}
