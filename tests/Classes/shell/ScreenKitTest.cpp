// The screen kit on a running scene: rows kept by id and let go when the list drops them, row templates and
// their copies, an answer given once, the close button a back key presses, and the info bubble's toggle.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/shell/DoubleClickExit.h"
#include "Classes/shell/RowCache.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/Summary.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/testing/Player.h"
#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::testing::Player;
using testing_support::ShellScene;

namespace {

// A touch area of 200 x 100 in the middle of the window, named `name`.
platform::ui::WidgetPtr area(platform::Node *host, const std::string &name) {
    auto widget = platform::ui::Layout::create();
    widget->setName(name);
    widget->setContentSize({200, 100});
    // Anchored at its centre, so the position set below is the middle of the area and not its
    // corner.
    widget->setAnchorPoint({0.5f, 0.5f});
    const platform::Rect window = Player::window();
    // The window's origin is added because it need not be zero. The result is in the host's
    // coordinates, so it is the middle of the window only while the host itself sits unmoved at
    // the origin.
    widget->setPosition(window.origin.x + window.size.width / 2, window.origin.y + window.size.height / 2);
    host->addChild(widget);
    return widget;
}

} // namespace

TEST(RowCache, KeepsARowPerIdAndLetsGoOfTheRowsTheListNoLongerShows) {
    ShellScene shell;
    screenkit::RowCache<platform::Node> rows;
    int made = 0;
    auto make = [&] {
        // Counting the builds shows which calls were answered from the cache. Each row is also put
        // in the scene, so that its removal can be seen from its parent.
        ++made;
        auto row = platform::Node::create();
        shell.scene()->addChild(row);
        return row;
    };
    auto first = rows.rowFor(1, make);
    EXPECT_EQ(first, rows.rowFor(1, make));
    auto second = rows.rowFor(2, make);
    auto third = rows.rowFor(3, make);
    // Four calls but three builds: the second call for id 1 got the kept row.
    EXPECT_EQ(3, made);

    // The predicate names the ids that stay. Dropping a row also takes it out of its parent;
    // otherwise it would remain on screen with nothing keeping track of it.
    rows.keepOnly([](int id) { return id != 2; });
    EXPECT_EQ(nullptr, second->getParent());
    EXPECT_EQ(shell.scene(), first->getParent());
    EXPECT_NE(second, rows.rowFor(2, make)); // a dropped id gets a new row when it comes back
    rows.forget(3);
    // Forgetting an id that was never cached does nothing.
    rows.forget(99);
    EXPECT_EQ(nullptr, third->getParent());
    // Three rows at first and one more for the returned id 2; neither keepOnly nor forget builds
    // anything.
    EXPECT_EQ(4, made);
}

TEST(RowTemplates, CopiesOnlyTheWidgetTemplatesTheLayoutHas) {
    ShellScene shell;
    auto list = platform::ui::Layout::create();
    auto item = platform::ui::Layout::create();
    item->setName("item");
    item->setContentSize({300, 80});
    auto label = platform::ui::Layout::create();
    label->setName("name");
    item->addChild(label);
    list->addChild(item);
    auto plain = platform::Node::create(); // not a widget: no row can be cloned from it
    plain->setName("plain");
    list->addChild(plain);

    screenkit::RowTemplates templates;
    // Of the three names, "itemHuge" is not in the layout and "plain" is no widget, so one
    // template is kept. Names that cannot be used are passed over without failing the rest.
    templates.keep(list.get(), {"item", "itemHuge", "plain"});
    ASSERT_EQ(1u, templates.all().size());
    EXPECT_EQ(nullptr, templates.find("itemHuge"));
    EXPECT_EQ(nullptr, templates.clone("plain"));

    auto row = platform::ui::Layout::create();
    // Gives back the copy now inside the row. The row takes the copy's size, 300 x 80, and the
    // copy is placed at half of it, (150, 40).
    platform::ui::Widget *body = screenkit::centreInRow(row.get(), templates.clone("item"));
    ASSERT_NE(nullptr, body);
    EXPECT_NE(item.get(), body);
    // The copy brings the template's children along, so a row can look up its labels by name.
    EXPECT_NE(nullptr, body->getChildByName("name"));
    EXPECT_FLOAT_EQ(300, row->getContentSize().width);
    EXPECT_FLOAT_EQ(150, body->getPositionX());
    EXPECT_FLOAT_EQ(40, body->getPositionY());

    // A node that is no widget and a null template both give null, so callers can pass on a failed
    // lookup unchecked.
    EXPECT_EQ(nullptr, screenkit::centreInRow(row.get(), platform::Node::create()));
    EXPECT_EQ(nullptr, screenkit::cloneIntoRow(row.get(), templates.find("itemHuge")));
    // Neither refused call left anything behind: the one child is the copy added above.
    EXPECT_EQ(1u, row->getChildren().size());
}

TEST(ScreenButtons, AnAnswerGivenOnceTakesNoSecondTap) {
    ShellScene shell;
    auto answer = area(shell.scene(), "answer");
    int given = 0;
    screenkit::onReleaseOnce(answer.get(), [&] { ++given; });
    // A frame passes between adding the area and tapping it, so that the running scene has taken
    // it in.
    Player::stepFrames(1);
    EXPECT_TRUE(Player::tap("answer"));
    // The result is ignored on purpose: whether the area still accepts a touch is left open, only
    // the count matters.
    Player::tap("answer");
    EXPECT_EQ(1, given);
}

TEST(ScreenButtons, TheCloseButtonAndTheBackKeyTakeTheScreenAwayWithAClick) {
    // Each way of closing gets its own scene, since the first one takes the screen away.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "tap");
        ShellScene shell;
        shell.scene()->addChild(DoubleClickExit::create()); // what hears the back key in the game
        auto screen = platform::ui::Layout::create();
        shell.scene()->addChild(screen);
        area(screen.get(), "close");
        // A button that is not found is reported as false and does not stop the later call with
        // the right name.
        EXPECT_FALSE(screenkit::closeOnBack(screen.get(), screen.get(), "missing"));
        ASSERT_TRUE(screenkit::closeOnBack(screen.get(), screen.get(), "close"));
        Player::stepFrames(1);
        // Forgets the sounds made so far, so the one found below belongs to the closing.
        shell.audio().clearCalls();
        if (byKey)
            Player::pressBack();
        else
            EXPECT_TRUE(Player::tap("close"));
        Player::stepFrames(1);
        EXPECT_EQ(nullptr, screen->getParent());
        const auto &calls = shell.audio().calls();
        // rfind with position 0 tests for a prefix: some effect must have been played, whichever
        // file it was.
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [](const std::string &c) { return c.rfind("playEffect", 0) == 0; }));
    }
}

TEST(Summary, TheInfoButtonsSecondTapClosesWhatTheFirstOpened) {
    ShellScene shell;
    auto host = platform::ui::Layout::create();
    shell.scene()->addChild(host);
    auto anchor = area(host.get(), "info");
    Player::stepFrames(1);
    screenkit::toggleSummary(host.get(), "Textpop", "一把锄头", anchor.get(), 100);
    Player::stepFrames(1);
    // The cast checks the type as well as the name, since the last part of the test puts another
    // node under the same name.
    ASSERT_NE(nullptr, dynamic_cast<Summary *>(host->getChildByName("Textpop")));
    screenkit::toggleSummary(host.get(), "Textpop", "一把锄头", anchor.get(), 100);
    Player::stepFrames(1);
    EXPECT_EQ(nullptr, host->getChildByName("Textpop"));

    // Whatever else holds the name (a sale popup in the warehouse) goes the same way.
    auto other = platform::Node::create();
    host->addChild(other, 0, "Textpop");
    screenkit::toggleSummary(host.get(), "Textpop", "一把锄头", anchor.get(), 100);
    // The toggle goes by name and not by type: whatever is found is removed, and at once, without
    // waiting for a frame.
    EXPECT_EQ(nullptr, other->getParent());
}
