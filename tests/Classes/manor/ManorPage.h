// A manor on a running scene for the tests of its pages: the shipped data on a fresh save, the game's screens
// registered, the tutorial out of the way, and the page opened as its button would open it.
#pragma once

#include "tests/Classes/shell/ShellFixture.h"

#include "Classes/manor/Manor.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support {

class ManorPage {
  public:
    ManorPage();
    // Builds the manor (once) and shows the page, then lets its slide finish.
    Manor *open(int layer);
    Manor *manor();
    // Every tip text that shows during the next `seconds`, in the order they first appeared.
    std::vector<std::string> tipsSeenWithin(float seconds);

    ShellScene shell;

  private:
    Manor *built = nullptr;
};

} // namespace testing_support
