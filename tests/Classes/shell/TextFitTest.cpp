// Every text of the text tables laid out in the widget that shows it, at its longest (the longest item name
// where a name is put in, 9999999 where a number is, a long path for the screenshot's), in every language: it
// must be drawn inside the window and inside its box (a tip's bubble, an item summary's frame, a name's pill).
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Amounts.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Localized.h"
#include "Classes/db/csv/Parser.h"
#include "Classes/guide/GuideMask.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/Summary.h"
#include "Classes/shell/Tips.h"
#include "platform/testing/Player.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

using platform::Rect;
using platform::testing::Player;
using testing_support::ShellScene;

namespace {

constexpr std::int64_t kLongNumber = 9999999;

// The field of every row of a shipped table under the header `name` in the current language.
std::vector<std::string> column(const std::string &table, const std::string &name) {
    const csv::Parser rows(std::string(MANOR_RESOURCES_DIR) + "/sql/" + table + ".csv", csv::FROM_FILE);
    const std::string wanted = data::localizedColumn(name, data::currentLanguage());
    std::vector<std::string> out;
    for (unsigned i = 0; i < rows.rowCount(); ++i)
        out.push_back(rows[i][wanted]);
    return out;
}

std::string longestItemName() {
    std::string best;
    for (const std::string &name : column("item", "name"))
        if (platform::ui::utf8Count(name) > platform::ui::utf8Count(best)) best = name;
    return best;
}

std::string itemName(int iid) { return data::Item::getInstance()->getItemByIID(iid).get("name").asString(); }

// The text of an id at its longest: names and numbers put in where the text takes them.
std::string longest(int id) {
    const std::string word = data::Lang::getInstance()->getWord(id);
    if (id == 190800) return custom::formatText(word, {"/home/player/.local/share/xingji-zhuangyuan/screenshots/"
                                                        "screenshot-2027-01-04-02-10-00.png"});
    std::vector<custom::FormatArg> args;
    for (std::size_t at = word.find('%'); at != std::string::npos; at = word.find('%', at + 1)) {
        const char kind = word[word.find_first_not_of(".0123456789", at + 1)];
        if (kind == 's')
            args.emplace_back(id == 190300 ? data::amountText(itemName(data::Item::GOLD), kLongNumber) + "  " +
                                                 data::amountText(itemName(data::Item::FOOD), kLongNumber)
                                           : longestItemName());
        else if (kind == 'd')
            args.emplace_back(kLongNumber);
        else if (kind == 'f')
            args.emplace_back(static_cast<double>(kLongNumber));
    }
    return custom::formatText(word, args);
}

Rect worldBox(const platform::Node *n) {
    const platform::Size s = n->getContentSize();
    return n->worldTransform().mapRect(Rect{0, 0, s.width, s.height});
}

std::string box(const Rect &r) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.0f,%.0f %.0fx%.0f", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return buf;
}

bool inside(const Rect &r, const Rect &by) {
    return r.minX() >= by.minX() - 1 && r.maxX() <= by.maxX() + 1 && r.minY() >= by.minY() - 1 &&
           r.maxY() <= by.maxY() + 1;
}

platform::Node *named(platform::Node *root, const std::string &name) { return QuilUtils::seekChildByName(root, name); }

// Shows `text` the way the widget does on `scene`; returns the label and the box it must keep to.
struct Shown {
    platform::Node *label = nullptr;
    platform::Node *box = nullptr; // null: the window is the box
};
using Show = std::function<Shown(platform::Scene *, const std::string &)>;

// A tip: the bubble's text inside its bubble, one tip on view at a time.
std::shared_ptr<Tips> tipsOnView;

Shown tip(platform::Scene *scene, const std::string &text) {
    tipsOnView->clear();
    Notice::getInstance()->postTips(text, 0);
    Player::stepSeconds(0.6f);
    platform::Node *label = named(scene, "tipText");
    return {label, label ? label->getParent() : nullptr};
}

// A lesson's line across the window.
Shown lessonLine(platform::Scene *scene, const std::string &text) {
    auto line = guide_mask::addText(scene, "lessonLine", 0, {guide_mask::window().width / 2, 600});
    line->setString(text);
    return {line.get(), nullptr};
}

// An item's summary in its bubble under the item's name.
Shown itemSummary(platform::Scene *scene, const std::string &text) {
    auto anchor = platform::ui::Layout::create();
    anchor->setContentSize({300, 56});
    anchor->setPosition(60, 900);
    scene->addChild(anchor);
    auto bubble = Summary::create(text, anchor.get(), 1);
    if (!bubble) return {};
    scene->addChild(bubble);
    return {named(bubble.get(), "text"), named(bubble.get(), "outLine")};
}

// A label of a screen's layout, filled the way its screen fills it.
Show layoutLabel(const std::string &file, const std::string &label, const std::string &boxName,
                 bool onPlate = false) {
    return [=](platform::Scene *scene, const std::string &text) -> Shown {
        platform::NodePtr page = screenkit::loadWindowLayout(file);
        if (!page) return {};
        scene->addChild(page);
        platform::Node *l = named(page.get(), label);
        platform::Node *b = boxName.empty() ? nullptr : named(page.get(), boxName);
        if (auto *t = dynamic_cast<platform::ui::TextBase *>(l)) t->setString(text);
        if (onPlate) screenkit::fitOnPlate(l, b);
        return {l, b};
    };
}

} // namespace

class TextFit : public testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFit, testing::ValuesIn(data::languages()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST_P(TextFit, EveryTextFitsTheWidgetThatShowsIt) {
    ShellScene shell;
    ASSERT_TRUE(data::Lang::setLanguage(GetParam()));
    tipsOnView = Notice::getInstance()->getTips();
    shell.scene()->addChild(tipsOnView, Notice::TIPS_Z_ORDER, "tips");
    struct Case {
        std::vector<int> ids; // text table ids; none: `texts`
        std::vector<std::string> texts;
        Show show;
        const char *where;
    };
    std::vector<Case> cases = {
        {{120101, 120202, 130301, 130309, 130310, 130316, 130317, 130323, 130324, 190100,
          190101, 190200, 190301, 190400, 190401, 190402, 190601, 190602, 190603, 190604,
          190605, 190702, 190703, 190800, 190900, 190901, 210102, 220101, 220102},
         {},
         tip,
         "a tip"},
        {{130312, 130313, 130314, 130315, 130325, 130326, 130327, 130328, 130329}, {}, lessonLine, "a lesson's line"},
        {{}, column("tips", "summary"), itemSummary, "an item's summary"},
        {{130311}, {}, layoutLabel("selldeny.csb", "name", "Panel"), "the sale popup's title"},
        {{190300}, {}, layoutLabel("recruitAsk.csb", "price", "Panel"), "the recruit popup's price"},
        {{},
         {longestItemName(), itemName(110201)},
         layoutLabel("produce.csb", "name", "nameback", true),
         "a product's name pill"},
    };
    for (const Case &c : cases) {
        std::vector<std::pair<std::string, std::string>> texts; // what, text
        for (int id : c.ids)
            texts.emplace_back(std::to_string(id), longest(id));
        for (const std::string &t : c.texts)
            texts.emplace_back(t, t);
        for (const auto &[what, text] : texts) {
            SCOPED_TRACE(std::string(c.where) + ": " + what + " \"" + text + "\"");
            const Shown shown = c.show(shell.scene(), text);
            ASSERT_NE(nullptr, shown.label);
            const Rect drawn = Player::drawnBox(shown.label);
            EXPECT_TRUE(inside(drawn, Player::window())) << box(drawn) << " in the window " << box(Player::window());
            if (shown.box) {
                const Rect within = worldBox(shown.box);
                EXPECT_TRUE(inside(drawn, within)) << box(drawn) << " in " << shown.box->getName() << " " << box(within);
            }
        }
    }
    tipsOnView.reset();
}
