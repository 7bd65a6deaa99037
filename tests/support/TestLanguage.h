// The language the tests' games start in: Chinese, whatever the machine's locale, unless MANOR_TEST_LANGUAGE
// names another (scripts/screenshots paints the English pictures so; the tests' Chinese texts do not hold then).
#pragma once

#include <string>

namespace testing_support {

std::string testLanguage();

} // namespace testing_support
