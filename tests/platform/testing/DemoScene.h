// A small scene for the tests of the player-like driver: a panel built from "demo/demo.csb" with a Chinese
// title, a picture, a button that counts taps and adds a row to a list. It shows that layouts, texts, touches
// and lists work headless.
#pragma once

#include "platform/scene/Scene.h"

namespace platform::testing {

class DemoScene {
  public:
    // Rows the list starts with.
    static constexpr int kStartRows = 3;

    // Null when the layout cannot be loaded (one log line says why). Needs the resource root set.
    static ScenePtr create();
};

} // namespace platform::testing
