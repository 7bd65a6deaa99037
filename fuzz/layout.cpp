// Feeds arbitrary text to the layout and timeline readers: a bad file is refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Canvas.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/TimelineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool quiet = (platform::setLogSink([](platform::LogLevel, const std::string &) {}), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char *>(data), size);
    platform::NodePtr root =
        platform::ui::LayoutReader::createNodeFromText(text, "fuzz.json", platform::Size(960, 1280));
    if (root) {
        // Whatever loads must also lay out and draw.
        platform::NullCanvas canvas;
        root->visit(canvas);
    }
    auto timeline = platform::ui::LayoutReader::createTimelineFromText(text, "fuzz.json");
    if (timeline && root) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 4; ++i)
            timeline->step(1.0f / 60);
    }
    return 0;
}
