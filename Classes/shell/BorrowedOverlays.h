// The shared tips layer and message board, taken onto a screen while it is up. The screen below had them
// first (the map keeps its tips); when the screen leaves they go back there, unless another screen has
// taken them meanwhile or the screen below is gone.
#pragma once

#include "platform/scene/Node.h"

#include <memory>
#include <string>

namespace screenkit {

class BorrowedOverlays {
  public:
    void take(platform::Node *host, bool withBoard);
    void giveBack(platform::Node *host);

  private:
    struct Place {
        std::weak_ptr<platform::Node> parent;
        int z = 0;
        std::string name;
    };
    void remember(Place &place, platform::Node *overlay);
    void restore(const Place &place, const platform::NodePtr &overlay, platform::Node *host);
    Place tips, board;
    bool hasBoard = false;
};

} // namespace screenkit
