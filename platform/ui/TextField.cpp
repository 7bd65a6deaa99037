// Text input fields and the one keyboard focus.
#include "platform/ui/TextField.h"

namespace platform::ui {

namespace {
// Keeps a typed value apart from what the label draws, and gives the keyboard to at most one field
// at a time through a file-wide raw pointer. The setters and edits go through show(), which picks
// the string and colour that TextBase draws. Focus moves through attachWithIME and detachWithIME,
// which tell the keyboard hook first and the field's callback second. The destructor and onExit
// clear the pointer, so it does not outlive its field.
TextField *g_focused = nullptr;
// A function-local static is built on first use, so the hook can be set during another file's
// static initialisation.
TextField::KeyboardHook &hook() {
    static TextField::KeyboardHook h;
    return h;
}
// UTF-8 bytes after the first of a character have the form 10xxxxxx, so "é" (C3 A9) counts once,
// by its C3.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

size_t utf8Count(const std::string &text) {
    size_t n = 0;
    for (unsigned char c : text)
        if (!isContinuation(c)) ++n;
    return n;
}

TextField::TextField() {
    setTouchEnabled(true);
    show();
}

TextField::~TextField() {
    if (g_focused == this) g_focused = nullptr;
}

std::shared_ptr<TextField> TextField::create(const std::string &placeholder, const std::string &font, float size) {
    auto f = std::make_shared<TextField>();
    f->setFontName(font);
    f->setFontSize(size);
    f->setPlaceHolder(placeholder);
    return f;
}

TextField *TextField::focused() { return g_focused; }

void TextField::setKeyboardHook(KeyboardHook h) { hook() = std::move(h); }

void TextField::setPlaceHolder(const std::string &text) {
    placeholder_ = text;
    show();
}

void TextField::setMaxLength(int chars) {
    maxLength_ = chars > 0 ? chars : 0;
    maxLengthEnabled_ = maxLength_ > 0;
}

void TextField::setString(const std::string &text) {
    value_ = text;
    show();
}

void TextField::show() {
    if (value_.empty()) {
        TextBase::setTextColor(placeholderColor_);
        TextBase::setString(placeholder_);
    } else {
        TextBase::setTextColor(valueColor_);
        TextBase::setString(value_);
    }
}

void TextField::fire(TextFieldEvent e) {
    if (callback_) {
        // Runs a copy, so the callback may replace callback_ while it is running.
        Callback cb = callback_;
        cb(this, e);
    }
}

void TextField::attachWithIME() {
    if (g_focused == this) return;
    // The old field lets go first, so the hook hears false and then true.
    if (g_focused) g_focused->detachWithIME();
    g_focused = this;
    if (hook()) hook()(true);
    fire(TextFieldEvent::AttachWithIME);
}

void TextField::detachWithIME() {
    if (g_focused != this) return;
    g_focused = nullptr;
    if (hook()) hook()(false);
    fire(TextFieldEvent::DetachWithIME);
}

void TextField::insertText(const std::string &text) {
    std::string add;
    size_t have = utf8Count(value_);
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && isContinuation(static_cast<unsigned char>(text[i + n])))
            ++n;
        if (text[i] == '\n' || text[i] == '\r') {
            i += n;
            continue;
        }
        // Whole characters count, not bytes: with a maximum of 5 and 4 held, typing "ab" adds only
        // "a". Skipped line breaks use up no room.
        if (maxLengthEnabled_ && have >= static_cast<size_t>(maxLength_)) break;
        add += text.substr(i, n);
        ++have;
        i += n;
    }
    if (add.empty()) return;
    value_ += add;
    show();
    fire(TextFieldEvent::InsertText);
}

void TextField::deleteBackward() {
    if (value_.empty()) return;
    // Steps back to the lead byte: "aé" is 61 C3 A9, so end goes from 2 to 1 and "a" remains.
    size_t end = value_.size() - 1;
    while (end > 0 && isContinuation(static_cast<unsigned char>(value_[end])))
        --end;
    value_.erase(end);
    show();
    fire(TextFieldEvent::DeleteBackward);
}

void TextField::handleOwnTouch(TouchPhase phase, Vec2) {
    if (phase == TouchPhase::Ended) attachWithIME();
}

void TextField::onExit() {
    if (g_focused == this) detachWithIME();
    Text::onExit();
}

void TextField::copySpecialProperties(const Widget &from) {
    Text::copySpecialProperties(from);
    const auto &f = static_cast<const TextField &>(from);
    value_ = f.value_;
    placeholder_ = f.placeholder_;
    placeholderColor_ = f.placeholderColor_;
    valueColor_ = f.valueColor_;
    maxLength_ = f.maxLength_;
    maxLengthEnabled_ = f.maxLengthEnabled_;
}

} // namespace platform::ui
