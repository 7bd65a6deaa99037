// A check box: a box picture and a tick shown when selected; a tap toggles it and reports the new state.
#pragma once

#include <functional>

#include "platform/ui/ImagePiece.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

enum class CheckBoxEvent { Selected, Unselected };

class CheckBox : public Widget {
  public:
    using Callback = std::function<void(CheckBox *sender, CheckBoxEvent event)>;

    CheckBox();
    static std::shared_ptr<CheckBox> create(const std::string &box = "", const std::string &check = "");

    void loadTextures(const std::string &box, const std::string &check);
    // Setting the state from code fires nothing.
    void setSelected(bool on) { selected_ = on; }
    bool isSelected() const { return selected_; }
    void addEventListener(Callback cb) { callback_ = std::move(cb); }

    void draw(Canvas &canvas, const Transform &world) override;
    void setContentSize(const Size &s) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<CheckBox>(); }
    void copySpecialProperties(const Widget &from) override;
    void handleOwnTouch(TouchPhase phase, Vec2 world) override;

  private:
    ImagePiece box_, check_;
    bool selected_ = false;
    Callback callback_;
    bool customSize_ = false;
};

} // namespace platform::ui
