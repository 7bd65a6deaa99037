// Stages and their generated maps: every shipped stage's map, the fog square, the chessboard, fields placed
// inside the grid only, rounds of a field, the clearing of fields, the first arrival and the last fog.
#include "Classes/data/Stage.h"

#include "Classes/data/Achievement.h"
#include "Classes/db/DBSqlite.h"
#include "platform/base/Random.h"
#include "platform/tasks/TaskPool.h"
#include "tests/support/TempSave.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

using data::Stage;
using platform::Variant;
using platform::VariantList;
using testing_support::EventRecorder;
using testing_support::TempSave;

namespace {

// The instance is asked for at each use instead of being kept, so a test that calls save.restart()
// holds no pointer from before it.
Stage *stage() { return Stage::getInstance(); }

// Counters are raised on the background worker: wait for it before reading one.
int counter(int cid) {
    platform::TaskPool::getInstance()->waitIdle();
    return data::Achievement::getInstance()->getCounterAmountByCid(cid);
}

// The field ids placed on a generated map, by row then column.
std::vector<std::vector<int>> grid(const VariantList &rows) {
    // The cells keep the order in which the map lists them, and the tests index the result as
    // g[y][x], row first.
    std::vector<std::vector<int>> out;
    for (const Variant &row : rows) {
        out.emplace_back();
        for (const Variant &cell : row.asList())
            out.back().push_back(cell.get("fid").asInt());
    }
    return out;
}

// Every field can be walked to from the portal over open cells (a field is a stop, not a road).
bool everyFieldReachable(const std::vector<std::vector<int>> &g, int px, int py) {
    // The width is read from the first row, so the grid must be rectangular and not empty. The
    // caller asserts both sizes before it gets here.
    const int h = static_cast<int>(g.size());
    const int w = static_cast<int>(g[0].size());
    std::vector<std::vector<bool>> seen(h, std::vector<bool>(w, false));
    std::deque<std::pair<int, int>> open{{px, py}};
    // The portal is itself a field, so it is queued by hand: the loop below queues open cells only
    // and would never start from it.
    seen[py][px] = true;
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop_front();
        const int dx[] = {1, -1, 0, 0};
        const int dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            // The bounds are tested before seen is read, as the short circuit is what keeps the
            // index inside the grid.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny][nx]) continue;
            // A cell is marked before its content is looked at, so a field counts as reached but
            // is not walked through. In a corridor 0 5 7 entered from the left, 5 is marked, 7 is
            // not, and the map fails.
            seen[ny][nx] = true;
            if (g[ny][nx] == 0) open.push_back({nx, ny});
        }
    }
    // Open cells that were not reached do not matter; a single field left unseen is enough to
    // fail.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (g[y][x] != 0 && !seen[y][x]) return false;
    return true;
}

} // namespace

TEST(StageMap, EveryShippedStageGeneratesAValidMap) {
    struct Case {
        int sid;
        int size;
    };
    const Case cases[] = {{110101, 20}, {110201, 24}, {110301, 28}, {110401, 32}, {110501, 36}, {110601, 40},
                          {110701, 44}, {110801, 48}, {110901, 52}, {111001, 56}, {111101, 60}, {111201, 20}};
    TempSave save({}, TempSave::Fill::Shipped);
    stage(); // its tables first
    // The fids in the field table, against which each generated cell is checked. It is read once,
    // as all the stages share this save.
    std::set<int> known;
    for (const Variant &f : save.db()->getAll("SELECT fid FROM field").asList())
        known.insert(f.get("fid").asInt());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sid);
        // Seeding with the sid makes each stage's map repeatable, so a failure comes back on the
        // next run whatever the order of the cases.
        platform::Random::shared().seed(static_cast<uint64_t>(c.sid));
        const VariantList rows = stage()->getStageMap(c.sid).asList();
        const auto g = grid(rows);
        // The sizes are asserted, not just expected, because the lines below index the grid by
        // them and would read outside a smaller one.
        ASSERT_EQ(static_cast<size_t>(c.size), g.size());
        for (const auto &row : g)
            ASSERT_EQ(static_cast<size_t>(c.size), row.size());
        const int mid = c.size / 2;
        EXPECT_EQ(Stage::PORTAL_FID, g[mid][mid]) << "the portal stands in the middle";
        // The portal is counted with the other fields, so it must have its own row in stage_field
        // for the sum of amounts to agree.
        int fields = 0;
        for (const auto &row : g)
            for (int fid : row)
                if (fid != 0) {
                    ++fields;
                    EXPECT_TRUE(known.count(fid)) << fid;
                }
        // The shipped rings leave room for every copy of every field.
        EXPECT_EQ(save.count("SELECT SUM(amount) FROM stage_field WHERE sid = " + std::to_string(c.sid)), fields);
        EXPECT_TRUE(everyFieldReachable(g, mid, mid));
        // One row is saved for each cell, empty ones included: a side of 20 gives 400. The sid
        // filter is needed because the earlier stages' cells are still in the table.
        EXPECT_EQ(c.size * c.size,
                  save.count("SELECT COUNT(*) FROM user_stage_map WHERE sid = " + std::to_string(c.sid)));
    }
}

TEST(StageMap, FogLeavesANineByNineSquareAroundTheMiddleAndTheGroundIsAChessboard) {
    TempSave save({"crusade"});
    const VariantList rows = stage()->getStageMap(110101).asList(); // 14 x 14, middle (7, 7)
    for (const Variant &row : rows) {
        for (const Variant &cell : row.asList()) {
            const int x = cell.get("x").asInt();
            const int y = cell.get("y").asInt();
            // The clear square reaches four cells each way from 7, so it spans 3 to 11, nine cells
            // a side.
            const bool clear = x >= 3 && x <= 11 && y >= 3 && y <= 11;
            EXPECT_EQ(clear ? 0 : 1, cell.get("fog").asInt()) << x << "," << y;
            // The ground alternates with the parity of x + y: (7, 7) sums to 14 and gets 110101,
            // while (7, 8) sums to 15 and gets 110102.
            EXPECT_EQ(110101 + (x + y) % 2, cell.get("bgid").asInt());
        }
    }
}

TEST(StageMap, ANarrowStageStartsAllFoggedAndPlacesNothingOffTheGrid) {
    TempSave save({"crusade"});
    // 8 x 8: the middle is 4, too close to the edge for the clear square; the fixed shelter at (+5, +5) and the
    // ring of lairs reaching nine cells out lie off the map.
    const VariantList rows = stage()->getStageMap(110201).asList();
    ASSERT_EQ(8u, rows.size());
    int fogged = 0;
    for (const Variant &row : rows) {
        ASSERT_EQ(8u, row.size());
        for (const Variant &cell : row.asList())
            fogged += cell.get("fog").asInt();
    }
    // Four cells to the right of 4 would be column 8, past the last column 7. The clear square is
    // then left out as a whole instead of being cut at the edge, so each of the 8 * 8 cells counts
    // 1.
    EXPECT_EQ(64, fogged);
    EXPECT_EQ(64, save.count("SELECT COUNT(*) FROM user_stage_map WHERE sid = 110201"));
    // The shelter would stand at 4 + 5 = 9, outside 0 to 7. It is dropped, not moved to the
    // nearest cell.
    EXPECT_EQ(0, save.count("SELECT COUNT(*) FROM user_stage_map WHERE fid = 110102"));
    EXPECT_EQ(0, save.count("SELECT COUNT(*) FROM user_stage_map WHERE x < 0 OR y < 0 OR x > 7 OR y > 7"));
    EXPECT_EQ(1, save.count("SELECT COUNT(*) FROM user_stage_map WHERE sid = 110201 AND fid = 100101 AND x = 4"));
}

TEST(StageMap, RandomFieldsLandOnTheirRingAndNeverTouchAnother) {
    TempSave save({"crusade"});
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        // A complete map is read back from the save, so without this delete every later seed would
        // be checked against the first seed's map.
        save.db()->query("DELETE FROM user_stage_map");
        platform::Random::shared().seed(seed);
        const auto g = grid(stage()->getStageMap(110301).asList()); // 12 x 12, shelters two to four cells out
        int shelters = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                if (g[y][x] != 110102) continue;
                ++shelters;
                // The distance is counted in steps along the axes from the middle, 12 / 2 = 6. A
                // shelter at (8, 7) is 2 + 1 = 3 away and lies on the ring.
                const int d = std::abs(x - 6) + std::abs(y - 6);
                EXPECT_GE(d, 2);
                EXPECT_LE(d, 4);
                // The edge guards stay needed although the ring ends well inside the map: a failed
                // distance check does not stop the test, and the neighbour would then be read
                // outside the grid. Diagonal neighbours are not checked.
                if (x > 0) {
                    EXPECT_EQ(0, g[y][x - 1]);
                }
                if (x < 11) {
                    EXPECT_EQ(0, g[y][x + 1]);
                }
                if (y > 0) {
                    EXPECT_EQ(0, g[y - 1][x]);
                }
                if (y < 11) {
                    EXPECT_EQ(0, g[y + 1][x]);
                }
            }
        }
        // Both copies must have found a place; otherwise a generator that dropped them would pass
        // the checks above unnoticed.
        EXPECT_EQ(2, shelters);
    }
}

TEST(StageMap, TheSameSeedGivesTheSameMap) {
    std::string maps[2];
    for (std::string &map : maps) {
        // Each round has its own save, so the second map is really generated and not read back.
        // The dump is kept in maps, which outlives the save.
        TempSave save({"crusade"});
        platform::Random::shared().seed(77);
        stage()->getStageMap(110301);
        map = save.dump("user_stage_map");
    }
    EXPECT_EQ(maps[0], maps[1]);
}

TEST(StageMap, AFailedGenerationLeavesNoHalfMapBehind) {
    TempSave save({"crusade"});
    stage()->getStageBySID(110101); // the module exists before the trap is set
    // The trigger refuses the update that turns a cell into the lair, so generation breaks off
    // part way and not at its first write.
    ASSERT_TRUE(save.refuseWrites("BEFORE UPDATE ON user_stage_map WHEN NEW.fid = 201101"));
    EXPECT_FALSE(stage()->addUserStageMap(110101));
    EXPECT_EQ(0, save.count("SELECT COUNT(*) FROM user_stage_map"));
    // With the trap gone the same stage must generate normally, which shows that the failed
    // attempt left nothing in the way.
    save.db()->query("DROP TRIGGER refuse");
    EXPECT_EQ(14u, stage()->getStageMap(110101).size());
    // A lair not yet entered is stored with visit -1, which is distinct from the 0 a cleared field
    // gets.
    EXPECT_EQ(1, save.count("SELECT COUNT(*) FROM user_stage_map WHERE fid = 201101 AND visit = -1"));
}

TEST(StageMap, ACompleteMapIsNeverGeneratedAgain) {
    TempSave save({"crusade"});
    stage()->getStageMap(110101);
    // The corner (0, 0) starts fogged, so lifting it makes the saved map differ from a new one.
    // Generating it again would bring the fog back and change the dump.
    stage()->scanMap(110101, 0, 0);
    const std::string before = save.dump("user_stage_map");
    save.restart();
    stage()->getStageMap(110101);
    EXPECT_EQ(before, save.dump("user_stage_map"));
}

TEST(StageMap, AStageThatShrankShowsTheCellsInsideItsNewBoundsAndKeepsEveryCell) {
    TempSave save({"crusade"});
    stage()->getStageMap(110101);
    // The player has walked: some fog is lifted near the corner that stays.
    stage()->scanMap(110101, 1, 1);
    const std::string walked = save.dump("user_stage_map");
    const Variant old = stage()->getStageBySID(110101);
    // The new sides are derived from the current ones, so 14 x 14 becomes 12 wide and 13 high.
    const int width = old.get("width").asInt(), height = old.get("height").asInt();
    // The catalogue's next version makes the stage two cells narrower and one shorter.
    save.writeCsv("stage", "sid,name,summary,width,height,encounter,encounter_increase\n"
                           "110101,试炼星野,测试用的星域," +
                               std::to_string(width - 2) + "," + std::to_string(height - 1) + ",0.3,0.2\n");
    save.restart();
    const VariantList rows = stage()->getStageMap(110101).asList();
    ASSERT_EQ(static_cast<size_t>(height - 1), rows.size());
    for (const Variant &row : rows)
        EXPECT_EQ(static_cast<size_t>(width - 2), row.asList().size());
    EXPECT_EQ(walked, save.dump("user_stage_map")) << "the cells outside stay, unseen, and nothing is made anew";
}

// Sides and counts the game cannot hold, whether the save or the shipped file says them, never take away the
// player's cells nor make a map past the largest the game draws.
TEST(StageMap, CatalogueValuesNeverDeleteCellsNorMakeAHugeMap) {
    struct Case {
        const char *name;
        bool inSave;        // written into the save's stage table, else shipped in the file
        const char *width;  // SQL literal (save) or CSV field (file)
        const char *amount; // copies of stage 110201's random lair in the file
        int side;           // the width the game then uses
    };
    // A bad value in the save gives way to the shipped 14, as the file still holds it. A bad value
    // in the file has nothing behind it and is brought to the nearest limit: 0 and -3 to
    // MIN_MAP_SIDE, 100000 to MAX_MAP_SIDE.
    const Case cases[] = {
        {"a word in the save", true, "'wide'", "3", 14},
        {"no width in the save", true, "0", "3", 14},
        {"a vast width in the save", true, "100000", "3", 14},
        {"no width shipped", false, "0", "3", Stage::MIN_MAP_SIDE},
        {"a negative width shipped", false, "-3", "3", Stage::MIN_MAP_SIDE},
        {"a vast width shipped", false, "100000", "3", Stage::MAX_MAP_SIDE},
        {"countless lairs shipped", false, "14", "2000000000", 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempSave save({"crusade"});
        // The map is made and walked while the stage still has its proper width, so that there are
        // cells to lose when the bad value arrives.
        stage()->getStageMap(110101);
        stage()->scanMap(110101, 1, 1);
        const std::string walked = save.dump("user_stage_map");
        if (c.inSave) {
            // The width goes into the statement as it stands, which is why the word carries its
            // own SQL quotes in the table of cases.
            ASSERT_TRUE(save.db()->query(std::string("UPDATE stage SET width = ") + c.width + " WHERE sid = 110101"));
        } else {
            save.writeCsv("stage", std::string("sid,name,summary,width,height,encounter,encounter_increase\n"
                                               "110101,试炼星野,测试用的星域,") +
                                       c.width + ",14,0.3,0.2\n110201,狭小星域,迷雾,8,8,1.0,0\n");
        }
        // Only stage 110201 has a field row in this file. Stage 110101 needs none, since its map
        // was made before the file is written.
        save.writeCsv("stage_field",
                      std::string("id,sid,fid,coord_type,x,y,amount\n1,110201,201101,1,2,9,") + c.amount + "\n");
        save.restart();
        EXPECT_EQ(c.side, stage()->getStageBySID(110101).get("width").asInt());
        stage()->getStageMap(110101);
        const std::string now = save.dump("user_stage_map");
        // The old dump is looked up line by line because a wider stage may have gained cells, so
        // the dumps need not be equal. The newline is part of the piece searched for, so a line
        // cannot match just the beginning of a longer one.
        for (size_t from = 0, to; (to = walked.find('\n', from)) != std::string::npos; from = to + 1)
            ASSERT_NE(std::string::npos, now.find(walked.substr(from, to + 1 - from))) << "a cell went";
        EXPECT_LE(save.count("SELECT COUNT(*) FROM user_stage_map WHERE sid = 110101"), Stage::MAX_MAP_SIDE * 14);
        // The other stage, with however many copies asked for, is made within its 64 cells.
        stage()->getStageMap(110201);
        EXPECT_EQ(64, save.count("SELECT COUNT(*) FROM user_stage_map WHERE sid = 110201"));
    }
}

TEST(StageField, ALairFallsAfterItsLastRoundAndBecomesACamp) {
    TempSave save({"crusade"});
    stage()->getStageMap(110101);
    EventRecorder events;
    // Listening starts after the map is made, so the count below covers the sieges and the
    // clearing alone.
    events.listen(stage(), Stage::FIELD_CHANGE);
    const int id = stage()->getStageMapByCoord(110101, 7, 10).get("id").asInt(); // the lair, two rounds
    stage()->fieldEnter(id);
    // The lair has two rounds: the first siege takes round from 0 to 1 and returns false, the
    // second takes it to 2 and returns true.
    EXPECT_FALSE(stage()->fieldSiege(id));
    EXPECT_EQ(1, stage()->getStageMapByID(id).get("round").asInt());
    EXPECT_FALSE(stage()->isFieldWon(id));
    EXPECT_TRUE(stage()->fieldSiege(id));
    EXPECT_EQ(2, stage()->getStageMapByID(id).get("round").asInt()) << "the last round is written too";
    EXPECT_TRUE(stage()->isFieldWon(id));

    stage()->fieldClear(id);
    // The same id is read again: clearing changes the row in place, giving it the camp's fid and
    // setting visit and round back to 0.
    const Variant cell = stage()->getStageMapByID(id);
    EXPECT_EQ(201102, cell.get("fid").asInt());
    EXPECT_EQ(0, cell.get("visit").asInt());
    EXPECT_EQ(0, cell.get("round").asInt());
    ASSERT_EQ(1, events.count(Stage::FIELD_CHANGE));
    EXPECT_EQ(201102, events.last(Stage::FIELD_CHANGE).get("fid").asInt());
    EXPECT_EQ(1, counter(110202));

    stage()->fieldClear(id); // the camp is finished for this expedition
    EXPECT_EQ(1, stage()->getStageMapByID(id).get("visit").asInt());
    // Resting the stage sets the camp's visit from 1 back to 0, so it can be used again.
    stage()->fieldRest(110101);
    EXPECT_EQ(0, stage()->getStageMapByID(id).get("visit").asInt());
}

TEST(StageField, FieldRowsCarryTheirMonstersRewardsAndKeys) {
    TempSave save({"crusade"});
    const Variant lair = stage()->getFieldByFID(201101);
    ASSERT_EQ(2u, lair.get("monsters").size());
    EXPECT_EQ(110106, lair.get("monsters").at(1).get("mid").asInt());
    ASSERT_EQ(1u, lair.get("items").size());
    EXPECT_EQ(50, lair.get("items").at(0).get("amount").asInt());
    EXPECT_EQ("金币", lair.get("items").at(0).get("name").asString());
    // A field without monsters gives a null value here, not an empty list.
    EXPECT_TRUE(stage()->getFieldByFID(110102).get("monsters").isNull());
    EXPECT_EQ(2u, stage()->getFieldKeyByFID(100301).size());
    // The second argument is not the list's zero-based index: at(1) above is 110106, while 1 here
    // gives 110105.
    EXPECT_EQ(110105, stage()->getFieldMonster(201101, 1).get("mid").asInt());
    EXPECT_EQ(0, stage()->getFieldMonster(100401, 1).get("mid").asInt()) << "the tower's monsters are generated";
}

TEST(StageUser, TheFirstStageOpensItselfAndGreetsOnce) {
    TempSave save({"crusade"});
    // Nothing has been opened beforehand: asking for the list is enough to put the first stage in
    // it.
    const VariantList stages = stage()->getUserStages().asList();
    ASSERT_EQ(1u, stages.size());
    EXPECT_EQ(110101, stages[0].get("sid").asInt());
    EXPECT_EQ("试炼星野", stages[0].get("name").asString());
    // The question also records the answer, so the order matters: the first call returns true and
    // the second, on the same stage, false.
    EXPECT_TRUE(stage()->isUserStageFirstEnter(110101));
    EXPECT_FALSE(stage()->isUserStageFirstEnter(110101));
    stage()->addUserStage(110301);
    EXPECT_EQ(2u, stage()->getUserStages().size());
}

TEST(StageFog, LiftingTheLastCoveredCellCountsOnce) {
    TempSave save({"crusade"});
    // The nofog mark read at the end is kept in the stage's user_stage row, so the stage is opened
    // before its map is scanned.
    stage()->addUserStage(110201);
    stage()->getStageMap(110201); // 8 x 8, all fogged
    int lifted = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            lifted += stage()->scanMap(110201, x, y);
    // Each call must lift its own cell and no other. If a call also lifted a neighbour, that
    // neighbour's later call would return false and the sum would stay below 64.
    EXPECT_EQ(64, lifted);
    EXPECT_FALSE(stage()->scanMap(110201, 3, 3)) << "already lifted";
    // Columns run from 0 to 7, so -1 and 8 are the first values outside on either side; both are
    // refused with false.
    EXPECT_FALSE(stage()->scanMap(110201, -1, 0));
    EXPECT_FALSE(stage()->scanMap(110201, 8, 0));
    // The counter goes up once for the whole stage, not once for each of the 64 cells, and the
    // three refused calls add nothing.
    EXPECT_EQ(1, counter(1));
    EXPECT_EQ(1, save.count("SELECT nofog FROM user_stage WHERE sid = 110201"));
}
