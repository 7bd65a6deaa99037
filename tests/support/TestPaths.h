// Where this checkout keeps its sources, shipped data, test fixtures and built programs. The paths are compiled
// into one file (TestPaths.cpp) rather than onto every test's command line, so that a build of another clone
// finds the other tests already compiled.
#pragma once

namespace test_paths {
const char *sourceDir();
const char *resourcesDir();
const char *fixturesDir();
const char *binDir();
} // namespace test_paths

#define MANOR_SOURCE_DIR (::test_paths::sourceDir())
#define MANOR_RESOURCES_DIR (::test_paths::resourcesDir())
#define MANOR_FIXTURES_DIR (::test_paths::fixturesDir())
#define MANOR_BIN_DIR (::test_paths::binDir())
