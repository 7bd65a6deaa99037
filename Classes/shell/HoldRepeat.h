// Plus and minus buttons: a tap steps once; held, the button starts repeating after 0.7 s, one step every
// 0.1 s, and the steps grow (1 for the first five, then 6, 7, 8, and 8 from then on), so a large count is
// reached quickly. A step that cannot be done starts the sizes again at 1; when even a step of 1 fails, the
// repeat ends. Used by the collection's worker rows and by any screen with such a pair.
#pragma once

#include <functional>

namespace platform {
class Node;
}
namespace platform::ui {
class Widget;
}

class HoldRepeat {
  public:
    static constexpr float DELAY = 0.7f;
    static constexpr float INTERVAL = 0.1f;
    static constexpr int TAG = 11;

    // The size of the k-th step of a repeat (k from 1).
    static int stepSize(int k);

    struct Callbacks {
        // A short press, once its highlight has faded.
        std::function<void()> tap;
        // One step of n while held; false when it could not be done.
        std::function<bool(int n)> step;
        // The finger left a repeat (lifted after it started, or the touch was lost).
        std::function<void()> repeatEnded;
    };
    // Wires `area`'s touches; `highlight` (may be null) lights while the finger is down.
    static void attach(platform::ui::Widget *area, platform::Node *highlight, Callbacks callbacks);
};
