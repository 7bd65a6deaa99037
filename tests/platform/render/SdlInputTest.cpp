// SDL events become the game's input: one touch in design coordinates, the back key, typing, and the
// background and foreground hooks, each once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/render/sdl/SdlInput.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextField.h"

namespace {

using platform::Director;
using platform::Vec2;

// Builds SDL events by hand, feeds them to SdlInput::handle() and compares what reaches the game
// with the expected list. Mouse, finger and key events pass through the input object into the
// Director's event dispatcher, where the fixture's listeners add one string each to a shared list,
// so order and repeats show up as well as content. Background and foreground calls go to the
// application object instead, which counts them, and text goes to the focused field. The Director
// is a singleton, so the fixture resets it before and after each test.
struct CountingApp : platform::Application {
    int background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// Motion and button events keep their coordinates in different members of the SDL union, so the
// type decides which member is filled. With `which` left at 0 the event comes from a real mouse;
// SDL_TOUCH_MOUSEID marks one that SDL made from a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Finger coordinates are fractions of the window, 0 to 1, unlike the mouse's points: 0.5 across a
// width of 480 is point 240, which the fixture's conversion turns into design x 480.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Without a `sym` the key can be recognised by its scancode only, which is how the back key cases
// send it.
SDL_Event key(Uint32 type, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Records what reaches the game, as the manor's swipe listener would see it.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::reset();
        Director::getInstance()->runWithScene(platform::Scene::create());
        Director::getInstance()->step(1.0f / 64);
        auto touches = platform::TouchListener::create();
        // The comma expression records the touch first and then returns true from the callback.
        touches->onTouchBegan = [this](const platform::Touch &t) { return record("began", t), true; };
        touches->onTouchMoved = [this](const platform::Touch &t) { record("moved", t); };
        touches->onTouchEnded = [this](const platform::Touch &t) { record("ended", t); };
        touches->onTouchCancelled = [this](const platform::Touch &t) { record("cancelled", t); };
        Director::getInstance()->getEventDispatcher().addListener(touches, -1);
        auto keys = platform::KeyListener::create();
        keys->onBackReleased = [this] { seen.push_back("back"); };
        Director::getInstance()->getEventDispatcher().addListener(keys, -1);
        listeners = {touches};
        keyListener = keys;
    }
    void TearDown() override {
        Director::reset();
        platform::ui::Font::reset();
    }

    // The casts drop fractions, which loses nothing here because the points used convert to whole
    // design coordinates.
    void record(const char *phase, const platform::Touch &t) {
        seen.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(t.location.x)) + "," +
                       std::to_string(static_cast<int>(t.location.y)));
    }

    // Declared before `input`, which is built with it, since members are constructed in the order
    // of their declaration.
    CountingApp app;
    // Window of 480 × 640 points showing 960 × 1280 design points, y up.
    platform::SdlInput input{app,
                             [](float x, float y) {
                                 return Vec2{x * 2, 1280 - y * 2};
                             },
                             [] { return platform::Size(480, 640); }};
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<platform::TouchListener>> listeners;
    std::shared_ptr<platform::KeyListener> keyListener;
};

// Design y grows upwards: the press at (100, 600) becomes x = 100 * 2 = 200 and y = 1280 - 600 * 2
// = 80, so dragging up the window raises y.
TEST_F(InputTest, MouseDragIsOneTouchInDesignCoordinates) {
    input.handle(mouse(SDL_MOUSEMOTION, 5, 5)); // moving without a button is no touch
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
    input.handle(mouse(SDL_MOUSEMOTION, 110, 590));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 120, 580));
    const std::vector<std::string> expected = {"began 200,80", "moved 220,100", "ended 240,120"};
    EXPECT_EQ(expected, seen);
}

TEST_F(InputTest, AFingerIsOneTouchAndItsMouseCopyIsIgnored) {
    input.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    // Without the check on SDL_TOUCH_MOUSEID this copy of finger 7 would be a second "began
    // 480,640".
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 240, 320, SDL_TOUCH_MOUSEID));
    input.handle(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)); // a second finger is not followed
    input.handle(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    input.handle(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    input.handle(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 240, 320, SDL_TOUCH_MOUSEID));
    const std::vector<std::string> expected = {"began 480,640", "moved 240,640", "ended 240,640"};
    EXPECT_EQ(expected, seen);
}

// Only the release counts, so one press and release gives one back call. No touch is sent here, so
// the size of the list is the number of back calls.
TEST_F(InputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    struct Case {
        const char *name;
        SDL_Event event;
        bool back;
    };
    const Case cases[] = {
        {"escape released", key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), true},
        {"android back released", key(SDL_KEYUP, SDL_SCANCODE_AC_BACK), true},
        {"escape pressed", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), false},
        {"another key", key(SDL_KEYUP, SDL_SCANCODE_A), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        input.handle(c.event);
        EXPECT_EQ(c.back ? 1u : 0u, seen.size());
    }
}

TEST_F(InputTest, MinimisingSendsTheGameToTheBackgroundOnce) {
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.inBackground());
    EXPECT_EQ(1, app.background);
    // An assertion that ends the test, because the next line reads seen[1]. The two entries are
    // "began" and a single "cancelled", although the window was minimised twice.
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("cancelled", seen[1].substr(0, 9)) << "the finger down is given up";
    input.handle(window(SDL_WINDOWEVENT_RESTORED));
    input.handle(window(SDL_WINDOWEVENT_RESTORED)); // restoring a window that was not minimised
    EXPECT_EQ(1, app.foreground);
    EXPECT_FALSE(input.inBackground());
}

TEST_F(InputTest, TypingGoesToTheFocusedTextField) {
    auto field = platform::ui::TextField::create("名字");
    field->attachWithIME();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "星");
    input.handle(text);
    input.handle(text);
    // Backspace has to take away a whole character, not a byte: two of these are six bytes in
    // UTF-8, and three must remain. The text given to create() is not part of getString().
    input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE));
    EXPECT_EQ("星", field->getString());
    input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN));
    EXPECT_FALSE(field->isAttached());
    input.handle(text); // nothing is focused any more
    EXPECT_EQ("星", field->getString());
}

// The return value of handle() tells the caller whether to go on: false for SDL_QUIT, true for an
// ordinary window event.
TEST_F(InputTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.handle(quit));
    EXPECT_TRUE(input.handle(window(SDL_WINDOWEVENT_RESIZED)));
}

} // namespace
