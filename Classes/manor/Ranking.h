// The ranking screen: the exploration ranking from the web service, the player's own row in red, a spinner
// while the list is on its way, a clear line when the service cannot be reached or answers nonsense, and
// the registration popup when this device has no name yet.
#pragma once

#include "Classes/shell/LayerBase.h"
#include "platform/ui/Layout.h"
#include "platform/value/Variant.h"

#include <memory>
#include <string>

namespace platform::ui {
class ListView;
class Text;
class Widget;
} // namespace platform::ui

class RankTranslate;
class RankRegister;

class Ranking : public platform::ui::Layout, public LayerBase {
  public:
    static constexpr const char *highlight = "#EF4A54";

    static std::shared_ptr<Ranking> create();
    ~Ranking() override;
    // Off the screen after 0.2 s; the replies still on their way are dropped.
    void removeSelf() override;
    // The manor's refresh on showing the screen: fills it for the current tab.
    void updateProperty() override;
    void showBoard();

  private:
    void init();
    // The list reaches down to the board (and its fold button), the line under it follows.
    void fitList();
    void reqRankListInfoSeccess(const platform::VariantList &list);
    void openRegister();
    void reqRegCallback(const std::string &body);
    // The exchange ended without a list: the spinner stops and the line under it says why.
    void showFailure(int textId);
    // No address is set: says so, and where to set one.
    void showNoService();
    void showStatus(const std::string &text);
    void removeSpinner();

    platform::ui::Widget *comrankBtn = nullptr;
    platform::ui::Text *comrankText = nullptr;
    platform::ui::Text *scanDegreeTitle = nullptr;
    platform::ui::Text *status = nullptr;
    platform::Node *panel = nullptr;
    platform::ui::ListView *list = nullptr;
    std::shared_ptr<platform::ui::Widget> rowModel;
    std::shared_ptr<platform::ui::Widget> headModel;
    std::shared_ptr<RankTranslate> spinner;
    std::shared_ptr<RankRegister> registerPopup;
    // Changes whenever the screen opens or closes, so a registration reply meant for an earlier opening
    // is dropped.
    unsigned opening = 0;
    bool open = false;
};
