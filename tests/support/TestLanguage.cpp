/*
 * Picks the tests' language from the environment, treating an empty variable as unset.
 */
#include "tests/support/TestLanguage.h"

#include <cstdlib>

namespace testing_support {

std::string testLanguage() {
    const char *asked = std::getenv("MANOR_TEST_LANGUAGE");
    return asked && *asked ? asked : "zh-cn";
}

} // namespace testing_support
