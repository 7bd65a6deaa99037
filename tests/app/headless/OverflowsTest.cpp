// The bot's look for what is drawn out of place: texts past the window or out of their clipping box (a list
// cuts its rows along the way it scrolls, which is no fault), and the tutorial's finger off the window or
// under something drawn over it; each place counted once.
#include "Overflows.h"

#include "platform/testing/Player.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace platform::ui;
using platform::testing::Player;

namespace {

class OverflowsTest : public ui_test::UiFixture {};

std::shared_ptr<Text> label(const std::string &name, const std::string &text, Vec2 at) {
    auto t = Text::create(text, "", 30);
    t->setName(name);
    t->setAnchorPoint({0, 0});
    t->setPosition(at);
    return t;
}

// A vertical list at the window's bottom edge, 400 x 200, with rows of 120: the second row is half scrolled out
// below (and so past the window's bottom too), which is how a list shows its rows.
std::shared_ptr<ListView> list(const std::string &rowText) {
    auto l = ListView::create();
    l->setName("list");
    l->setContentSize({400, 200});
    l->setAnchorPoint({0, 0});
    l->setPosition(100, 0);
    for (int i = 0; i < 2; ++i) {
        auto row = Layout::create();
        row->setName("row");
        row->setContentSize({400, 120});
        row->setAnchorPoint({0, 0});
        row->addChild(label("text", rowText, {10, 10}));
        l->pushBackCustomItem(row);
    }
    return l;
}

std::shared_ptr<Sprite> finger(Vec2 at) {
    auto f = std::make_shared<Sprite>();
    f->setName("guideFinger");
    f->setContentSize({128, 103});
    f->setAnchorPoint({0, 0});
    f->setPosition(at);
    return f;
}

} // namespace

TEST_F(OverflowsTest, CountsEachTextOrFingerDrawnOutOfPlaceOnce) {
    const float right = Player::window().maxX();
    const struct {
        const char *what;
        std::function<void(Layout &)> build;
        const char *found; // "" when nothing is out of place
    } cases[] = {
        {"a text inside the window", [](Layout &p) { p.addChild(label("ok", "星际庄园", {100, 600})); }, ""},
        {"a text running past the right edge",
         [right](Layout &p) { p.addChild(label("wide", "截图已保存到一个很长很长的地方", {right - 200, 600})); },
         "Panel/wide"},
        {"a text wholly off the window is not seen",
         [right](Layout &p) { p.addChild(label("away", "星际庄园", {right + 50, 600})); }, ""},
        {"a hidden text is not seen",
         [right](Layout &p) {
             auto t = label("hidden", "截图已保存到一个很长很长的地方", {right - 100, 600});
             t->setVisible(false);
             p.addChild(t);
         },
         ""},
        {"list rows cut along the way it scrolls", [](Layout &p) { p.addChild(list("木材")); }, ""},
        {"a row's text wider than its list",
         [](Layout &p) { p.addChild(list("出售了太空能量x9999999，获得了金币x9999999")); }, "Panel/list/row/text"},
        {"a clipping box cuts a text",
         [](Layout &p) {
             auto box = Layout::create();
             box->setName("pill");
             box->setContentSize({100, 60});
             box->setAnchorPoint({0, 0});
             box->setPosition(300, 300);
             box->setClippingEnabled(true);
             box->addChild(label("name", "简易工具包", {0, 10}));
             p.addChild(box);
         },
         "Panel/pill/name"},
        {"a finger below the window", [](Layout &p) { p.addChild(finger({400, -60})); }, "Panel/guideFinger"},
        {"a finger with a picture drawn over it",
         [](Layout &p) {
             p.addChild(finger({400, 400}));
             auto over = ImageView::create();
             over->setName("button");
             over->setContentSize({200, 200});
             over->setAnchorPoint({0, 0});
             over->setPosition(380, 380);
             p.addChild(over);
         },
         "Panel/guideFinger"},
        {"a finger on top", [](Layout &p) { p.addChild(finger({400, 400})); }, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = Layout::create();
        panel->setName("Panel");
        panel->setContentSize(Player::window().size);
        panel->setAnchorPoint({0, 0});
        c.build(*panel);
        show(panel);
        Overflows overflows;
        overflows.look();
        overflows.look(); // the same place again counts once
        if (std::string(c.found).empty()) {
            EXPECT_EQ(0, overflows.count()) << (overflows.count() ? overflows.found()[0].node + ": " + overflows.found()[0].why : "");
        } else {
            ASSERT_EQ(1, overflows.count());
            EXPECT_EQ(c.found, overflows.found()[0].node) << overflows.found()[0].why;
        }
    }
}
