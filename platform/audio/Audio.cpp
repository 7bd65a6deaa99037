// The shared audio player: chosen once by the entry point, silent by default.
#include "platform/audio/Audio.h"

#include <mutex>

#include "platform/audio/null/NullAudio.h"

namespace platform {

namespace {
std::mutex gMutex;
std::unique_ptr<AudioBackend> gBackend;
} // namespace

AudioBackend &Audio::shared() {
    std::lock_guard lock(gMutex);
    if (!gBackend) gBackend = std::make_unique<NullAudio>();
    return *gBackend;
}

void Audio::install(std::unique_ptr<AudioBackend> backend) {
    std::lock_guard lock(gMutex);
    gBackend = std::move(backend);
}

void Audio::reset() {
    std::lock_guard lock(gMutex);
    gBackend.reset();
}

} // namespace platform
