// The description bubble a screen opens from an info button: a short text hangs under the widget it
// describes (or above it when there is no room below); a long one gets a wide panel with a close button.
#pragma once

#include "platform/scene/TouchDispatcher.h"
#include "platform/ui/Layout.h"

#include <memory>
#include <string>

class Summary : public platform::ui::Layout {
  public:
    static constexpr std::size_t WIDE_AFTER = 300; // bytes

    static std::shared_ptr<Summary> create(const std::string &text, platform::Node *anchor, float scale);
    ~Summary() override;
    void adaptContensize();
    void adaptDirection(platform::Node *anchor, float scale);
    void remove();
    bool isWide() const { return wide; }
    void onEnter() override;

  private:
    bool init(const std::string &text, platform::Node *anchor, float scale);
    bool insideFrame(platform::Vec2 world) const;

    float textWidth = 600;
    float gap = 8;
    bool wide = false;
    platform::Node *panel = nullptr;
    platform::Node *posPanle = nullptr;
    platform::Node *outLine = nullptr;
    platform::Node *text = nullptr;
    platform::Node *arrow = nullptr;
    std::shared_ptr<platform::TouchListener> listener;
};

namespace screenkit {
// An info button's second tap closes what the first opened: closes the child `name` of `host` when there is
// one; otherwise opens a bubble with `text` under `anchor` there.
void toggleSummary(platform::Node *host, const std::string &name, const std::string &text, platform::Node *anchor,
                   int z, float scale = 1);
} // namespace screenkit
