// The tutorial's tip lines stay inside the window wherever the thing they speak of is: a cell the map has
// scrolled above the window once drew them past its top edge.
#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/guide/GuideTips.h"
#include "platform/scene/Director.h"
#include "platform/testing/Player.h"
#include "platform/ui/TextBase.h"

#include <gtest/gtest.h>

using platform::testing::Player;
using testing_support::ShellScene;

TEST(GuideTips, ItsLinesStayInsideTheWindowWhereverItsTargetIs) {
    constexpr int BASE_TIP = 130312;
    ShellScene shell;
    const platform::Size w = platform::Director::getInstance()->getVisibleSize();
    for (float y : {-400.0f, 20.0f, w.height / 2, w.height - 10, w.height + 600}) {
        SCOPED_TRACE(y);
        auto target = platform::Node::create();
        target->setPosition({w.width / 2, y});
        shell.scene()->addChild(target);
        auto tips = GuideTips::create(target.get(), shell.scene(), BASE_TIP);
        ASSERT_TRUE(tips);
        for (const char *name : {"guideTipText", "guideContinue"}) {
            auto *text = dynamic_cast<platform::ui::TextBase *>(shell.scene()->getChildByName(name));
            ASSERT_NE(nullptr, text) << name;
            const platform::Rect drawn = text->worldTransform().mapRect(text->drawnRect());
            EXPECT_GE(drawn.minY(), 0) << name;
            EXPECT_LE(drawn.maxY(), w.height) << name;
        }
        tips->removeTips();
        target->removeFromParent();
    }
}
