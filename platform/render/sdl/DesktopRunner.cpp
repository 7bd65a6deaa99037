// The loop runs in real time, stepping frames of 1/60 s (FixedStep); a turn that ends early waits out its frame.
#include "platform/render/sdl/DesktopRunner.h"

#include <SDL.h>

#include "platform/base/Log.h"
#include "platform/render/sdl/DesktopKeys.h"
#include "platform/render/sdl/SdlInput.h"
#include "platform/render/sdl/SdlWindow.h"
#include "platform/scene/Director.h"
#include "platform/scene/FixedStep.h"
#include "platform/ui/TextField.h"

namespace platform {

namespace {

// The remembered place while it still shows on one of the displays; else the game's size fitted to the first.
WindowPlace firstPlace(int width, int height, const std::string &placeFile) {
    // An empty path or a file without a place leaves `kept` empty, so the loop is skipped and the
    // fitted size is used.
    std::optional<WindowPlace> kept = placeFile.empty() ? std::nullopt : readWindowPlace(placeFile);
    for (int i = 0; kept && i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0 && placeShows(*kept, {r.x, r.y, r.w, r.h})) return *kept;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    return fitWindow(width, height, {usable.x, usable.y, usable.w, usable.h});
}

} // namespace

int runDesktop(Application &app, const std::string &title, int width, int height, const DesktopOptions &options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log(LogLevel::Error, "window: cannot start the display: %s", SDL_GetError());
        return 1;
    }
    // The block makes input, keys and window die before SDL_QuitSubSystem below stops the video
    // part they use.
    int code = 0;
    {
        WindowPlace place = firstPlace(width, height, options.placeFile);
        // A window left fullscreen opens at its windowed place and goes fullscreen as the key does it, which
        // works with and without a window manager.
        const bool fullscreen = place.fullscreen;
        place.fullscreen = false;
        SdlWindow window(title, place);
        if (!window.ok()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return 1;
        }
        Director *director = Director::getInstance();
        director->setFrameSize(static_cast<float>(place.width), static_cast<float>(place.height));
        DesktopKeys keys(window, {options.screenshotDir, options.onScreenshot});
        if (fullscreen) keys.toggleFullscreen();
        director->setSimulated(false);
        director->setCanvas(&window.canvas());
        SdlInput input(
            app, [&window](float x, float y) { return window.toDesign(x, y); },
            [&window] {
                // Asked afresh on each call, since the window can be resized while finger events
                // stay in 0..1 of it.
                int w = 0, h = 0;
                SDL_GetWindowSize(window.window(), &w, &h);
                return Size(static_cast<float>(w), static_cast<float>(h));
            });
        // The keyboard opens for a text field the player taps.
        ui::TextField::setKeyboardHook([](bool open) { open ? SDL_StartTextInput() : SDL_StopTextInput(); });
        // SDL 2 may start with text input already on; it stays off until a field asks through the
        // hook.
        SDL_StopTextInput();
        if (!app.applicationDidFinishLaunching()) {
            log(LogLevel::Error, "window: the game did not launch");
            // A failed launch keeps the loop from starting but still runs the cleanup below.
            code = 1;
        }
        // Frames of one length, whatever the display's pace: a recording's frames then replay as they played.
        FixedStep frames(director->getAnimationInterval(), 0.25);
        // Noted after the launch, so an observer installed during it hears the length before the
        // first step.
        director->noteInput(Director::Input::FrameLength, 0, {static_cast<float>(frames.frame()), 0});
        Uint64 last = SDL_GetPerformanceCounter(), lastShown = last;
        const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
        float fps = 60;
        bool open = code == 0;
        while (open && !director->isEndRequested()) {
            SDL_Event e;
            // Keys come first: an event they take skips the game's input and keeps the loop open.
            // Only `input` can close it.
            while (open && SDL_PollEvent(&e))
                open = keys.handle(e) || input.handle(e);
            if (!open || director->isEndRequested()) break;
            if (input.inBackground() || !director->isAnimating()) {
                // With a null event SDL leaves what arrived in the queue for the poll above; the
                // timeout rechecks the state every 100 ms.
                SDL_WaitEventTimeout(nullptr, 100);
                // Restarting the clock keeps the pause from coming back as frames or as a time
                // cut.
                last = SDL_GetPerformanceCounter();
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            // With frames of 1/60 s, a 1 s stall from a zero carry gives 15 frames and a cut of
            // 0.75 s.
            const FixedStep::Turn turn = frames.take((now - last) / ticks);
            last = now;
            if (turn.cut > 0) director->noteInput(Director::Input::TimeCut, 0, {static_cast<float>(turn.cut), 0});
            if (turn.frames > 0) {
                const double shown = (now - lastShown) / ticks;
                lastShown = now;
                // A smoothed rate: from 60, one gap of 1/30 s gives 60 * 0.9 + 30 * 0.1 = 57.
                if (shown > 0) fps = fps * 0.9f + static_cast<float>(1.0 / shown) * 0.1f;
                window.sdlCanvas().setView(director->getVisibleSize());
                window.sdlCanvas().setStats(director->isStatsVisible(), fps);
                // After a 50 ms turn three frames are stepped, and only the third is drawn, as it
                // would paint over the others.
                for (int i = 0; i < turn.frames; ++i)
                    director->step(static_cast<float>(frames.frame()), i + 1 == turn.frames);
                window.present();
            }
            double interval = director->getAnimationInterval();
            double spent = (SDL_GetPerformanceCounter() - now) / ticks;
            // The cast drops part milliseconds: 4 ms spent of 16.67 waits 12, so a turn can come
            // slightly early, which FixedStep allows for.
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
        }
        // The Director outlives this block and holds a bare pointer to the window's canvas, so it
        // must let go first.
        director->setCanvas(nullptr);
        ui::TextField::setKeyboardHook(nullptr);
        // Read while the window still exists; a failed write only warns and leaves the exit code
        // alone.
        if (!options.placeFile.empty() && !writeWindowPlace(options.placeFile, keys.place()))
            log(LogLevel::Warn, "window: cannot remember the window's place in %s", options.placeFile.c_str());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return code;
}

} // namespace platform
