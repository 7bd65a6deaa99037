// The stage's introduction on the first arrival: its name and up to eight lines of its summary fading in one
// after another, then the whole page fading away.
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Layout.h"

#include <memory>
#include <string>

class MapSummary : public platform::ui::Layout {
  public:
    static constexpr int MAX_LINES = 8;
    static std::shared_ptr<MapSummary> create(const std::string &name, const std::string &text);
    // Seconds from creation until the page is gone.
    float getPlayTime() const;
    int getLineCount() const { return lines; }

  private:
    void init(const std::string &name, const std::string &text);
    // Sizes the frame to the name and the shown lines and stacks them in it, centred.
    void fitFrame(platform::Node *root) const;
    int lines = 0;
};
