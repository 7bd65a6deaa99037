// Stock, selling, buying, production and tool tiers, against a real save with the small item fixture.
#include "Classes/data/Item.h"

#include "Classes/data/User.h"
#include "tests/fixtures/data/FixtureIds.h"
#include "tests/support/TempSave.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using data::Item;
using platform::Variant;
using platform::VariantList;
using platform::VariantMap;
using testing_support::EventRecorder;
using testing_support::stock;
using testing_support::TempSave;

namespace {
using namespace fixture_ids::items;

// Stock, product list and shop listings are compared as one text, so a trade that fails must leave
// all three as they were.
const std::vector<std::string> ITEM_TABLES = {"user_item", "user_product", "user_shop"};

// Makes every write of one item's stock row fail, as a full disk or a broken file would.
void breakWritesOf(TempSave &save, int iid) {
    // The trigger looks at the new row's item, so writes of other items still go through. That
    // lets a test fail a trade halfway, after one side of it may already be written.
    const std::string which = " ON user_item WHEN NEW.iid = " + std::to_string(iid);
    // Both kinds of write are refused because an item may or may not have a stock row yet.
    // Triggers in one database need different names. Call this after setStock for the same item,
    // or the setup itself is refused.
    save.refuseWrites("BEFORE UPDATE" + which, "fail_update");
    save.refuseWrites("BEFORE INSERT" + which, "fail_insert");
}
} // namespace

TEST(Item, FirstStartFillsTheCatalogueAndOpensTheWildStores) {
    // The save starts empty, so the catalogue, the recipes and the first listings all come from
    // the getInstance call below.
    TempSave save({"items"});
    Item::getInstance();
    EXPECT_EQ(15, save.count("SELECT COUNT(*) FROM item"));
    EXPECT_EQ(9, save.count("SELECT COUNT(*) FROM produce"));
    EXPECT_EQ(0, save.count("SELECT COUNT(*) FROM user_item"));
    // Only the listings outside the manor shop are visible from the start.
    EXPECT_EQ(2, save.count("SELECT COUNT(*) FROM user_shop WHERE fid = 200101"));
    EXPECT_EQ(0, save.count("SELECT COUNT(*) FROM user_shop WHERE fid = 100101"));

    // With the first play over, the next start is an ordinary one and must not fill or open
    // anything again.
    data::User::getInstance()->setFirstPlay(false);
    save.setStock(WHEAT, 4);
    // The player's 4 wheat are part of the text, so it shows that a restart keeps stock as well as
    // the catalogue.
    std::string before = save.dumpAll({"item", "produce", "shop", "user_item", "user_shop"});
    save.restart();
    Item::getInstance();
    EXPECT_EQ(before, save.dumpAll({"item", "produce", "shop", "user_item", "user_shop"}));
}

TEST(Item, AMintWhoseWriteFailsGivesNothingAndAnnouncesNothing) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    save.setStock(GOLD, 30);
    EventRecorder events;
    events.listen(items, Item::USER_ITEM_CHANGE);
    // Every commit fails from here, as on a full disk: the change is made, returned, then taken back.
    sqlite3_commit_hook(
        save.db()->handle(), [](void *) { return 1; }, nullptr);
    EXPECT_EQ(0, items->mint());
    EXPECT_FALSE(items->userItemPlus(WHEAT, 5));
    // The hook belongs to the connection and would refuse the mint below as well.
    sqlite3_commit_hook(save.db()->handle(), nullptr, nullptr);
    EXPECT_EQ(30, stock(GOLD));
    EXPECT_EQ(0, stock(WHEAT));
    EXPECT_EQ(0, events.count(Item::USER_ITEM_CHANGE));
    // The same instance must work again once commits do: a failed change may not leave a
    // transaction open or an event waiting, so exactly one event is heard.
    EXPECT_EQ(1, items->mint());
    EXPECT_EQ(1, events.count(Item::USER_ITEM_CHANGE));
}

TEST(Item, StoredAmountsOutsideThePursesLimitsReadClampedToThem) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    struct Case {
        const char *stored;
        int read;
    };
    // 2147483648 is INT_MAX + 1, which a plain narrowing to int would typically turn negative; it
    // has to read as INT_MAX. Text that is not a number reads as 0, like a negative amount.
    const Case cases[] = {
        {"9223372036854775807", INT_MAX}, {"1e30", INT_MAX}, {"-5", 0}, {"2147483648", INT_MAX}, {"35", 35}, {"'x'", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // The value is pasted into the SQL, not bound, so that each literal keeps its own kind:
        // integer, real or text. REPLACE overwrites the row of the case before, and the same
        // instance must see the new amount.
        ASSERT_TRUE(save.db()->query(std::string("REPLACE INTO user_item (uid, iid, amount) VALUES (1, 100101, ") +
                                     c.stored + ")"));
        EXPECT_EQ(c.read, items->getUserItemAmountByIID(100101));
    }
}

TEST(Item, CatalogueRowCarriesItsMaterialsAndIsKeptForAnHour) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    VariantMap bread = items->getItemByIID(BREAD).asMap();
    EXPECT_EQ("面包", bread["name"].asString());
    // One loaf takes two materials, and the first is 2 wheat; the production tests below count
    // with these needs.
    ASSERT_EQ(2u, bread["produce"].size());
    EXPECT_EQ(WHEAT, bread["produce"].at(0).get("material_iid").asInt());
    EXPECT_EQ(2, bread["produce"].at(0).get("amount").asInt());
    // An item without a recipe has no "produce" key at all, so callers must test for the key and
    // not for an empty list.
    EXPECT_FALSE(items->getItemByIID(WHEAT).asMap().count("produce"));
    // An unknown id is no error: the row is empty or carries just the memoriesMarkUp key that is
    // checked here.
    EXPECT_TRUE(items->getItemByIID(999999).asMap().empty() ||
                items->getItemByIID(999999).asMap().count("memoriesMarkUp") == 1);

    // The row is changed behind the instance's back, so the old name can only come from its kept
    // copy.
    save.db()->query("UPDATE item SET name = '黑面包' WHERE iid = 110102");
    // The limit is inclusive: at 3600 seconds the copy is still used, and one second later it is
    // read again.
    save.advance(3600);
    EXPECT_EQ("面包", items->getItemByIID(BREAD).get("name").asString());
    save.advance(1);
    EXPECT_EQ("黑面包", items->getItemByIID(BREAD).get("name").asString());
}

TEST(Item, PlusInsertsOrAddsAndAnnouncesTheChange) {
    struct Case {
        const char *name;
        int before; // -1: no row yet
        int n;
        int after;
    };
    // No row and a row at zero both mean an empty stock, but the first needs an insert and the
    // second an update.
    const Case cases[] = {
        {"never held", -1, 5, 5},
        {"row at zero", 0, 5, 5},
        {"row with stock", 3, 5, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items"});
        Item *items = Item::getInstance();
        if (c.before >= 0) save.setStock(WHEAT, c.before);
        // The recorder comes after the starting stock is set, so only the tested change can be
        // counted.
        EventRecorder events;
        events.listen(items, Item::USER_ITEM_CHANGE);
        EXPECT_TRUE(items->userItemPlus(WHEAT, c.n));
        EXPECT_EQ(c.after, stock(WHEAT));
        ASSERT_EQ(1, events.count(Item::USER_ITEM_CHANGE));
        Variant notice = events.last(Item::USER_ITEM_CHANGE);
        // The notice carries both the change and the new total: 5 added to 3 gives amount 5 and
        // total 8.
        EXPECT_EQ(c.n, notice.get("amount").asInt());
        EXPECT_EQ(c.after, notice.get("total").asInt());
        EXPECT_EQ("麦子", notice.get("name").asString());
        // Adding to an existing row must change it and not put a second one beside it.
        EXPECT_EQ(1, save.count("SELECT COUNT(*) FROM user_item WHERE iid = 110101"));
    }
}

TEST(Item, ReduceTakesTheMagnitudeAndRefusesMoreThanTheStock) {
    struct Case {
        const char *name;
        int n;
        int result;
        int after;
        int events;
    };
    // The sign is ignored, so -5 takes 5 and leaves 5 of 10. Asking for 11 takes nothing, where a
    // sale would take the 10 that are there.
    const Case cases[] = {
        {"positive", 5, 1, 5, 1},
        {"negative takes the same", -5, 1, 5, 1},
        {"the whole stock", 10, 1, 0, 1},
        {"more than the stock", 11, 0, 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items"});
        Item *items = Item::getInstance();
        save.setStock(WHEAT, 10);
        EventRecorder events;
        events.listen(items, Item::USER_ITEM_CHANGE);
        EXPECT_EQ(c.result, items->userItemReduce(WHEAT, c.n));
        EXPECT_EQ(c.after, stock(WHEAT));
        ASSERT_EQ(c.events, events.count(Item::USER_ITEM_CHANGE));
        // A refused reduction announces nothing, so there is no last event to read.
        if (c.events) {
            // The amount in the notice is signed: taking 5 from 10 reports -5 with a total of 5.
            EXPECT_EQ(c.after - 10, events.last(Item::USER_ITEM_CHANGE).get("amount").asInt());
            EXPECT_EQ(c.after, events.last(Item::USER_ITEM_CHANGE).get("total").asInt());
        }
    }
}

TEST(Item, GuardsRefuseCountsThatCouldCorruptTheStock) {
    struct Case {
        const char *name;
        std::function<bool(Item *)> op; // true when the operation reported success
    };
    const Case cases[] = {
        {"plus zero", [](Item *i) { return i->userItemPlus(WHEAT, 0); }},
        {"plus negative", [](Item *i) { return i->userItemPlus(WHEAT, -3); }},
        {"plus past INT_MAX", [](Item *i) { return i->userItemPlus(FOOD, 2); }},
        {"sell zero", [](Item *i) { return i->sell(WHEAT, 0).isDone(); }},
        {"sell negative", [](Item *i) { return i->sell(WHEAT, -5).isDone(); }},
        {"buy zero", [](Item *i) { return i->buy(100101, WHEAT, 0).isDone(); }},
        {"buy negative", [](Item *i) { return i->buy(100101, WHEAT, -3).isDone(); }},
        {"buy at price zero", [](Item *i) { return i->buy(100101, WATER, 1).isDone(); }},
        {"buy an unknown listing", [](Item *i) { return i->buy(100101, FOOD, 1).isDone(); }},
        {"buy into a full stock", [](Item *i) { return i->buy(200101, FOOD, 2).isDone(); }},
        {"produce zero", [](Item *i) { return i->produce(BREAD, 0).isDone(); }},
        {"produce negative", [](Item *i) { return i->produce(BREAD, -3).isDone(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items"});
        Item *items = Item::getInstance();
        // Gold, wheat and water are plentiful, so a refusal comes from the guard on the count or
        // the listing and not from a shortage.
        save.setStock(GOLD, 1000);
        save.setStock(WHEAT, 10);
        save.setStock(WATER, 10);
        // There is room for one more FOOD. Adding or buying 2 would pass INT_MAX, and the whole
        // request is refused instead of being cut down to 1.
        save.setStock(FOOD, INT_MAX - 1);
        std::string before = save.dump("user_item");
        EventRecorder events;
        events.listen(items, Item::USER_ITEM_CHANGE);
        EXPECT_FALSE(c.op(items));
        EXPECT_EQ(before, save.dump("user_item"));
        EXPECT_EQ(0, events.count(Item::USER_ITEM_CHANGE));
    }
}

// Each refusal carries its own reason, so a screen shows why instead of guessing it; nothing changes.
TEST(Item, EachRefusedTradeSaysWhy) {
    struct Case {
        const char *name;
        std::function<void(TempSave &)> setUp;
        std::function<data::Outcome(Item *)> op;
        int reason;
    };
    // For refusals that need no stock at all.
    const auto none = [](TempSave &) {};
    const Case cases[] = {
        {"sell an empty stock", none, [](Item *i) { return i->sell(WHEAT, 3); }, data::reason::NOTHING_TO_SELL},
        {"sell into a full purse",
         [](TempSave &save) {
             save.setStock(WHEAT, 10);
             // Wheat sells at 3, so 2 units pay 6 and the purse has room for 5.
             save.setStock(GOLD, INT_MAX - 5);
         },
         [](Item *i) { return i->sell(WHEAT, 2); }, data::reason::PURSE_FULL},
        {"sell, the save refuses the gold",
         [](TempSave &save) {
             save.setStock(WHEAT, 10);
             // The sale has goods and room in the purse; only the write of the gold fails, and the
             // wheat must come back with it.
             breakWritesOf(save, GOLD);
         },
         [](Item *i) { return i->sell(WHEAT, 2); }, data::reason::SAVE_FAILED},
        {"buy what the shop does not list", [](TempSave &save) { save.setStock(GOLD, 1000); },
         [](Item *i) { return i->buy(100101, FOOD, 1); }, data::reason::NOT_FOR_SALE},
        {"buy a listing without a price", [](TempSave &save) { save.setStock(GOLD, 1000); },
         [](Item *i) { return i->buy(100101, WATER, 1); }, data::reason::NOT_FOR_SALE},
        {"buy beyond the gold", [](TempSave &save) { save.setStock(GOLD, 29); },
         [](Item *i) { return i->buy(100101, WHEAT, 1); }, data::reason::GOLD_SHORT},
        {"buy into a full stock",
         [](TempSave &save) {
             save.setStock(GOLD, 1000);
             // One unit would fit, but two are asked for.
             save.setStock(FOOD, INT_MAX - 1);
         },
         [](Item *i) { return i->buy(200101, FOOD, 2); }, data::reason::STOCK_FULL},
        {"buy, the save refuses the goods",
         [](TempSave &save) {
             save.setStock(GOLD, 100);
             // The price of 30 is covered by 100 gold, so only the delivery can fail.
             breakWritesOf(save, WHEAT);
         },
         [](Item *i) { return i->buy(100101, WHEAT, 1); }, data::reason::SAVE_FAILED},
        {"make with a short material", [](TempSave &save) { save.setStock(WHEAT, 1); },
         [](Item *i) { return i->produce(BREAD, 1); }, data::reason::MATERIALS_SHORT},
        {"make into a full stock",
         [](TempSave &save) {
             save.setStock(WHEAT, 10);
             save.setStock(WATER, 10);
             // The materials are there, so the refusal is about the bread: its stock has no room
             // for even one loaf.
             save.setStock(BREAD, INT_MAX);
         },
         [](Item *i) { return i->produce(BREAD, 1); }, data::reason::STOCK_FULL},
        {"make none", none, [](Item *i) { return i->produce(KEY, 0); }, data::reason::NOT_ENOUGH},
        {"make, the save refuses a material",
         [](TempSave &save) {
             save.setStock(WHEAT, 6);
             save.setStock(WATER, 4);
             // Two loaves need 4 wheat and 2 water, which the stock covers, so the reason must be
             // the save and not the materials.
             breakWritesOf(save, WATER);
         },
         [](Item *i) { return i->produce(BREAD, 2); }, data::reason::SAVE_FAILED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items"});
        Item *items = Item::getInstance();
        c.setUp(save);
        // Taken after the setup, so the comparison covers the refused trade alone.
        std::string before = save.dump("user_item");
        const data::Outcome outcome = c.op(items);
        // An Outcome counts as false when the trade was refused, which is what a caller testing it
        // directly relies on.
        EXPECT_FALSE(outcome);
        EXPECT_EQ(c.reason, outcome.reason());
        EXPECT_EQ(0, outcome.count());
        EXPECT_EQ(before, save.dump("user_item"));
    }
}

TEST(Item, SellingPaysThePriceOfEachUnitSold) {
    struct Case {
        const char *name;
        int held;
        int asked;
        int sold;
        int goldAfter;
    };
    // Wheat pays 3 a unit: 4 give 12, and 25 asked of 10 held sell 10 for 30. The last case needs
    // the payment worked out in a wider type: three times INT_MAX wrapped to 32 bits is
    // 2147483645, a positive number that would pass for a valid price.
    const Case cases[] = {
        {"part of the stock", 10, 4, 4, 12},
        {"more than the stock sells it all", 10, 25, 10, 30},
        {"an empty stock sells nothing", 0, 3, 0, 0},
        {"a payment beyond the purse's limit sells nothing", INT_MAX, INT_MAX, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items"});
        Item *items = Item::getInstance();
        save.setStock(WHEAT, c.held);
        EXPECT_EQ(c.sold, items->sell(WHEAT, c.asked).count());
        // Goods and payment are checked together, so units cannot leave the stock unpaid.
        EXPECT_EQ(c.held - c.sold, stock(WHEAT));
        EXPECT_EQ(c.goldAfter, items->getGold());
    }
}

TEST(Item, ASaleThatCannotPayChangesNothing) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    save.setStock(WHEAT, 10);
    // The wheat row can still be written, so this fails if the goods and the gold are not one
    // transaction.
    breakWritesOf(save, GOLD);
    EventRecorder events;
    events.listen(items, Item::USER_ITEM_CHANGE);
    std::string before = save.dumpAll(ITEM_TABLES);
    EXPECT_EQ(0, items->sell(WHEAT, 4).count());
    EXPECT_EQ(before, save.dumpAll(ITEM_TABLES));
    // The wheat's own change must stay silent too, or screens would show a sale that was taken
    // back.
    EXPECT_EQ(0, events.count(Item::USER_ITEM_CHANGE));
}

TEST(Item, BuyingSpendsWhatTheGoldAllows) {
    struct Case {
        const char *name;
        int gold;
        int asked;
        bool bought;
        int units;
        int goldAfter;
    };
    // At 30 a unit, 100 gold buys 3 of the 10 asked for and keeps 10. A purchase is cut down to
    // what the gold covers and is refused only when that is nothing, as with 29.
    const Case cases[] = {
        {"as many as the gold allows", 100, 10, true, 3, 10},
        {"the count asked for", 100, 2, true, 2, 40},
        {"not even one", 29, 1, false, 0, 29},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items"});
        Item *items = Item::getInstance();
        save.setStock(GOLD, c.gold);
        // Puts wheat among the visible listings of the manor shop, where it is the only one, so
        // the first row read below is wheat.
        items->shopItemShow(WHEAT);
        EXPECT_EQ(c.bought, items->buy(100101, WHEAT, c.asked).isDone());
        EXPECT_EQ(c.units, stock(WHEAT));
        EXPECT_EQ(c.goldAfter, items->getGold());
        // Looking at the goods clears their mark, bought or not.
        EXPECT_EQ(0, items->getShopByFID(100101).at(0).get("new").asInt());
    }
}

TEST(Item, ShopListingsShowPriceShortageAndNewMark) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    // 20 gold lies between the two prices, so wheat at 30 is marked short and bread at 10 is not.
    save.setStock(GOLD, 20);
    items->shopItemShow(WHEAT);
    items->shopItemShow(BREAD);
    VariantList rows = items->getShopByFID(100101);
    ASSERT_EQ(2u, rows.size());
    for (const Variant &row : rows) {
        // The row is recognised by its item, so the test does not depend on the order of the
        // listings.
        bool wheat = row.get("iid").asInt() == WHEAT;
        EXPECT_EQ(wheat ? 30 : 10, row.get("price").asInt());
        EXPECT_EQ(wheat, row.get("shortage").asBool());
        EXPECT_EQ(1, row.get("new").asInt());
    }
    // Hiding takes one item out of one shop; the bread listing stays.
    items->shopItemHide(100101, WHEAT);
    EXPECT_EQ(1u, items->getShopByFID(100101).size());
}

TEST(Item, ADisposableListingGoesAfterOnePurchase) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    save.setStock(GOLD, 100);
    items->shopItemShow(BREAD);
    // The bread was the only listing shown, so the shop is empty once it has been bought.
    EXPECT_TRUE(items->buy(100101, BREAD, 1));
    EXPECT_TRUE(items->getShopByFID(100101).empty());
    EXPECT_EQ(1, stock(BREAD));
}

TEST(Item, APurchaseThatCannotDeliverKeepsTheGold) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    save.setStock(GOLD, 100);
    items->shopItemShow(BREAD);
    // Bread has no stock row yet, so its delivery is an insert, which a trigger on updates alone
    // would let through.
    breakWritesOf(save, BREAD);
    EventRecorder events;
    events.listen(items, Item::USER_ITEM_CHANGE);
    // Two loaves cost 20, so gold at 80 afterwards would mean the payment was kept without the
    // goods.
    std::string before = save.dump("user_item");
    EXPECT_FALSE(items->buy(100101, BREAD, 2));
    EXPECT_EQ(before, save.dump("user_item"));
    // The disposable listing stays, since nothing was bought.
    EXPECT_EQ(1u, items->getShopByFID(100101).size());
    EXPECT_EQ(0, events.count(Item::USER_ITEM_CHANGE));
}

TEST(Item, ProductionMakesWhatTheScarcestMaterialAllows) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    save.setStock(WHEAT, 6); // 3 loaves
    save.setStock(WATER, 4); // 4 loaves
    EventRecorder events;
    events.listen(items, Item::PRODUCE);
    // A loaf takes 2 wheat and 1 water, so wheat allows 6 / 2 = 3 and water 4 / 1 = 4. The
    // smallest of these and the 5 asked for is 3, which uses all the wheat and leaves 1 water.
    const data::Outcome result = items->produce(BREAD, 5);
    EXPECT_TRUE(result.isDone());
    EXPECT_EQ(3, result.count());
    EXPECT_EQ(3, stock(BREAD));
    EXPECT_EQ(0, stock(WHEAT));
    EXPECT_EQ(1, stock(WATER));
    EXPECT_EQ("面包", events.last(Item::PRODUCE).get("name").asString());
    // The event reports the number made, not the number asked for.
    EXPECT_EQ(3, events.last(Item::PRODUCE).get("num").asInt());
}

TEST(Item, ProductionWithAShortMaterialMakesNothing) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    save.setStock(WHEAT, 1);
    std::string before = save.dump("user_item");
    const data::Outcome result = items->produce(BREAD, 1);
    EXPECT_EQ(data::reason::MATERIALS_SHORT, result.reason());
    const VariantList &shortage = result.shortfall();
    // Water is missing altogether and wheat in part. Both are listed, in the recipe's order, so a
    // screen can show the whole shortage at once.
    ASSERT_EQ(2u, shortage.size());
    EXPECT_EQ("麦子", shortage[0].get("name").asString());
    // amount is what the recipe needs and missing is what the stock lacks: 2 needed less 1 held is
    // 1.
    EXPECT_EQ(2, shortage[0].get("amount").asInt());
    EXPECT_EQ(1, shortage[0].get("missing").asInt());
    EXPECT_EQ(110103, shortage[1].get("iid").asInt());
    EXPECT_EQ(before, save.dump("user_item"));
}

TEST(Item, AProductionThatFailsHalfwayLeavesTheMaterials) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    save.setStock(WHEAT, 6);
    save.setStock(WATER, 4);
    // Wheat comes first in the recipe and can still be written, so a production without a
    // transaction would lose 4 wheat here.
    breakWritesOf(save, WATER);
    EventRecorder events;
    events.listen(items, Item::USER_ITEM_CHANGE);
    std::string before = save.dump("user_item");
    const data::Outcome result = items->produce(BREAD, 2);
    EXPECT_EQ(data::reason::SAVE_FAILED, result.reason());
    EXPECT_EQ(before, save.dump("user_item"));
    EXPECT_EQ(0, events.count(Item::USER_ITEM_CHANGE));
}

TEST(Item, AZeroNeedIsSkippedNotDividedBy) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    // The recipe of KEY has a need of zero. Working out how many the stock allows divides by the
    // need, so such a material must set no limit; with nothing in stock, both units asked for are
    // made.
    const data::Outcome result = items->produce(KEY, 2);
    EXPECT_EQ(2, result.count());
    EXPECT_EQ(2, stock(KEY));
}

TEST(Item, MakingAToolMovesTheLineToItsNextTier) {
    struct Case {
        const char *name;
        int made;
        std::vector<int> listAfter;
    };
    // A tool with a next tier gives its place in the list to that tier, and the last tier leaves
    // the list empty. An ordinary product can be made again, so it keeps its place.
    const Case cases[] = {
        {"gathering tool with a next tier", TOOL1, {TOOL2}},
        {"last gathering tier just goes", TOOL2, {}},
        {"minting tool with a next tier", MINT1, {MINT2}},
        {"an ordinary product stays", BREAD, {BREAD}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items"});
        Item *items = Item::getInstance();
        // Enough of both materials for any of the recipes, so only the change of the list is under
        // test.
        save.setStock(WHEAT, 100);
        save.setStock(WATER, 100);
        // The product has to be on the list first, or its removal could not be seen.
        items->addUserProduct(c.made);
        EXPECT_TRUE(items->produce(c.made).isDone());
        std::vector<int> list;
        for (const Variant &row : items->getUserProducts())
            list.push_back(row.get("iid").asInt());
        // The whole list is compared, which catches a made tool left beside its successor.
        EXPECT_EQ(c.listAfter, list);
    }
}

TEST(Item, ProductListMarksNewProductsAndShortMaterials) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    // Exactly the wheat for one loaf and no water, so only water may be marked short: having just
    // enough is no shortage.
    save.setStock(WHEAT, 2);
    items->addUserProduct(BREAD);
    VariantList rows = items->getUserProducts();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(1, rows[0].get("new").asInt());
    EXPECT_EQ("面包", rows[0].get("name").asString());
    for (const Variant &m : rows[0].get("produce").asList())
        EXPECT_EQ(m.get("iid").asInt() == WATER, m.get("shortage").asBool()) << m.get("iid").asInt();
    items->userProductVisited(BREAD);
    // A visit takes the "new" key away, whereas a shop listing keeps the key and sets it to 0.
    EXPECT_FALSE(items->getUserProducts().at(0).asMap().count("new"));
    EXPECT_TRUE(items->isProduceDisposable(110601));
    EXPECT_FALSE(items->isProduceDisposable(BREAD));
}

TEST(Item, GatheringYieldsComeFromTheBestToolEverOwned) {
    struct Case {
        const char *name;
        std::vector<int> tools;
        std::map<int, int> yields;
    };
    // Without a tool the default yield applies. The better tool replaces the yields of the other
    // and does not add to them: with both, water is gone and wheat is 20, not 21.
    const Case cases[] = {
        {"no tool", {}, {{WHEAT, 10}}},
        {"one tool", {TOOL1}, {{WHEAT, 1}, {WATER, 10}}},
        {"two tools: the better one", {TOOL1, TOOL2}, {{WHEAT, 20}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items"});
        Item *items = Item::getInstance();
        // A row in user_item is enough to count as owned, whatever its amount, so a tool that was
        // used up or sold still sets the yield.
        for (int tool : c.tools)
            save.setStock(tool, 0); // held once, at stock 0 now
        std::map<int, int> yields;
        for (const Variant &row : items->getUserGather())
            yields[row.get("iid").asInt()] = row.get("amount").asInt();
        // Whole maps are compared, so a yield left over from a lesser tool fails the test too.
        EXPECT_EQ(c.yields, yields);
    }
}

TEST(Item, BestToolLookupsFallBackToTheDefaultRow) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    // No tool is held yet, so these five values come from the default rows of the fixture.
    EXPECT_EQ(10, items->getMint());
    EXPECT_EQ(3600, items->getValidOutGainTime());
    EXPECT_EQ(20, items->getPackage());
    EXPECT_EQ(3, items->getCarriage());
    EXPECT_EQ(10, items->getDrug());
    // The lesser tool is at stock 0 and the better one at 1; the better one must win.
    save.setStock(MINT1, 0);
    save.setStock(MINT2, 1);
    EXPECT_EQ(50, items->getMint());
    EXPECT_EQ(50, items->getAlchemy());
    // mint returns 1 for success, not the amount. The amount is the 50 that reaches the empty
    // purse.
    EXPECT_EQ(1, items->mint());
    EXPECT_EQ(50, items->getGold());
}

TEST(Item, WarehouseListsGoodsInStockByIdOnly) {
    TempSave save({"items"});
    Item *items = Item::getInstance();
    // Water is stored before wheat, so the order expected below comes from the ids and not from
    // the order of writing.
    save.setStock(WATER, 2);
    save.setStock(WHEAT, 5);
    save.setStock(GOLD, 100); // not kept in the warehouse
    save.setStock(BREAD, 0);  // nothing in stock
    std::vector<int> ids;
    for (const Variant &row : items->getResouces())
        ids.push_back(row.get("iid").asInt());
    EXPECT_EQ((std::vector<int>{WHEAT, WATER}), ids);
    // This list leaves out the bread at zero but keeps the gold, which makes three with wheat and
    // water.
    EXPECT_EQ(3u, items->getUserItems().size());
    EXPECT_EQ(0, items->getPoint());
}

TEST(Item, IsMadeOnceWhenTwoThreadsAsk) {
    // The instance must not be asked for before the threads start, or there would be nothing left
    // to race for.
    TempSave save({"items"});
    // Each thread writes a slot of its own, and both are joined before the slots are read, so the
    // test has no race of its own.
    Item *seen[2] = {nullptr, nullptr};
    std::thread first([&] { seen[0] = Item::getInstance(); });
    std::thread second([&] { seen[1] = Item::getInstance(); });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    // Equal pointers do not show that the setup ran once; 15 rows show that the catalogue was not
    // filled twice.
    EXPECT_EQ(15, save.count("SELECT COUNT(*) FROM item"));
}
