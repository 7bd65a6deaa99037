// Every layout the game ships loads with its timeline, with nothing reported, at both window heights.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/LayoutReader.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/TestPaths.h"

using namespace platform;
using namespace platform::ui;

// Walks the resource directory for JSON files and has the layout reader build each one as a node
// and as a timeline, with names relative to the root the fixture sets.
class ShippedLayoutsTest : public ui_test::UiFixture {};

TEST_F(ShippedLayoutsTest, EveryLayoutFileLoadsCleanly) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto &entry : fs::recursive_directory_iterator(MANOR_RESOURCES_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::string name = fs::relative(entry.path(), MANOR_RESOURCES_DIR).string();
        SCOPED_TRACE(name);
        ++files;
        logs.clear();
        for (float height : {1280.f, 1382.4f})
            EXPECT_TRUE(LayoutReader::createNode(name, Size(960, height)));
        EXPECT_TRUE(LayoutReader::createTimeline(name));
        // The message is evaluated just on failure, so front() is not called on an empty vector.
        EXPECT_TRUE(logs.empty()) << logs.front();
    }
    // Without this, a wrong directory holding no layouts would pass.
    EXPECT_GT(files, 0);
}
