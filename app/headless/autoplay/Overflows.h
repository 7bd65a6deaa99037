// What a player would see drawn wrong: a visible text running out of the window or out of the list or
// clipping box it sits in, and the tutorial's finger off the window or under something drawn over it. Each
// (screen, node) is counted once, with what was wrong the first time, so a run names every place to mend.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace platform {
class Node;
}

class Overflows {
  public:
    struct Found {
        std::string node; // the screen's name, then the named nodes down to the text: "ManorMainLayer/tips/text"
        std::string why;
    };
    // Looks over the running scene (once a decision: cheap while everything fits).
    void look();
    int count() const { return static_cast<int>(found_.size()); }
    // What is wrong with a shown finger of the tutorial ("" when it is inside the window and on top).
    static std::string fingerMisfit(const platform::Node *finger);
    const std::vector<Found> &found() const { return found_; }

  private:
    void note(const std::string &node, const std::string &why);
    std::set<std::string> seen_;
    std::vector<Found> found_;
};
