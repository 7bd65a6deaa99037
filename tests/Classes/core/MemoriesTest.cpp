// The memo cache's stamps and its one-hour expiry, and the list-item cache.
#include "Classes/core/Memories.h"
#include "Classes/core/Caches.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

using platform::Clock;
using platform::Variant;
using platform::VariantMap;

namespace {
// Drives the memo cache against a hand-set clock, so that expiry is checked without waiting. The
// subclass reaches the inherited container to count its entries, which shows that missed and
// expired keys still take up a place. Each fixture test starts at second 1'000'000 and gives the
// clock back afterwards; the pointer cache keeps no time and is tested without the fixture.
class Cache : public custom::Memories {
  public:
    size_t entries() const { return cache.size(); }
};
class MemoriesTest : public ::testing::Test {
  protected:
    void SetUp() override { Clock::setNow(1'000'000); }
    void TearDown() override { Clock::reset(); }
};
Variant row(int iid) { return Variant(VariantMap{{"iid", Variant(iid)}, {"name", Variant("金币")}}); }
} // namespace

TEST_F(MemoriesTest, ExpiresStrictlyAfterAnHour) {
    struct Case {
        int after;
        bool found;
    };
    // The limit itself is still valid: age 3600 is served, 3601 is not.
    const Case cases[] = {{0, true}, {3600, true}, {3601, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after);
        Clock::setNow(1'000'000);
        Cache cache;
        cache.setMem(110101, row(110101));
        Clock::setNow(1'000'000 + c.after);
        Variant got = cache.getMem(110101);
        EXPECT_EQ(c.found, !got.isNull());
        // Expiry empties the entry but keeps its key, so the count is 1 in the 3601 case too.
        EXPECT_EQ(1u, cache.entries());
    }
}

TEST_F(MemoriesTest, StoredCopyCarriesAStampAndLeavesTheCallersRow) {
    Cache cache;
    Variant mine = row(5);
    cache.setMem("5", mine);
    // Still only iid and name: the stamp goes onto the cache's copy.
    EXPECT_EQ(2u, mine.size());
    // Written under the text "5" and read with the number 5; both must lead to one key.
    Variant got = cache.getMem(5);
    EXPECT_EQ(Variant(5), got.get("iid"));
    const Variant &stamp = got.get("memoriesMarkUp");
    EXPECT_EQ(1'000'000, stamp.get("time").asInt());
    EXPECT_EQ(Variant("mem"), stamp.get("from"));
}

TEST_F(MemoriesTest, MissLeavesAnEmptyEntryThatALaterSetOverwrites) {
    Cache cache;
    EXPECT_TRUE(cache.getMem("7").isNull());
    EXPECT_EQ(1u, cache.entries());
    cache.setMem(7, row(7));
    EXPECT_EQ(Variant(7), cache.getMem("7").get("iid"));
    cache.delMem(7);
    EXPECT_TRUE(cache.getMem(7).isNull());
    cache.delMem("never there");
}

TEST_F(MemoriesTest, ExpiredEntryIsEmptiedEvenAfterTheClockComesBack) {
    Cache cache;
    cache.setMem(1, row(1));
    Clock::setNow(1'000'000 + 4000);
    // This read wipes the row, so turning the clock back cannot revive it.
    EXPECT_TRUE(cache.getMem(1).isNull());
    Clock::setNow(1'000'000);
    EXPECT_TRUE(cache.getMem(1).isNull());
}

TEST(Caches, MissInsertsNullAndPointersAreBorrowed) {
    custom::Caches caches;
    int widget = 0;
    // A key never set and a key set to null read alike.
    EXPECT_EQ(nullptr, caches.getMem(3));
    caches.setMem("3", &widget);
    EXPECT_EQ(&widget, caches.getMem(3));
    caches.setMem(3, nullptr);
    EXPECT_EQ(nullptr, caches.getMem("3"));
    EXPECT_NE(nullptr, custom::Caches::getInstance());
    EXPECT_EQ(custom::Memories::getInstance(), custom::Memories::getInstance());
}
