// What the bot sees of the real screens: the rows it presses must be the rows a finger reaches.
#include "ScreenScan.h"

#include "tests/e2e/GrownManor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using testing_support::GrownManorTest;

namespace {

class BotSees : public GrownManorTest {};

} // namespace

// The warehouse's goods sit a holder deeper than a plain list's rows: a bot blind to them never sells, and
// mints all the gold it spends.
TEST_F(BotSees, TheWarehouseGoodsWithTheirNames) {
    start();
    openFromMain("warehouseBtnArea");
    std::set<std::string> names;
    for (const ScreenScan::Target &t : ScreenScan::take().items)
        names.insert(ScreenScan::rowOf(t.node).name);
    for (const char *good : {"木材", "麦子", "矿石"})
        EXPECT_TRUE(names.count(good)) << good;
}
