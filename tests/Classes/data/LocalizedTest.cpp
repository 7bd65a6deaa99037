// The shipped texts in the player's language: every module's names and descriptions, the text table and the
// item tips come out in English once en-us is chosen, and as before in Chinese.
#include "Classes/data/Localized.h"

#include "Classes/data/Achievement.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "Classes/db/csv/Parser.h"
#include "platform/base/Files.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

using platform::Variant;
using platform::VariantMap;
using testing_support::TempSave;

namespace {

// Takes a Variant, so a caller holding a plain map, as the building entry below does, wraps it in
// one first.
std::string text(const Variant &row, const char *column) { return row.get(column).asString(); }

// The text is read through a function and not stored as a string, so the same entry can be asked
// again after each change of language.
struct Shown {
    const char *what;
    std::function<std::string()> read;
    const char *chinese;
    const char *english;
};

// One text of each table a screen shows, read the way the screens read it.
std::vector<Shown> shownTexts() {
    // Several entries reach into a row carried by another row: the worker inside its building, the
    // skill under a hero's effect, the sudden event inside its task. They fail if only the outer
    // row is translated.
    return {
        {"text", [] { return data::Lang::getInstance()->getWord(120201); }, "接受", "Accept"},
        {"tip", [] { return data::Lang::getInstance()->getTipsByIID(110206); }, "远征途中使用，可立即返回庄园",
         "Used on an expedition to return to the manor at once"},
        {"item", [] { return text(data::Item::getInstance()->getItemByIID(110206), "name"); }, "回城信标",
         "Home Beacon"},
        {"building", [] { return text(Variant(data::Building::getInstance()->getBuildingByBID(111101)), "name"); },
         "农田", "Farm"},
        {"worker",
         [] { return text(data::Building::getInstance()->getBuildingByBID(111101)["workers"].list().at(0), "name"); },
         "农夫", "Farmer"},
        {"hero", [] { return text(data::Role::getInstance()->getRoleByRID(110102), "name"); }, "突击兵", "Trooper"},
        {"hero's skill", [] { return text(data::Role::getInstance()->getRoleByRID(110102), "skill"); },
         "重击：使敌人眩晕0.3秒", "Bash: Stuns the foe for 0.3s"},
        {"skill", [] { return text(data::Role::getInstance()->getRoleByRID(110102).get("effect"), "name"); }, "重击",
         "Bash"},
        {"skill kind", [] { return text(data::Role::getInstance()->getRoleByRID(110102).get("effect"), "tname"); },
         "眩晕", "Stun"},
        {"monster", [] { return text(data::Monster::getInstance()->getMonsterByMID(110101), "name"); }, "荒芜游荡者",
         "Barren Drifter"},
        {"stage", [] { return text(data::Stage::getInstance()->getStageBySID(110101), "name"); }, "荒芜星野",
         "Barren Wilds"},
        {"field", [] { return text(data::Stage::getInstance()->getFieldByFID(100201), "name"); }, "墓地", "Cemetery"},
        {"task", [] { return text(data::Task::getInstance()->getTaskByTID(100101), "name"); }, "初到庄园", "Arrival"},
        {"task's board line", [] { return text(data::Task::getInstance()->getTaskByTID(100102), "board"); },
         "金币到手，是时候建造庄园了。", "Gold in hand: time to build the manor."},
        {"sudden event", [] { return text(data::Task::getInstance()->getTaskByTID(160302).get("sudden"), "message"); },
         "一位麦子商人想收购你仓库里的一部分麦子。",
         "A wheat trader wants to buy some of the wheat in your warehouse."},
        {"achievement", [] { return text(data::Achievement::getInstance()->getAchievementByAID(120101), "name"); },
         "第一枚金币", "First Gold Coin"},
        {"talent", [] { return text(data::Talent::getInstance()->getTalentByID(510102), "name"); }, "鹰眼",
         "Eagle Eye"},
    };
}

} // namespace

// All three passes run on one save without a restart, so the same module instances have to answer
// in Chinese, then English, then Chinese again. Building 111101, for example, must read 农田, Farm
// and 农田 in turn.
TEST(Localized, EveryTableSpeaksThePlayersLanguageAndSwitchesAtOnce) {
    TempSave save({}, TempSave::Fill::Shipped);
    data::Lang *lang = data::Lang::getInstance();
    EXPECT_EQ("zh-cn", lang->getLanguage());
    for (const Shown &shown : shownTexts())
        EXPECT_EQ(shown.chinese, shown.read()) << shown.what;
    // The rows read above are kept by their modules: the switch must not leave them in Chinese.
    ASSERT_TRUE(lang->setLanguage("en-us"));
    for (const Shown &shown : shownTexts())
        EXPECT_EQ(shown.english, shown.read()) << shown.what;
    // The way back matters too: it fails if switching to English had overwritten the Chinese texts
    // in the kept rows.
    ASSERT_TRUE(lang->setLanguage("zh-cn"));
    for (const Shown &shown : shownTexts())
        EXPECT_EQ(shown.chinese, shown.read()) << shown.what;
}

// Layout texts have no id. The Chinese text is itself the key, so rewording it in a layout without
// changing the table loses its translation.
TEST(Localized, LayoutTextsByTheirChineseText) {
    TempSave save({}, TempSave::Fill::Shipped);
    data::Lang *lang = data::Lang::getInstance();
    EXPECT_EQ("确定", lang->getLayoutText("确定"));
    ASSERT_TRUE(lang->setLanguage("en-us"));
    EXPECT_EQ("OK", lang->getLayoutText("确定"));
    EXPECT_EQ("an old manor sleeps among the stars.", lang->getLayoutText("古老的庄园在群星间沉睡。"));
    // A text the table does not know comes back as it was given, even while English is chosen.
    EXPECT_EQ("没有的文字", lang->getLayoutText("没有的文字"));
}

TEST(Localized, ASaveFromBeforeTheEnglishColumnsGetsThemAndKeepsThePlayersRows) {
    TempSave save({}, TempSave::Fill::Shipped);
    // Both shipped texts are held in memory because the second half of the test writes them back
    // unchanged.
    const std::string catalogue = platform::Files::readText("sql/sql.xml");
    const std::string items = platform::Files::readText("sql/item.csv");
    // The game before English: no translated columns in the catalogue, the item file without its last two.
    std::string chineseItems;
    std::istringstream lines(items);
    // The inner rfind finds the last comma and the outer one searches again from just before it,
    // so the line is cut at its second comma from the end: "a,b,c,d" becomes "a,b". This needs the
    // last two fields to hold no comma themselves.
    for (std::string line; std::getline(lines, line);)
        chineseItems += line.substr(0, line.rfind(',', line.rfind(',') - 1)) + "\n";
    // Each column definition ending in _en_us is dropped together with the comma before it, in the
    // whole catalogue and not just for the item table.
    save.writeCatalogue(std::regex_replace(catalogue, std::regex(", \\w+_en_us TEXT NOT NULL DEFAULT ''"), ""));
    save.writeCsv("item", chineseItems);
    // This stock is the player's own data, which has to outlive the change of tables.
    save.setStock(110101, 7);
    ASSERT_EQ("木材", text(data::Item::getInstance()->getItemByIID(110101), "name"));
    EXPECT_EQ(0, save.count("SELECT COUNT(*) FROM pragma_table_info('item') WHERE name = 'name_en_us'"));

    // The shipped files are put back before a module is asked for again, so the next start meets
    // an old save with new files.
    save.restart();
    save.writeCatalogue(catalogue);
    save.writeCsv("item", items);
    ASSERT_TRUE(data::Lang::getInstance()->setLanguage("en-us"));
    EXPECT_EQ("Wood", text(data::Item::getInstance()->getItemByIID(110101), "name"));
    EXPECT_EQ(7, data::Item::getInstance()->getUserItemAmountByIID(110101));
}

// A refused language returns false and leaves English in place; it does not fall back to Chinese.
// An empty name is refused like an unknown one.
TEST(Localized, AnUnknownLanguageChangesNothing) {
    TempSave save({}, TempSave::Fill::Shipped);
    data::Lang *lang = data::Lang::getInstance();
    ASSERT_TRUE(lang->setLanguage("en-us"));
    EXPECT_FALSE(lang->setLanguage("fr-fr"));
    EXPECT_FALSE(lang->setLanguage(""));
    EXPECT_EQ("en-us", lang->getLanguage());
    EXPECT_EQ("Accept", lang->getWord(120201));
}

TEST(Localized, AMissingTranslationShowsTheFirstLanguage) {
    TempSave save({"lang"});
    data::Lang *lang = data::Lang::getInstance();
    // The insert names no columns, so it relies on their order: id, Chinese, English. The English
    // text is left empty on purpose.
    save.db()->query("INSERT INTO lang VALUES (999999, '未翻译', '')");
    ASSERT_TRUE(lang->setLanguage("en-us"));
    EXPECT_EQ("未翻译", lang->getWord(999999));

    // The first row has an empty translation, the second a filled one and a nested list of workers
    // with translations of their own.
    Variant rows(platform::VariantList{
        Variant(VariantMap{{"name", Variant("农田")}, {"name_en_us", Variant("")}}),
        Variant(VariantMap{{"name", Variant("矿场")},
                           {"name_en_us", Variant("Mine")},
                           {"workers", Variant(platform::VariantList{Variant(VariantMap{
                                           {"name", Variant("矿工")}, {"name_en_us", Variant("Miner")}})})}}),
    });
    // The rows are changed in place, into the language chosen above. An empty translation leaves
    // the name as it was, and nested lists are translated as well.
    data::localize(rows);
    EXPECT_EQ("农田", rows.list()[0].get("name").asString());
    EXPECT_EQ("Mine", rows.list()[1].get("name").asString());
    EXPECT_EQ("Miner", rows.list()[1].get("workers").asList().at(0).get("name").asString());
}

// Ties the list in the code to the header of the text table: a language added to one but not the
// other fails here, and so does a different order.
TEST(Localized, TheLanguageListIsTheTextTablesColumns) {
    TempSave save({}, TempSave::Fill::Shipped);
    csv::Parser parser(platform::Files::readText("sql/lang.csv"), csv::FROM_TEXT, ',');
    std::vector<std::string> columns = parser.getHeader();
    columns.erase(columns.begin()); // the id
    EXPECT_EQ(data::languages(), columns);
    // The first language uses the plain column name. Others add the language as a suffix with the
    // dash turned into an underscore, so en-us gives _en_us.
    EXPECT_EQ("name", data::localizedColumn("name", "zh-cn"));
    EXPECT_EQ("tsummary_en_us", data::localizedColumn("tsummary", "en-us"));
}
