// The stand-in for a manor panel whose screen could not be made (its layout is missing or broken) or was never
// registered: its title, a short note and a back button to the main panel. It keeps the strip whole, so every
// button and swipe still leads somewhere.
#pragma once

#include "Classes/shell/LayerBase.h"
#include "platform/ui/Layout.h"

#include <memory>
#include <string>

class PlaceholderLayer : public platform::ui::Layout, public LayerBase {
  public:
    static std::shared_ptr<PlaceholderLayer> create(int layerId, const std::string &title);
    void removeSelf() override;
    // Brings the shared board (folded as the player left it) and the tips onto this page.
    void updateProperty() override;
    int getLayerId() const { return layerId; }
    // The warehouse opens over the main panel and closes again with its back button.
    bool isOpen() const { return isVisible(); }

  private:
    void init(const std::string &title);
    int layerId = 0;
};
