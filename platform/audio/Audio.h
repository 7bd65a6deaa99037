// The one audio player the game uses: the installed backend, or a silent recorder when none was installed.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace platform {

class Audio {
  public:
    // The installed backend; a NullAudio is installed on first use when nothing else was.
    static AudioBackend &shared();
    // Replaces the backend (the desktop installs SdlAudio at start, tests a fresh NullAudio).
    static void install(std::unique_ptr<AudioBackend> backend);
    // Drops the backend, so the next shared() starts a fresh silent one.
    static void reset();
};

} // namespace platform
