// One touch at a time (the first finger or the left mouse button), in design coordinates; Escape and the
// Android back key are the back key; minimising the window sends the game to the background.
#include "platform/render/sdl/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/render/sdl/SdlWindow.h"
#include "platform/scene/Director.h"

namespace platform {

namespace {

class InputRouter {
  public:
    InputRouter(SdlWindow &window, Application &app) : window_(window), app_(app) {}

    // False when the player closed the window.
    bool handle(const SDL_Event &e) {
        Director *d = Director::getInstance();
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !down_) {
                down_ = true;
                d->dispatchTouchBegan(0,
                                      window_.toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && down_ && finger_ < 0)
                d->dispatchTouchMoved(0,
                                      window_.toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && down_ && finger_ < 0) {
                down_ = false;
                d->dispatchTouchEnded(0,
                                      window_.toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
            if (!down_) {
                down_ = true;
                finger_ = e.tfinger.fingerId;
                d->dispatchTouchBegan(0, fingerPoint(e));
            }
            break;
        case SDL_FINGERMOTION:
            if (down_ && e.tfinger.fingerId == finger_) d->dispatchTouchMoved(0, fingerPoint(e));
            break;
        case SDL_FINGERUP:
            if (down_ && e.tfinger.fingerId == finger_) {
                down_ = false;
                finger_ = -1;
                d->dispatchTouchEnded(0, fingerPoint(e));
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                d->dispatchBackKey();
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            toBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            toForeground();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) toBackground();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) toForeground();
            break;
        default:
            break;
        }
        return true;
    }

    bool inBackground() const { return background_; }

  private:
    Vec2 fingerPoint(const SDL_Event &e) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.window(), &w, &h);
        return window_.toDesign(e.tfinger.x * w, e.tfinger.y * h);
    }
    void toBackground() {
        if (background_) return;
        background_ = true;
        if (down_) {
            Director::getInstance()->dispatchTouchCancelled(0, {0, 0});
            down_ = false;
            finger_ = -1;
        }
        app_.applicationDidEnterBackground();
    }
    void toForeground() {
        if (!background_) return;
        background_ = false;
        app_.applicationWillEnterForeground();
    }

    SdlWindow &window_;
    Application &app_;
    bool down_ = false;
    SDL_FingerID finger_ = -1;
    bool background_ = false;
};

} // namespace

int runDesktop(Application &app, const std::string &title, int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log(LogLevel::Error, "window: cannot start the display: %s", SDL_GetError());
        return 1;
    }
    int code = 0;
    {
        SdlWindow window(title, width, height);
        if (!window.ok()) {
            SDL_Quit();
            return 1;
        }
        Director *director = Director::getInstance();
        director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        director->setSimulated(false);
        director->setCanvas(&window.canvas());
        InputRouter input(window, app);
        if (!app.applicationDidFinishLaunching()) {
            log(LogLevel::Error, "window: the game did not launch");
            code = 1;
        }
        Uint64 last = SDL_GetPerformanceCounter();
        const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
        float fps = 60;
        bool open = code == 0;
        while (open && !director->isEndRequested()) {
            SDL_Event e;
            while (open && SDL_PollEvent(&e))
                open = input.handle(e);
            if (!open || director->isEndRequested()) break;
            if (input.inBackground() || !director->isAnimating()) {
                SDL_WaitEventTimeout(nullptr, 100);
                last = SDL_GetPerformanceCounter();
                continue;
            }
            Uint64 now = SDL_GetPerformanceCounter();
            float dt = static_cast<float>(std::clamp((now - last) / ticks, 0.0, 0.25));
            last = now;
            if (dt > 0) fps = fps * 0.9f + (1.0f / dt) * 0.1f;
            window.sdlCanvas().setView(director->getVisibleSize());
            window.sdlCanvas().setStats(director->isStatsVisible(), fps);
            director->step(dt);
            window.present();
            double interval = director->getAnimationInterval();
            double spent = (SDL_GetPerformanceCounter() - now) / ticks;
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
        }
        director->setCanvas(nullptr);
    }
    SDL_Quit();
    return code;
}

} // namespace platform
