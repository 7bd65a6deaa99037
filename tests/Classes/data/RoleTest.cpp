// Heroes: full hero rows, training, deaths, burials and revivals, against the small hero fixture.
#include "Classes/data/Role.h"

#include "Classes/data/Item.h"
#include "tests/fixtures/data/FixtureIds.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

using data::Item;
using data::Role;
using platform::Variant;
using platform::VariantList;
using platform::VariantMap;
using testing_support::EventRecorder;
using testing_support::stock;
using testing_support::TempSave;

namespace {
using namespace fixture_ids::roles;

// Training and revival touch the stock and the heroes, so a dump of both tables before and after
// shows whether a refused action left something half done.
const std::vector<std::string> HERO_TABLES = {"user_item", "user_role"};

// Role is asked for first, for its side effect alone, since starting it is what fills the hero
// tables. REPLACE sets the two counts instead of adding to them, and it sends no event because it
// goes past the module.
void heroes(TempSave &save, int rid, int alive, int dead) {
    Role::getInstance();
    save.db()->query("REPLACE INTO user_role VALUES (1, ?, ?, ?, '2015-01-01 00:00:00', '2015-01-01 00:00:00')",
                     {rid, alive, dead});
}

// The counts are read through the module and not from the table, so the tests see what the game
// would see.
int alive(int rid) { return Role::getInstance()->getUserRoleAmountByRID(rid); }
int fallen(int rid) { return Role::getInstance()->getUserRoleDeadByRID(rid); }
} // namespace

// The first start fills the catalogue but gives the player no heroes. The second start must change
// nothing: no doubled rows and no lost ones.
TEST(Role, FirstStartFillsTheCatalogue) {
    TempSave save({"items", "roles"});
    Role::getInstance();
    EXPECT_EQ(6, save.count("SELECT COUNT(*) FROM role"));
    EXPECT_EQ(3, save.count("SELECT COUNT(*) FROM train"));
    EXPECT_EQ(0, save.count("SELECT COUNT(*) FROM user_role"));
    // A player's row is added before the dump, so the comparison after the restart covers the
    // player's heroes and not only the catalogue.
    heroes(save, RECRUIT, 2, 1);
    std::string before = save.dumpAll({"role", "train", "effect", "effect_type", "tavern", "user_role"});
    save.restart();
    Role::getInstance();
    EXPECT_EQ(before, save.dumpAll({"role", "train", "effect", "effect_type", "tavern", "user_role"}));
}

// The trooper has each of the nested parts, while the veteran shows their absence: an empty list
// of items, no role key at all under train, and an empty effect. Code that reads the role has to
// allow for the missing key.
TEST(Role, FullHeroRowCarriesRevivalTrainingAndEffect) {
    TempSave save({"items", "roles"});
    VariantMap trooper = Role::getInstance()->getRoleByRID(TROOPER).asMap();
    EXPECT_EQ("突击兵", trooper["name"].asString());
    EXPECT_EQ(REVIVAL, trooper["revive"].get("iid").asInt());
    EXPECT_EQ(20, trooper["revive"].get("amount").asInt());
    ASSERT_EQ(1u, trooper["train"].get("items").size());
    EXPECT_EQ(FOOD, trooper["train"].get("items").at(0).get("iid").asInt());
    EXPECT_EQ(5, trooper["train"].get("items").at(0).get("amount").asInt());
    // The role under train is the hero given up for the training: a recruit becomes a trooper.
    EXPECT_EQ(RECRUIT, trooper["train"].get("role").get("rid").asInt());
    EXPECT_EQ(110101, trooper["effect"].get("type").asInt());
    EXPECT_EQ("眩晕", trooper["effect"].get("tname").asString());
    VariantMap veteran = Role::getInstance()->getRoleByRID(VETERAN).asMap();
    EXPECT_TRUE(veteran["train"].get("items").asList().empty());
    EXPECT_FALSE(veteran["train"].asMap().count("role"));
    EXPECT_TRUE(veteran["effect"].asMap().empty());
}

// The price comes from the hero's level, and zero is a valid price, as for the legend.
TEST(Role, RevivalPriceByLevel) {
    struct Case {
        int rid;
        int price;
    };
    const Case cases[] = {{RECRUIT, 5}, {TROOPER, 20}, {VETERAN, 50}, {KING, 200}, {LEGEND, 0}, {NAMELESS, 0}};
    TempSave save({"items", "roles"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rid);
        EXPECT_EQ(c.price, Role::getInstance()->getRoleByRID(c.rid).get("revive").get("amount").asInt());
    }
    // None of the heroes above costs 100 or 150, so levels 4 and 5 are asked for directly.
    EXPECT_EQ(100, Role::getInstance()->getReviveItemByLevel(4).get("amount").asInt());
    EXPECT_EQ(150, Role::getInstance()->getReviveItemByLevel(5).get("amount").asInt());
}

// Two recruits at 10 gold each take 25 gold down to 5. The event's isnew is 1 only for the first,
// when the player had no such hero yet.
TEST(Role, RecruitingTheFirstAndThenASecondHero) {
    TempSave save({"items", "roles"});
    Role *roles = Role::getInstance();
    save.setStock(GOLD, 25);
    EventRecorder events;
    events.listen(roles, Role::ROLE_TRAIN);
    EXPECT_EQ(1, roles->train(RECRUIT).count());
    EXPECT_EQ(1, events.last(Role::ROLE_TRAIN).get("isnew").asInt());
    EXPECT_EQ("新兵", events.last(Role::ROLE_TRAIN).get("name").asString());
    // The outcome counts the heroes gained by this call, so it is 1 again and not the total of 2.
    EXPECT_EQ(1, roles->train(RECRUIT).count());
    EXPECT_EQ(0, events.last(Role::ROLE_TRAIN).get("isnew").asInt());
    EXPECT_EQ(2, alive(RECRUIT));
    EXPECT_EQ(5, stock(GOLD));
    EXPECT_EQ(2, events.count(Role::ROLE_TRAIN));
}

// A refusal names what is missing and by how much, and leaves tables and listeners untouched.
TEST(Role, TrainingRefusals) {
    struct Case {
        const char *name;
        int recruits;
        int food;
        const char *key; // the missing thing is named by this key: a hero by rid, an item by iid
        int id;
        int missing;
    };
    // In the first case food is missing as well, yet only the recruit is reported, because the
    // hero is checked before the items. In the second, 3 of the 5 food needed are there, so 2 are
    // missing.
    const Case cases[] = {
        {"no recruit to promote: items are not looked at", 0, 0, "rid", RECRUIT, 1},
        {"food short", 1, 3, "iid", FOOD, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items", "roles"});
        Role *roles = Role::getInstance();
        // With no recruits there is no row at all, which is not the same as a row with a count of
        // zero.
        if (c.recruits) heroes(save, RECRUIT, c.recruits, 0);
        save.setStock(FOOD, c.food);
        EventRecorder events;
        events.listen(roles, Role::ROLE_TRAIN);
        std::string before = save.dumpAll(HERO_TABLES);
        const data::Outcome result = roles->train(TROOPER);
        EXPECT_EQ(data::reason::NOT_ENOUGH, result.reason());
        // An ASSERT, because the next lines read the first entry. It leaves the whole test, so
        // later cases are not run if it fails.
        ASSERT_EQ(1u, result.shortfall().size());
        EXPECT_EQ(c.id, result.shortfall()[0].get(c.key).asInt());
        EXPECT_EQ(c.missing, result.shortfall()[0].get("missing").asInt());
        EXPECT_EQ(before, save.dumpAll(HERO_TABLES));
        EXPECT_EQ(0, events.count(Role::ROLE_TRAIN));
    }
}

// One of the two recruits and all 5 food are used up, and one trooper appears.
TEST(Role, PromotionConsumesTheLowerHero) {
    TempSave save({"items", "roles"});
    Role *roles = Role::getInstance();
    heroes(save, RECRUIT, 2, 0);
    save.setStock(FOOD, 5);
    EXPECT_TRUE(roles->train(TROOPER).isDone());
    EXPECT_EQ(1, alive(RECRUIT));
    EXPECT_EQ(1, alive(TROOPER));
    EXPECT_EQ(0, stock(FOOD));
    std::vector<int> from;
    // Looks up the line in the other direction: given a hero, it lists those that can be trained
    // from it.
    for (const Variant &row : roles->getRoleByOriginRID(RECRUIT).asList())
        from.push_back(row.get("rid").asInt());
    EXPECT_EQ(std::vector<int>{TROOPER}, from);
    // A hero of the top of its line trains into nothing further.
    EXPECT_TRUE(roles->getRoleByOriginRID(TROOPER).asList().empty());
}

// Recruit, food and the new hero have to change together. When the trooper's row cannot be
// written, the recruit and the food must still be there and neither module may have announced a
// change.
TEST(Role, ATrainingThatCannotBeRecordedConsumesNothing) {
    TempSave save({"items", "roles"});
    Role *roles = Role::getInstance();
    heroes(save, RECRUIT, 1, 0);
    save.setStock(FOOD, 5);
    // Set only after the recruit is in place, because the REPLACE in heroes() is an insert too and
    // would be refused. The trooper has no row yet, so training has to insert one.
    ASSERT_TRUE(save.refuseWrites("BEFORE INSERT ON user_role"));
    EventRecorder events;
    events.listen(roles, Role::ROLE_TRAIN);
    events.listen(Item::getInstance(), Item::USER_ITEM_CHANGE);
    std::string before = save.dumpAll(HERO_TABLES);
    EXPECT_EQ(data::reason::SAVE_FAILED, roles->train(TROOPER).reason());
    EXPECT_EQ(before, save.dumpAll(HERO_TABLES));
    EXPECT_TRUE(events.heard.empty());
}

// Each death moves one hero from the living count to the fallen one. The second call finds none
// alive, so the fallen count stays at 1 and the living count does not drop below zero.
TEST(Role, AFallenHeroIsListedAmongTheDeadOnly) {
    TempSave save({"items", "roles"});
    Role *roles = Role::getInstance();
    heroes(save, RECRUIT, 1, 0);
    roles->dead(RECRUIT);
    roles->dead(RECRUIT); // none left alive: nothing happens
    heroes(save, VETERAN, 0, 2);
    EXPECT_EQ(0, alive(RECRUIT));
    EXPECT_EQ(1, fallen(RECRUIT));
    // Both heroes still have rows, but a living count of zero keeps them out of this list.
    EXPECT_TRUE(roles->getUserRoles().asList().empty());
    std::vector<int> dead;
    for (const Variant &row : roles->getDeadRoles().asList()) {
        dead.push_back(row.get("rid").asInt());
        // Each fallen row carries the hero's full row under role, and the two ids have to agree.
        EXPECT_EQ(row.get("rid").asInt(), row.get("role").get("rid").asInt());
    }
    EXPECT_EQ((std::vector<int>{RECRUIT, VETERAN}), dead);
}

// The heroes are added out of order so that the result cannot simply be the order of insertion.
// The highest level comes first, and the trooper is left out because its only one is fallen.
TEST(Role, LivingHeroesByLevelThenId) {
    TempSave save({"items", "roles"});
    heroes(save, RECRUIT, 1, 0);
    heroes(save, KING, 1, 0);
    heroes(save, VETERAN, 3, 1);
    heroes(save, NAMELESS, 1, 0);
    heroes(save, TROOPER, 0, 1);
    std::vector<int> order;
    VariantList rows = Role::getInstance()->getUserRoles().asList();
    for (const Variant &row : rows)
        order.push_back(row.get("rid").asInt());
    EXPECT_EQ((std::vector<int>{KING, VETERAN, RECRUIT, NAMELESS}), order);
    // The second row is the veteran's: 3 alive, 1 fallen and a revival price of 50, all in the one
    // row.
    EXPECT_EQ(3, rows[1].get("amount").asInt());
    EXPECT_EQ(1, rows[1].get("dead").asInt());
    EXPECT_EQ(50, rows[1].get("revive").get("amount").asInt());
}

// The return value, the badges gained and the events sent agree: all 1 for a burial, all 0 when
// nobody has fallen. A living trooper is present in both cases and must not be touched.
TEST(Role, BuryingGivesABadge) {
    struct Case {
        const char *name;
        int dead;
        int result;
        int badges;
    };
    const Case cases[] = {{"a fallen hero", 1, 1, 1}, {"nobody fallen", 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items", "roles"});
        Role *roles = Role::getInstance();
        heroes(save, TROOPER, 1, c.dead);
        EventRecorder events;
        events.listen(roles, Role::BURY);
        EXPECT_EQ(c.result, roles->bury(TROOPER));
        EXPECT_EQ(c.badges, stock(BADGE));
        EXPECT_EQ(0, fallen(TROOPER));
        EXPECT_EQ(1, alive(TROOPER));
        EXPECT_EQ(c.result, events.count(Role::BURY));
        if (c.result) {
            EXPECT_EQ(TROOPER, events.last(Role::BURY).get("rid").asInt());
        }
    }
}

// With 25 serums a level 2 revival leaves 25 - 20 = 5, while 19 is one too few and stays whole. A
// free revival works with an empty stock, and 100 serums do not help when nobody has fallen.
TEST(Role, RevivingCostsByLevel) {
    struct Case {
        const char *name;
        int rid;
        int dead;
        int serums;
        bool revived;
        int serumsAfter;
        // Stays 0 when the revival succeeds.
        int reason; // why it was refused
    };
    const Case cases[] = {
        {"level 2 for 20", TROOPER, 1, 25, true, 5, 0},
        {"level 2 cannot pay", TROOPER, 1, 19, false, 19, data::reason::REVIVAL_SHOTS_SHORT},
        {"level 7 for nothing", LEGEND, 1, 0, true, 0, 0},
        {"nobody fallen", VETERAN, 0, 100, false, 100, data::reason::NO_FALLEN_HERO},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"items", "roles"});
        Role *roles = Role::getInstance();
        heroes(save, c.rid, 0, c.dead);
        save.setStock(REVIVAL, c.serums);
        const data::Outcome result = roles->revive(c.rid);
        EXPECT_EQ(c.revived, result.isDone());
        EXPECT_EQ(c.reason, result.reason());
        EXPECT_EQ(c.serumsAfter, stock(REVIVAL));
        EXPECT_EQ(c.revived ? 1 : 0, alive(c.rid));
        EXPECT_EQ(c.revived ? 0 : c.dead, fallen(c.rid));
    }
}

// The 25 serums cover the price of 20, so only the refused write can stop the revival. The serums
// must then stay and no item change may be announced.
TEST(Role, ARevivalThatCannotBeRecordedKeepsTheSerums) {
    TempSave save({"items", "roles"});
    Role *roles = Role::getInstance();
    heroes(save, TROOPER, 0, 1);
    save.setStock(REVIVAL, 25);
    // A fallen hero already has a row, so reviving updates it, whereas the failed training above
    // was stopped at an insert.
    ASSERT_TRUE(save.refuseWrites("BEFORE UPDATE ON user_role"));
    EventRecorder events;
    events.listen(Item::getInstance(), Item::USER_ITEM_CHANGE);
    std::string before = save.dumpAll(HERO_TABLES);
    EXPECT_EQ(data::reason::SAVE_FAILED, roles->revive(TROOPER).reason());
    EXPECT_EQ(before, save.dumpAll(HERO_TABLES));
    EXPECT_TRUE(events.heard.empty());
}

// Heroes come in order of id, and an unknown tavern gives an empty list instead of an error.
TEST(Role, TavernOffersItsHeroesById) {
    TempSave save({"items", "roles"});
    std::vector<int> offered;
    for (const Variant &row : Role::getInstance()->getTavern(100601).asList())
        offered.push_back(row.get("rid").asInt());
    EXPECT_EQ((std::vector<int>{RECRUIT, TROOPER}), offered);
    EXPECT_TRUE(Role::getInstance()->getTavern(999).asList().empty());
}

// Adding a hero skips the steps of train(), so no training event is heard. A second call raises
// the count to 2.
TEST(Role, AddRoleAddsWithoutCostOrEvent) {
    TempSave save({"items", "roles"});
    Role *roles = Role::getInstance();
    EventRecorder events;
    events.listen(roles, Role::ROLE_TRAIN);
    roles->addRole(KING);
    roles->addRole(KING);
    EXPECT_EQ(2, alive(KING));
    EXPECT_TRUE(events.heard.empty());
    // The date is compared to the second, so this holds only while the time seen by the module is
    // fixed.
    EXPECT_EQ("2015-06-01 08:30:00", roles->getUserRoleByRID(KING).get("cdate").asString());
}
