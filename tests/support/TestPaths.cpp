/*
 * Turns four path macros supplied by the build into functions that the other tests can call.
 */
#include "tests/support/TestPaths.h"

namespace test_paths {
const char *sourceDir() { return MANOR_TEST_SOURCE_DIR; }
const char *resourcesDir() { return MANOR_TEST_RESOURCES_DIR; }
const char *fixturesDir() { return MANOR_TEST_FIXTURES_DIR; }
const char *binDir() { return MANOR_TEST_BIN_DIR; }
} // namespace test_paths
