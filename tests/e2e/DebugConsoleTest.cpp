// The developer console as a developer uses it: the headless game started with the console on a free port of
// 127.0.0.1, a real TCP client typing commands, and each answer checked against what the save then holds (or
// what the screen shows, for the statistics and the fog).
#include "tests/e2e/ExpeditionPlay.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/LoopbackClient.h"

#include "Classes/data/Crusade.h"
#include "Classes/data/Item.h"
#include "Classes/data/Role.h"
#include "Classes/data/Task.h"
#include "Classes/debug/DebugCommand.h"
#include "Classes/shell/Gateway.h"
#include "platform/net/console/Console.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Director.h"
#include "platform/tasks/MainQueue.h"
#include "platform/testing/Player.h"
#include "platform/ui/TMXTiledMap.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/base/Random.h"
#include <sqlite3.h>

#include <memory>
#include <string>

using net_testing::LoopbackClient;
using platform::testing::Player;
using testing_support::GameSession;

namespace {

// These tests type a line over TCP, let the main thread's queue run it, and compare both the
// answer and its effect. The effect is read from the save file through a separate SQLite
// connection, or from the live modules and the screen where nothing is saved. The fixture launches
// the game with the console open but does not finish the boot, so a test picks its own moment to
// boot, connect and depart. Since the test itself runs the main thread, no command gets an answer
// unless the test keeps draining the queue.
constexpr int WOOD = 110101;  // in the manor's shop
constexpr int INGOT = 110106; // has a recipe
constexpr int STAGE = 110101; // 20 x 20
constexpr int HERO = 110101;

// One value (or "" for none) from the save, read with the test's own connection.
std::string saved(const std::string &file, const std::string &sql) {
    // Opening read-only means a check can neither change the save nor create a missing file.
    sqlite3 *db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // Columns are joined with "|" and rows with a newline, so a party at x 3 and y 4
                // reads "3|4". A database NULL becomes the word NULL, which keeps it apart from
                // empty text.
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const unsigned char *text = sqlite3_column_text(stmt, c);
                    out += (text ? reinterpret_cast<const char *>(text) : "NULL") +
                           std::string(c + 1 < sqlite3_column_count(stmt) ? "|" : "");
                }
                out += "\n";
            }
        }
        // This runs after a failed prepare too: stmt is then null, and finalizing null does
        // nothing.
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on both
    // paths.
    sqlite3_close(db);
    // Dropping the last newline lets a single value be compared directly. No row gives "", and so
    // does a failed open or prepare.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Every row the player owns, in a stable order: what a console line could change.
std::string playerRows(const std::string &file) {
    std::string all;
    // Each result stands under its own query, so when two snapshots differ the failure text shows
    // which table changed. State held only in memory, such as the expedition's switches, is not
    // covered here.
    for (const char *sql :
         {"SELECT iid, amount FROM user_item ORDER BY iid", "SELECT fid, iid FROM user_shop ORDER BY fid, iid",
          "SELECT iid FROM user_product ORDER BY iid", "SELECT sid, x, y, depart FROM user_crusade",
          "SELECT talent_id FROM user_talent ORDER BY talent_id",
          "SELECT rid, amount, dead FROM user_role ORDER BY rid", "SELECT tid, complete FROM user_task ORDER BY tid"})
        all += std::string(sql) + ":\n" + saved(file, sql) + "\n";
    return all;
}

class DebugConsole : public ::testing::Test {
  protected:
    void SetUp() override {
        // The port has to be set before launch(), because the boot opens the console on it.
        Gateway::setConsolePort(net_testing::unusedPort());
        session.launch();
        ASSERT_TRUE(platform::Console::shared().running()) << "the boot opens the console";
    }
    void TearDown() override {
        // The client goes first, while the game it is connected to still exists. The port is set
        // through a static call and would outlive this fixture, so it is put back to 0 for
        // whatever test runs next.
        client.reset();
        Gateway::setConsolePort(0);
    }

    void bootAndConnect() {
        // ASSERT macros return from the function they stand in and need it to return void, which
        // is why these helpers give nothing back.
        ASSERT_TRUE(session.bootToManor());
        connect();
    }
    void connect() {
        client = std::make_unique<LoopbackClient>(platform::Console::shared().port());
        ASSERT_TRUE(client->connected());
    }

    // Sends a line and runs the main thread's queue, as the frames do, until its answer comes back.
    std::string ask(const std::string &line) {
        // One call returns one line. A command that answers with several lines would leave the
        // rest for the next ask(), which is why the help test reads the socket itself.
        client->send(line + "\n");
        // Draining and waiting take turns because the command runs on this very thread: a plain
        // blocking read would wait for an answer that nothing could produce. The 500 rounds bound
        // the wait, and the text returned afterwards makes the caller's comparison fail with a
        // readable message.
        for (int i = 0; i < 500; ++i) {
            platform::MainQueue::drain();
            if (client->readable(10)) return client->readLine();
        }
        return "<no answer>";
    }

    int stock(int iid) {
        const std::string amount =
            saved(session.saveFile(), "SELECT amount FROM user_item WHERE iid = " + std::to_string(iid));
        // An item without a row counts as 0; std::stoi would throw on the empty text.
        return amount.empty() ? 0 : std::stoi(amount);
    }

    // Departs through the data modules without opening the map screen, so the manor must be booted
    // first. The order matters: the hero and the food must be owned before they can be packed, and
    // both are packed before departing. Of the 20 food granted, 10 go along. packageIn and
    // carriageIn answer 0 here, while depart answers 1.
    void departOnStage() {
        data::Role::getInstance()->addRole(HERO);
        data::Item::getInstance()->userItemPlus(data::Crusade::FOOD_IID, 20);
        ASSERT_EQ(0, data::Crusade::getInstance()->packageIn(data::Crusade::FOOD_IID, 10));
        ASSERT_EQ(0, data::Crusade::getInstance()->carriageIn(HERO, 1));
        ASSERT_EQ(1, data::Crusade::getInstance()->depart(STAGE));
    }

    GameSession session;
    std::unique_ptr<LoopbackClient> client;
};

TEST_F(DebugConsole, ACommandDuringTheBootIsRefusedAndChangesNothing) {
    // The console is open before the boot's worker has made the modules; nothing has run on the main thread yet.
    connect();
    ASSERT_FALSE(Gateway::modulesReady());
    // The refused line and the later accepted one are identical. The stock is 0 after the boot and
    // exactly 5 after the second try, which shows that the first line was turned down and not kept
    // for later.
    EXPECT_EQ("not done: the game is still starting; try again once the manor is shown", ask("item plus 110106 5"));
    ASSERT_TRUE(session.bootToManor());
    EXPECT_EQ(0, stock(INGOT));
    EXPECT_EQ("item plus: added 5 x 金属锭 (110106), stock now 5", ask("item plus 110106 5"));
    EXPECT_EQ(5, stock(INGOT));
}

TEST_F(DebugConsole, ItemCommandsGiveGoodsShopListingsAndRecipes) {
    bootAndConnect();
    const int wood = stock(WOOD);
    EXPECT_EQ("item plus: added 5 x 木材 (110101), stock now " + std::to_string(wood + 5), ask("item plus 110101 5"));
    EXPECT_EQ(wood + 5, stock(WOOD));
    // Without an amount the command adds one, so the stock goes from wood + 5 to wood + 6.
    EXPECT_EQ("item plus: added 1 x 木材 (110101), stock now " + std::to_string(wood + 6), ask("item plus 110101"));
    EXPECT_EQ(wood + 6, stock(WOOD));

    // The listing is taken out first, so that the row found in user_shop afterwards must come from
    // the command.
    data::Item::getInstance()->shopItemHide(data::Item::MANOR_SHOP, WOOD);
    EXPECT_EQ("item shop: 木材 (110101) is now in the manor's shop", ask("item shop 110101"));
    EXPECT_EQ("100101|110101", saved(session.saveFile(), "SELECT fid, iid FROM user_shop WHERE iid = 110101"));
    // The two refusals in this test mirror each other: the ingot has a recipe but no shop price,
    // wood has a price but no recipe. Each leaves its table without a row for that item.
    EXPECT_EQ("item shop: the manor's shop has no price for 金属锭 (110106); nothing shown", ask("item shop 110106"));
    EXPECT_EQ("", saved(session.saveFile(), "SELECT fid FROM user_shop WHERE iid = 110106"));

    EXPECT_EQ("item produce: 金属锭 (110106) can now be made in the workshop", ask("item produce 110106"));
    EXPECT_EQ("110106", saved(session.saveFile(), "SELECT iid FROM user_product WHERE iid = 110106"));
    EXPECT_EQ("item produce: 木材 (110101) has no recipe; nothing added", ask("item produce 110101"));
    EXPECT_EQ("", saved(session.saveFile(), "SELECT iid FROM user_product WHERE iid = 110101"));
}

TEST_F(DebugConsole, AWebPagesPostToThePortRunsNothing) {
    bootAndConnect();
    const std::string before = playerRows(session.saveFile());
    // What a page's fetch() to 127.0.0.1 sends, its body a console line.
    LoopbackClient page(platform::Console::shared().port());
    // The body is 20 bytes, as Content-Length says: a newline, the 18 characters of the command,
    // and another newline. The leading newline puts the command on a line of its own, just as a
    // terminal would send it.
    page.send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: 20\r\n\r\n"
              "\nitem plus 110101 7\n");
    // The queue is drained while waiting for the close, so a command taken from the request would
    // get its chance to run and show up in the comparison below.
    for (int i = 0; i < 500 && !page.closed(); ++i) {
        platform::MainQueue::drain();
        if (page.readable(10)) page.readLine();
    }
    EXPECT_TRUE(page.closed());
    EXPECT_EQ(before, playerRows(session.saveFile())) << "nothing of the page's ran";
    // A terminal's line still runs.
    const int wood = stock(WOOD);
    // This goes through the fixture's own client, connected before the page was, so closing the
    // page's connection has not touched the others.
    EXPECT_EQ("item plus: added 1 x 木材 (110101), stock now " + std::to_string(wood + 1), ask("item plus 110101 1"));
}

TEST_F(DebugConsole, HostileLinesAreAnsweredAndChangeNothing) {
    bootAndConnect();
    // Built before the command is sent, because stock() must be read while the old amount still
    // stands.
    const std::string stocked = "item plus: added 5 x 木材 (110101), stock now " + std::to_string(stock(WOOD) + 5);
    ASSERT_EQ(stocked, ask("item plus 110101 5"));
    struct Case {
        const char *name;
        std::string line;
        std::string answer;
    };
    const std::string longWord(4096, 'w');
    // Answers repeat only part of a long input: 64 characters of an unknown command, 32 of a bad
    // id followed by dots. The long id line is 4096 bytes as well, 10 for "item plus " and 4086
    // digits. Binary strings carry an explicit length, and each unprintable byte comes back as a
    // question mark. 99999999999 does not fit an int, while 2147483647 does and is refused only
    // because of the wood already held.
    const Case cases[] = {
        {"4 KiB of one word", longWord, "unknown command: " + longWord.substr(0, 64) + " (type help)"},
        {"a 4 KiB id", "item plus " + std::string(4086, '9'),
         "item plus: \"" + std::string(32, '9') + "...\" is not an id"},
        {"binary bytes", std::string("\x01\xfe\xff\x7f item", 9), "unknown command: ???? (type help)"},
        {"binary words", std::string("item plus \x01\xfe\xff", 13), "item plus: \"???\" is not an id"},
        {"item alone", "item", "item: wants plus ID [AMOUNT], shop ID or produce ID"},
        {"item plus alone", "item plus", "item plus: wants an id"},
        {"item plus x y", "item plus x y", "item plus: \"x\" is not an id"},
        {"an amount past int", "item plus 110101 99999999999",
         "item plus: the amount must be a whole number from 1 to 2147483647"},
        {"a negative amount", "item plus 110101 -5",
         "item plus: the amount must be a whole number from 1 to 2147483647"},
        {"a zero amount", "item plus 110101 0", "item plus: the amount must be a whole number from 1 to 2147483647"},
        {"an amount with letters", "item plus 110101 5x",
         "item plus: the amount must be a whole number from 1 to 2147483647"},
        {"a stock past int", "item plus 110101 2147483647",
         "item plus: not added: 木材 (110101) holds " + std::to_string(stock(WOOD)) +
             " and 2147483647 more would pass 2147483647"},
        {"an unknown item", "item plus 999999 5", "item plus: the catalogue has no item 999999"},
        {"an unknown action", "item take 110101", "item: unknown action \"take\" (plus, shop or produce)"},
        {"move with no expedition", "crusade move -1 -1", "crusade move: no expedition is under way"},
        {"move with one word", "crusade move 3", "crusade move: wants x and y"},
        {"move with letters", "crusade move a b", "crusade move: x and y must be whole numbers"},
        {"encounter without a word", "crusade encounter", "crusade encounter: wants on or off"},
        {"encounter maybe", "crusade encounter maybe", "crusade encounter: wants on or off"},
        {"consume nothing", "crusade consume", "crusade consume: wants move or battle, then on or off"},
        {"consume move maybe", "crusade consume move maybe", "crusade consume move: wants on or off"},
        {"fog sideways", "crusade fog sideways", "crusade fog: wants on or off"},
        {"crusade alone", "crusade",
         "crusade: wants move X Y, encounter on|off, fog on|off or consume move|battle on|off"},
        {"talent without add", "talent 510101", "talent: wants add ID"},
        {"an unknown talent", "talent add 1", "talent add: the catalogue has no talent 1"},
        {"role add letters", "role add abc", "role add: \"abc\" is not an id"},
        {"an unknown hero", "role add 42", "role add: the catalogue has no hero 42"},
        {"task alone", "task", "task: wants sudden or a task id"},
        {"task word", "task soon", "task: \"soon\" is neither sudden nor a task id"},
        {"an unknown task", "task 7", "task: the catalogue has no task 7"},
        {"status maybe", "status maybe", "status: wants on or off"},
    };
    // Taken after the one successful add above, so from here on any difference comes from a
    // refused line.
    const std::string before = playerRows(session.saveFile());
    // The encounter switch lives in the module and not in the rows compared, so it is kept
    // separately; the statistics flag is checked at the end for the same reason.
    const std::string encounterBefore = std::to_string(data::Crusade::getInstance()->encounterSwitch);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.answer, ask(c.line));
    }
    // Empty lines and lines of spaces get no answer: the next answer is the next command's.
    EXPECT_EQ("status: wants on or off", ask("\n   \n\t\nstatus"));
    EXPECT_EQ(before, playerRows(session.saveFile()));
    EXPECT_EQ(encounterBefore, std::to_string(data::Crusade::getInstance()->encounterSwitch));
    EXPECT_FALSE(platform::Director::getInstance()->isStatsVisible());
}

TEST_F(DebugConsole, CrusadeMovesThePartyWithinTheMapOnly) {
    bootAndConnect();
    departOnStage();
    const std::string where = "SELECT x, y FROM user_crusade";
    EXPECT_EQ("crusade move: the party is at (3, 4) on stage 110101", ask("crusade move 3 4"));
    EXPECT_EQ("3|4", saved(session.saveFile(), where));
    // Coordinates run from 0 to 19 on this 20 x 20 stage. The lines try a value below zero, the
    // first value past the edge on each axis, and the largest int.
    const char *offMap[] = {"crusade move -1 -1", "crusade move 20 0", "crusade move 0 20",
                            "crusade move 2147483647 1"};
    for (const char *line : offMap) {
        SCOPED_TRACE(line);
        const std::string answer = ask(line);
        EXPECT_NE(std::string::npos, answer.find("lies off the map of stage 110101 (20 x 20); not moved")) << answer;
        // Read after each refusal, so a move that was reported as refused but still written would
        // be caught at the line that did it.
        EXPECT_EQ("3|4", saved(session.saveFile(), where));
    }
    // The far corner is still on the map, which pins the limit from the inside: 19 is accepted
    // where 20 is not.
    EXPECT_EQ("crusade move: the party is at (19, 19) on stage 110101", ask("crusade move 19 19"));
    EXPECT_EQ("19|19", saved(session.saveFile(), where));
}

TEST_F(DebugConsole, CrusadeSwitchesEncountersAndFoodCosts) {
    bootAndConnect();
    data::Crusade *expedition = data::Crusade::getInstance();
    struct Case {
        const char *line;
        const char *answer;
        bool encounter, move, battle;
    };
    // Each row gives all three switches as they stand after its command, so the rows build on one
    // another and cannot be reordered alone. The first row also shows that both food costs begin
    // switched on. Besides on and off, the words true, 1 and 0 are accepted.
    const Case cases[] = {
        {"crusade encounter off", "crusade encounter: encounters off", false, true, true},
        {"crusade consume move off", "crusade consume: food for each step off", false, false, true},
        {"crusade consume battle 0", "crusade consume: food for each battle off", false, false, false},
        {"crusade encounter on", "crusade encounter: encounters on", true, false, false},
        {"crusade consume move true", "crusade consume: food for each step on", true, true, false},
        {"crusade consume battle 1", "crusade consume: food for each battle on", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.answer, ask(c.line));
        EXPECT_EQ(c.encounter, expedition->encounterSwitch);
        EXPECT_EQ(c.move, expedition->moveConsumeSwitch);
        EXPECT_EQ(c.battle, expedition->battleConsumeSwitch);
    }
}

TEST_F(DebugConsole, FogNeedsAnOpenMapAndSwitchesItsLayer) {
    bootAndConnect();
    EXPECT_EQ("crusade fog: no map open", ask("crusade fog off"));
    // The expedition map draws its fog as the tile layer "fogLayer" of the stage map.
    auto map = platform::ui::TMXTiledMap::create("map/map.tmx");
    ASSERT_TRUE(map);
    // The map is hung into the running manor scene by hand, so no expedition is needed. The
    // command must then find the layer in the scene, as no switch has been handed over yet.
    platform::Director::getInstance()->getRunningScene()->addChild(map);
    ASSERT_TRUE(Player::find("fogLayer"));
    EXPECT_EQ("crusade fog: fog off", ask("crusade fog off"));
    EXPECT_EQ(nullptr, Player::find("fogLayer")) << "the fog is no longer shown";
    EXPECT_EQ("crusade fog: fog on", ask("crusade fog on"));
    EXPECT_TRUE(Player::find("fogLayer"));

    bool handedOver = false;
    // For "off" the callback gets false, sets handedOver to true and also returns true, so the
    // flag shows both that it was called and with which value.
    DebugCommand::setFogSwitch([&handedOver](bool on) { return handedOver = !on; });
    EXPECT_EQ("crusade fog: fog off", ask("crusade fog off"));
    EXPECT_TRUE(handedOver) << "the map's own switch is used when it hands one over";
    // The callback holds a reference to a local variable, so it has to be removed before this test
    // returns; a later fog command would otherwise write to a variable that is gone.
    DebugCommand::setFogSwitch(nullptr);
}

TEST_F(DebugConsole, OnTheExpeditionMapFogAndMovesReachTheScreenAndTheSave) {
    // Departed from the manor by finger, as a player does; the map is on screen.
    ASSERT_TRUE(testing_support::departFromManor(session, 10, 1));
    connect();
    ASSERT_TRUE(Player::find("fogLayer"));
    EXPECT_EQ("crusade fog: fog off", ask("crusade fog off"));
    EXPECT_EQ(nullptr, Player::find("fogLayer"));
    EXPECT_EQ("crusade fog: fog on", ask("crusade fog on"));
    EXPECT_TRUE(Player::find("fogLayer"));
    EXPECT_EQ("crusade move: the party is at (2, 3) on stage 110101", ask("crusade move 2 3"));
    EXPECT_EQ("2|3", saved(session.saveFile(), "SELECT x, y FROM user_crusade"));
    // Both coordinates are one past the last tile, 19. The save still has to read 2|3 afterwards.
    EXPECT_NE(std::string::npos, ask("crusade move 20 20").find("lies off the map")) << "refused by the expedition";
    EXPECT_EQ("2|3", saved(session.saveFile(), "SELECT x, y FROM user_crusade"));
}

TEST_F(DebugConsole, StatusShowsAndHidesTheStatistics) {
    bootAndConnect();
    auto picture = [] {
        SDL_Surface *surface = platform::Screenshot::capture(0.25f);
        std::string pixels;
        if (surface) {
            // The pixels belong to the surface, so they are copied before it is freed. The length
            // is pitch times height, which counts any padding at the end of a row. A failed
            // capture leaves the string empty, which the assertion on the first picture catches.
            pixels.assign(static_cast<const char *>(surface->pixels), surface->pitch * surface->h);
            SDL_FreeSurface(surface);
        }
        return pixels;
    };
    const std::string plain = picture();
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ("status: statistics on", ask("status on"));
    EXPECT_TRUE(platform::Director::getInstance()->isStatsVisible());
    EXPECT_NE(plain, picture()) << "the statistics are drawn over the screen";
    EXPECT_EQ("status: statistics off", ask("status off"));
    // Equality with the first picture shows that the statistics are gone and nothing else on the
    // screen was altered. It compares every byte, so the manor must look the same in all three
    // captures.
    EXPECT_EQ(plain, picture());
}

// The generator is shared by the whole game, so it is seeded directly before "task sudden", after
// the clock has moved on. A draw added between the two could bring a different event.
constexpr std::uint64_t SUDDEN_SEED = 1;

TEST_F(DebugConsole, TalentRoleAndTaskCommandsReachTheSave) {
    bootAndConnect();
    const std::string file = session.saveFile();
    EXPECT_EQ("talent add: the player holds talent 灵巧身法 (510101)", ask("talent add 510101"));
    EXPECT_EQ("510101", saved(file, "SELECT talent_id FROM user_talent"));
    // Adding a held talent gives the same answer as the first time, and the query still returns a
    // single row.
    EXPECT_EQ("talent add: the player holds talent 灵巧身法 (510101)", ask("talent add 510101"));
    EXPECT_EQ("510101", saved(file, "SELECT talent_id FROM user_talent")) << "held once";

    const std::string heroes = "SELECT amount FROM user_role WHERE rid = 110001";
    // The new game may or may not already have this hero, so the count is read first; no row
    // counts as 0, as in stock().
    const int had = saved(file, heroes).empty() ? 0 : std::stoi(saved(file, heroes));
    EXPECT_EQ("role add: hero 星际新兵 (110001) joined, " + std::to_string(had + 1) + " now", ask("role add 110001"));
    EXPECT_EQ(std::to_string(had + 1), saved(file, heroes));

    // A task without a row has not been achieved yet. Once achieved it has a row with complete at
    // 0, which is why the second try below is refused even though the reward is still to be taken.
    EXPECT_EQ("", saved(file, "SELECT complete FROM user_task WHERE tid = 100102"));
    EXPECT_EQ("task: task 100102 achieved", ask("task 100102"));
    EXPECT_EQ("0", saved(file, "SELECT complete FROM user_task WHERE tid = 100102")) << "recorded, reward to take";
    EXPECT_EQ("task: task 100102 not achieved (achieved already, or its conditions are not met)", ask("task 100102"));

    // The first sudden events come once the water station and the mine are built (their tasks recorded).
    EXPECT_EQ("task sudden: no sudden event may come now", ask("task sudden"));
    EXPECT_EQ("task: task 100103 achieved", ask("task 100103"));
    EXPECT_EQ("task: task 100107 achieved", ask("task 100107"));
    // And a while after the last task the player finished.
    session.advanceClock(data::Task::SUDDEN_PAUSE + 1);

    // Which event is drawn depends on the shared generator; this seed draws one whose conditions hold.
    platform::Random::shared().seed(SUDDEN_SEED);
    const std::string answer = ask("task sudden");
    // rfind from position 0 tests only the start of the text. The prefix fixes the first four
    // digits of the event id, and the line below cuts out all six, so the save is checked for the
    // very event announced.
    ASSERT_EQ(0u, answer.rfind("task sudden: sudden event 1603", 0)) << answer;
    const std::string tid = answer.substr(std::string("task sudden: sudden event ").size(), 6);
    EXPECT_EQ("1", saved(file, "SELECT COUNT(*) FROM user_task WHERE tid = " + tid));
}

TEST_F(DebugConsole, HelpListsTheSixCommands) {
    bootAndConnect();
    // Help answers with several lines, so they are gathered here instead of through ask().
    client->send("help\n");
    std::string lines;
    // Reading stops at the task line, so the other five must have arrived before it; a command
    // listed after it would not be collected. The check below looks for each text anywhere in what
    // was gathered and so does not depend on their order.
    for (int i = 0; i < 500 && lines.find("task:") == std::string::npos; ++i) {
        platform::MainQueue::drain();
        while (client->readable(10) && lines.find("task:") == std::string::npos)
            lines += client->readLine() + "\n";
    }
    for (const char *line :
         {"item: 道具操作，plus添加道具，shop添加商品，produce添加制作", "status: on开启，off关闭",
          "crusade: "
          "出征。move移动位置，x，y；encounter设置遇敌；fog战争迷雾on打开，off关闭；consume消耗move移动battle战斗",
          "talent: 天赋操作，add添加天赋", "task: sudden随机事件..", "role: 角色操作，add添加角色"})
        EXPECT_NE(std::string::npos, lines.find(line)) << line << "\n" << lines;
}

} // namespace
