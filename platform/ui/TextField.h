// A one-line text input: placeholder, maximum length (in characters), and the keyboard hook the backends
// feed (the desktop's text input, or a test typing). A tap opens the keyboard for the field.
#pragma once

#include <functional>

#include "platform/ui/Text.h"

namespace platform::ui {

enum class TextFieldEvent { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };

class TextField : public Text {
  public:
    using Callback = std::function<void(TextField *sender, TextFieldEvent event)>;
    // Told when the keyboard should open (true) or close (false), so a backend can start its text input.
    using KeyboardHook = std::function<void(bool open)>;

    TextField();
    ~TextField() override;
    static std::shared_ptr<TextField> create(const std::string &placeholder = "", const std::string &font = "",
                                             float size = 24);

    void setPlaceHolder(const std::string &text);
    const std::string &getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(Color4B c) { placeholderColor_ = c, show(); }
    // The colour of typed text.
    void setTextColor(Color4B c) { valueColor_ = c, show(); }
    void setMaxLengthEnabled(bool on) { maxLengthEnabled_ = on; }
    void setMaxLength(int chars);
    int getMaxLength() const { return maxLength_; }
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // The typed text (the label shows the placeholder while it is empty).
    void setString(const std::string &text);
    const std::string &getString() const { return value_; }
    void addEventListener(Callback cb) { callback_ = std::move(cb); }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return focused() == this; }
    // Keyboard input for the attached field: inserts what fits under the maximum length.
    void insertText(const std::string &text);
    void deleteBackward();

    // The field the keyboard types into, or null.
    static TextField *focused();
    static void setKeyboardHook(KeyboardHook hook);

    void onExit() override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<TextField>(); }
    void copySpecialProperties(const Widget &from) override;
    void handleOwnTouch(TouchPhase phase, Vec2 world) override;

  private:
    void show();
    void fire(TextFieldEvent e);
    std::string value_;
    std::string placeholder_;
    Color4B placeholderColor_{160, 160, 160, 255};
    Color4B valueColor_{255, 255, 255, 255};
    int maxLength_ = 0;
    bool maxLengthEnabled_ = false;
    Callback callback_;
};

// Characters (UTF-8 code points) in a text.
size_t utf8Count(const std::string &text);

} // namespace platform::ui
