// A running scene for the tests of the shared screen parts: a fresh save with the shipped data, the shipped
// pictures and layouts on the search paths, a silent audio recorder, and the overlay, sound and manor
// singletons dropped afterwards.
#pragma once

#include "tests/support/TempSave.h"

#include "platform/scene/Scene.h"

namespace platform {
class NullAudio;
}

namespace testing_support {

class ShellScene {
  public:
    ShellScene();
    ~ShellScene();
    ShellScene(const ShellScene &) = delete;
    ShellScene &operator=(const ShellScene &) = delete;

    platform::Scene *scene() const { return root.get(); }
    platform::NullAudio &audio() const;

    TempSave save{{}, TempSave::Fill::Shipped};

  private:
    platform::ScenePtr root;
};

} // namespace testing_support
