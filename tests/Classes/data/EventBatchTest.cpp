// Events of a change that spans several rows wait for its commit, and vanish with a rollback.
#include "Classes/data/EventBatch.h"

#include "Classes/data/Item.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

using data::EventBatch;
using data::Item;
using platform::Variant;
using testing_support::EventRecorder;
using testing_support::TempSave;

// The two batches are nested, so the inner commit settles nothing by itself: only the outer one
// decides.
TEST(EventBatch, EventsWaitForTheOutermostCommit) {
    struct Case {
        const char *name;
        bool innerCommits;
        bool outerCommits;
        int heardAfter;
        int stockAfter;
    };
    // Stock 7 is 3 from the outer change plus 4 from the inner one, and 2 events is one per
    // change.
    const Case cases[] = {
        {"both commit", true, true, 2, 7},
        {"inner gives up", false, true, 0, 0},
        {"outer gives up", true, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items"});
        Item *items = Item::getInstance();
        EventRecorder events;
        events.listen(items, Item::USER_ITEM_CHANGE);
        {
            EventBatch outer(save.db());
            items->userItemPlus(110101, 3);
            {
                EventBatch inner(save.db());
                items->userItemPlus(110101, 4);
                if (c.innerCommits)
                    EXPECT_TRUE(inner.commit());
                else
                    inner.fail();
            }
            // Inner has left its scope here, yet its commit may not release events while outer is
            // still open.
            EXPECT_EQ(0, events.count(Item::USER_ITEM_CHANGE));
            if (c.outerCommits) {
                // A failed inner batch makes the outer commit return false, so the 3 units added
                // before it are lost too. When this branch is skipped, leaving the scope must undo
                // both changes.
                EXPECT_EQ(c.innerCommits, outer.commit());
            }
        }
        EXPECT_EQ(c.heardAfter, events.count(Item::USER_ITEM_CHANGE));
        EXPECT_EQ(c.stockAfter, items->getUserItemAmountByIID(110101));
        EXPECT_FALSE(EventBatch::open());
    }
}

// With no batch open there is no commit to wait for.
TEST(EventBatch, OutsideABatchEventsGoOutAtOnce) {
    TempSave save({"items"});
    EventRecorder events;
    events.listen(Item::getInstance(), Item::USER_ITEM_CHANGE);
    Item::getInstance()->userItemPlus(110101, 1);
    EXPECT_EQ(1, events.count(Item::USER_ITEM_CHANGE));
}
