// Feeds arbitrary bytes to the picture loader as a file: a damaged picture is refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include <SDL.h>

#include "platform/base/Log.h"
#include "platform/tasks/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // SDL keeps a per-thread error buffer made on first use; made here, it is not taken for a leak of one input.
    static bool quiet = (platform::setLogSink([](platform::LogLevel, const std::string &) {}), SDL_SetError("-"), true);
    (void)quiet;
    static const std::string path = "/tmp/fuzz_png_" + std::to_string(getpid()) + ".png";
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    auto texture = platform::Texture::load(path, "fuzz.png");
    if (texture && (texture->width() <= 0 || texture->height() <= 0)) __builtin_trap();
    return 0;
}
