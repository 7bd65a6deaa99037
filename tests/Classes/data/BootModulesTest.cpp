// A first start from the shipped content: the twelve modules the boot creates, in the boot's order, on one
// fresh save fill every shipped table, and the shipped files pass the content validator.
#include "Classes/data/Achievement.h"
#include "Classes/data/Board.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Crusade.h"
#include "Classes/data/Game.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/Modules.h"
#include "Classes/data/Monster.h"
#include "Classes/data/Role.h"
#include "Classes/data/Stage.h"
#include "Classes/data/Talent.h"
#include "Classes/data/Task.h"
#include "Classes/data/User.h"
#include "Classes/db/Table.h"
#include "tests/support/ProgressModules.h"
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

using testing_support::ProgressSave;
using testing_support::TempSave;

TEST(BootModules, AFirstStartFillsEveryShippedTable) {
    // No module group is asked for here, because makeAll() is what has to create the modules and
    // fill the tables from the shipped content.
    ProgressSave s({}, TempSave::Fill::Shipped);
    data::Modules::makeAll();
    // Some writes may still be waiting on the worker, so they are finished before any table is
    // counted.
    testing_support::settleJobs();

    int checked = 0;
    for (const std::string &table : Table::getInstance()->tableNames()) {
        SCOPED_TRACE(table);
        EXPECT_TRUE(s.save.db()->exist(table));
        std::string csv = Table::getInstance()->getCSVByName(table);
        // A table without a shipped CSV only has to exist, since it may rightly be empty on a
        // first start.
        if (csv.empty()) continue;
        EXPECT_GT(s.save.count("SELECT COUNT(*) FROM " + DBSqlite::quoteIdentifier(table)), 0);
        ++checked;
    }
    // Keeps the loop from passing without having looked at anything, as it would if the table
    // names or their CSV came back empty.
    EXPECT_GT(checked, 30);
}

TEST(BootModules, TheShippedContentPassesTheValidator) {
    // The paths are put in single quotes so that the shell keeps a directory with spaces in one
    // piece.
    std::string command = std::string("python3 '") + MANOR_SOURCE_DIR + "/tools/validate-content' --sql '" +
                          MANOR_SOURCE_DIR + "/Resources/sql' --code '" + MANOR_SOURCE_DIR + "/Classes'";
    int status = std::system(command.c_str());
    // A result of -1 means that no process could be started. Any other result is a wait status and
    // has to be unpacked before the exit code can be read.
    ASSERT_NE(-1, status);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}
