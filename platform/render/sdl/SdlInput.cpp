// SDL also reports a touch as a mouse click (and the other way round where asked); those copies are skipped
// so one finger is one touch.
#include "platform/render/sdl/SdlInput.h"

#include <SDL.h>

#include "platform/scene/Director.h"
#include "platform/ui/TextField.h"

namespace platform {

SdlInput::SdlInput(Application &app, std::function<Vec2(float, float)> toDesign, std::function<Size()> windowSize)
    : app_(app), toDesign_(std::move(toDesign)), windowSize_(std::move(windowSize)) {}

// Finger positions come as fractions of the window: 0.5 across a window 800 wide becomes 400,
// which then takes the same road to design coordinates as a mouse position.
Vec2 SdlInput::fingerPoint(const SDL_Event &e) const {
    Size s = windowSize_();
    return toDesign_(e.tfinger.x * s.width, e.tfinger.y * s.height);
}

bool SdlInput::handle(const SDL_Event &e) {
    Director *d = Director::getInstance();
    switch (e.type) {
    case SDL_QUIT:
        // The one case that returns false; runDesktop() ends its loop on it.
        return false;
    case SDL_MOUSEBUTTONDOWN:
        // down_ is shared by mouse and finger, so a press is ignored while either already holds
        // the touch. The game therefore sees one touch, with id 0, from began to ended or
        // cancelled.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !down_) {
            down_ = true;
            byFinger_ = false;
            d->dispatchTouchBegan(0, toDesign_(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        // Movement counts only while the mouse itself holds the touch; hovering, or moving the
        // mouse during a finger's touch, sends nothing.
        if (e.motion.which != SDL_TOUCH_MOUSEID && down_ && !byFinger_)
            d->dispatchTouchMoved(0, toDesign_(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && down_ && !byFinger_) {
            down_ = false;
            d->dispatchTouchEnded(0, toDesign_(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
    case SDL_FINGERDOWN:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && !down_) {
            down_ = true;
            byFinger_ = true;
            // Remembers which finger began the touch. Motion and lifting of other fingers are then
            // ignored, and a second finger does not take over when the first is lifted.
            finger_ = e.tfinger.fingerId;
            d->dispatchTouchBegan(0, fingerPoint(e));
        }
        break;
    case SDL_FINGERMOTION:
        if (down_ && byFinger_ && e.tfinger.fingerId == finger_) d->dispatchTouchMoved(0, fingerPoint(e));
        break;
    case SDL_FINGERUP:
        if (down_ && byFinger_ && e.tfinger.fingerId == finger_) {
            down_ = false;
            d->dispatchTouchEnded(0, fingerPoint(e));
        }
        break;
    case SDL_KEYDOWN:
        if (ui::TextField *field = ui::TextField::focused()) {
            // Repeated key-downs are not filtered, so holding Backspace goes on deleting.
            if (e.key.keysym.sym == SDLK_BACKSPACE) field->deleteBackward();
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) field->detachWithIME();
        }
        break;
    case SDL_KEYUP:
        // Acts on release, so holding the key, which repeats only key-downs, gives one back
        // action.
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
            d->dispatchBackKey();
        break;
    case SDL_TEXTINPUT:
        if (ui::TextField *field = ui::TextField::focused()) field->insertText(e.text.text);
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        toBackground();
        break;
    case SDL_APP_WILLENTERFOREGROUND:
        toForeground();
        break;
    case SDL_WINDOWEVENT:
        // Minimising may arrive both as a window event and as an application event; the check of
        // background_ in the two hooks lets only the first change through.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) toBackground();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) toForeground();
        break;
    default:
        break;
    }
    return true;
}

void SdlInput::toBackground() {
    if (background_) return;
    // runDesktop() reads this flag through inBackground() and stops stepping frames while it is
    // set.
    background_ = true;
    // A finger still down when the game leaves is lifted outside anything.
    if (down_) {
        Director::getInstance()->dispatchTouchCancelled(0, {-1, -1});
        // With the touch forgotten, a release that arrives later finds down_ false and sends no
        // second ending.
        down_ = false;
    }
    // The change is noted with the Director before the application's own hook runs; toForeground()
    // keeps the same order.
    Director::getInstance()->noteInput(Director::Input::Background);
    app_.applicationDidEnterBackground();
}

void SdlInput::toForeground() {
    // Also skips a restore that had no minimise before it, such as coming back from a maximised
    // window.
    if (!background_) return;
    background_ = false;
    Director::getInstance()->noteInput(Director::Input::Foreground);
    app_.applicationWillEnterForeground();
}

} // namespace platform
