// Builds widget trees from our layout files (JSON, format in docs/formats.md) and their timelines.
// The game asks for "name.csb"; the file search resolves that to "name.json".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Node.h"
#include "platform/ui/ActionTimeline.h"

#include <functional>
#include <string>

namespace platform::ui {

class LayoutReader {
  public:
    // The root widget, laid out against `parentSize` (the window's visible size when not given). Null, with
    // one log line naming the file and what is wrong, for a missing or malformed file.
    static NodePtr createNode(const std::string &file, std::optional<Size> parentSize = std::nullopt);
    // The same from JSON text; `fileName` names it in the log line.
    static NodePtr createNodeFromText(const std::string &text, const std::string &fileName,
                                      std::optional<Size> parentSize = std::nullopt);
    // The file's timeline (empty when it has none); null with one log line when missing or malformed.
    static std::shared_ptr<ActionTimeline> createTimeline(const std::string &file);
    static std::shared_ptr<ActionTimeline> createTimelineFromText(const std::string &text, const std::string &fileName);
    // What the layouts' texts (labels, placeholders, button titles) show instead of what the file says: the
    // game's translation of them. Without one (the default, or an empty function) they show as written.
    static void setTextTranslator(std::function<std::string(const std::string &)> translator);
};

} // namespace platform::ui
