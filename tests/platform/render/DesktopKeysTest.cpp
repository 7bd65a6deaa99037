// The desktop's window conventions on SDL's dummy display: F11 and Alt+Enter switch fullscreen, F12 writes a
// screenshot, the wheel scrolls the list under the pointer; the window's size and place are remembered
// between runs, and a first window fits the display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/sdl/DesktopKeys.h"
#include "platform/render/sdl/DesktopRunner.h"
#include "platform/render/sdl/SdlWindow.h"
#include "platform/render/sdl/WindowPlace.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Widget.h"
#include "tests/support/TempDir.h"

namespace {

// Feeds hand-made SDL events straight to the key handler and checks its return value, which tells
// whether it took the event, and the effect on window, list or disk. No event loop runs, so a test
// also delivers by hand the window events SDL would report. The last test needs no window: it
// covers the arithmetic of placing one and the file that remembers it.
SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

// Positive notches scroll up, as the direction is the normal one. The pointer position travels in
// the event itself, so no real mouse has to be moved.
SDL_Event wheel(int notches, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// Gives each test a fresh window and director. The window goes before the video subsystem it was
// made from is shut down.
class DesktopWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its video driver during initialisation, so this has to come first.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform::Director::reset();
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO));
        window = std::make_unique<platform::SdlWindow>("星际庄园", 500, 720);
        ASSERT_TRUE(window->ok());
        platform::Director *director = platform::Director::getInstance();
        // The frame matches the window's 500 by 720, and the canvas then takes the visible size
        // the director derives from it; pointer positions rely on the two agreeing.
        director->setFrameSize(500, 720);
        window->sdlCanvas().setView(director->getVisibleSize());
    }
    void TearDown() override {
        window.reset();
        platform::Director::reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::unique_ptr<platform::SdlWindow> window;
};

TEST_F(DesktopWindow, F11AndAltEnterSwitchFullscreenAndKeepTheWindowedPlace) {
    platform::DesktopKeys keys(*window, {});
    const platform::WindowPlace windowed = keys.place();
    EXPECT_FALSE(windowed.fullscreen);
    EXPECT_TRUE(keys.handle(keyDown(SDLK_F11)));
    EXPECT_TRUE(keys.isFullscreen());
    EXPECT_TRUE(keys.place().fullscreen);
    // While fullscreen, place() reports the fullscreen flag together with the windowed size, so
    // leaving has something to return to.
    EXPECT_EQ(windowed.width, keys.place().width) << "the size to come back to";
    EXPECT_TRUE(keys.handle(keyDown(SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(keys.isFullscreen());
    EXPECT_TRUE(keys.handle(keyDown(SDLK_KP_ENTER, KMOD_RALT)));
    EXPECT_TRUE(keys.isFullscreen());
    // Returning false leaves the key to the game; the check after it shows the mode did not change
    // either.
    EXPECT_FALSE(keys.handle(keyDown(SDLK_RETURN))) << "Enter alone is the game's";
    EXPECT_TRUE(keys.isFullscreen());
}

TEST_F(DesktopWindow, WithoutAWindowManagerFullscreenCoversTheDisplayAndGivesThePlaceBack) {
    // The third option is the fullscreen switch; returning false makes it fail, which forces the
    // handler to cover the display by itself.
    platform::DesktopKeys keys(*window, {"", nullptr, [](SDL_Window *) { return false; }});
    // A position away from the display's corner, so that a restored place can be told from the
    // covering one.
    SDL_SetWindowPosition(window->window(), 40, 30);
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    keys.handle(moved);
    SDL_Rect display{};
    ASSERT_EQ(0, SDL_GetDisplayBounds(0, &display));
    auto placeNow = [this] {
        platform::WindowPlace p;
        SDL_GetWindowPosition(window->window(), &p.x, &p.y);
        SDL_GetWindowSize(window->window(), &p.width, &p.height);
        return p;
    };

    EXPECT_TRUE(keys.handle(keyDown(SDLK_F11)));
    EXPECT_TRUE(keys.isFullscreen());
    platform::WindowPlace now = placeNow();
    EXPECT_EQ((std::vector<int>{display.x, display.y, display.w, display.h}),
              (std::vector<int>{now.x, now.y, now.width, now.height}))
        << "the window itself covers the display";
    // Covering the display resizes the window, and SDL reports that like a resize by the user.
    // Taking it at face value would overwrite the remembered 500 by 720 with the display's size.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    keys.handle(resized);
    const platform::WindowPlace kept = keys.place();
    EXPECT_EQ((std::vector<int>{40, 30, 500, 720, 1}),
              (std::vector<int>{kept.x, kept.y, kept.width, kept.height, kept.fullscreen}))
        << "what to remember is the windowed place, not the display's";

    EXPECT_TRUE(keys.handle(keyDown(SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(keys.isFullscreen());
    now = placeNow();
    EXPECT_EQ((std::vector<int>{40, 30, 500, 720}), (std::vector<int>{now.x, now.y, now.width, now.height}))
        << "leaving gives the window its size and place back";
}

TEST_F(DesktopWindow, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    auto scene = platform::Scene::create();
    auto list = platform::ui::ListView::create();
    const platform::Size visible = platform::Director::getInstance()->getVisibleSize();
    list->setContentSize(visible);
    for (int i = 0; i < 20; ++i) {
        auto row = platform::ui::Widget::create();
        row->setContentSize({visible.width, 200});
        list->pushBackCustomItem(row);
    }
    // The rows need their layout before the jump, since the scroll range comes from the laid-out
    // height: 20 rows of 200 make 4000.
    list->doLayout();
    scene->addChild(list);
    platform::Director::getInstance()->runWithScene(scene);
    platform::DesktopKeys keys(*window, {});
    list->jumpToTop();
    // The inner container's y at the top end is negative and rises towards 0 at the bottom, which
    // is why the last case expects a move of -top.
    const float top = list->getInnerContainerPosition().y;
    struct Case {
        const char *name;
        int notches;
        float moved; // from the top
    };
    // The cases share one list and build on each other, while the expected move is counted from
    // the top: one notch down, two more make 3 steps, one back leaves 2.
    const Case cases[] = {
        {"up at the top stays", 1, 0},
        {"down one notch", -1, platform::ui::ScrollView::kWheelStep},
        {"down two more", -2, 3 * platform::ui::ScrollView::kWheelStep},
        {"back up one", 1, 2 * platform::ui::ScrollView::kWheelStep},
        {"far down stops at the bottom", -1000, -top},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(keys.handle(wheel(c.notches, 250, 360)));
        EXPECT_FLOAT_EQ(top + c.moved, list->getInnerContainerPosition().y);
    }
}

TEST_F(DesktopWindow, F12SavesAScreenshotIntoTheFolderAndSaysWhere) {
    testing_support::TempDir dir;
    auto scene = platform::Scene::create();
    platform::Director::getInstance()->runWithScene(scene);
    std::string told;
    // The folder does not exist yet, so saving has to create it.
    platform::DesktopKeys keys(
        *window, {(dir.path() / "screenshots").string(), [&told](const std::string &path) { told = path; }});
    EXPECT_TRUE(keys.handle(keyDown(SDLK_F12)));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ((dir.path() / "screenshots").string(), std::filesystem::path(told).parent_path().string());
    std::ifstream in(told, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looking only at position 0 tests for the eight-byte PNG signature as a prefix.
    EXPECT_EQ(0u, bytes.rfind("\x89PNG\r\n\x1a\n", 0)) << "a PNG";
    EXPECT_TRUE(keys.handle(keyDown(SDLK_F12)));
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir.path() / "screenshots"),
                               std::filesystem::directory_iterator()))
        << "a second one in the same second does not overwrite the first";
}

TEST(WindowPlace, FitsTheDisplayAndKnowsWhenAPlaceIsGone) {
    struct Fit {
        const char *name;
        int width, height;
        platform::DisplayArea usable;
        platform::WindowPlace expected;
    };
    // Windows are centred in the usable area: (1920 - 500) / 2 = 710 and (1080 - 720) / 2 = 180. A
    // height of 360 halves both sides to 250 by 360, giving x = (1366 - 250) / 2 = 558. The second
    // display adds its own origin: 1920 + 390 = 2310. An empty area leaves the size alone, and
    // centring on 0 gives -250 and -360.
    const Fit fits[] = {
        {"fits as it is", 500, 720, {0, 0, 1920, 1080}, {710, 180, 500, 720, false}},
        {"too tall shrinks, same shape", 500, 720, {0, 0, 1366, 360}, {558, 0, 250, 360, false}},
        {"a second display", 500, 720, {1920, 0, 1280, 1024}, {2310, 152, 500, 720, false}},
        {"no display known", 500, 720, {0, 0, 0, 0}, {-250, -360, 500, 720, false}},
    };
    for (const Fit &f : fits) {
        SCOPED_TRACE(f.name);
        const platform::WindowPlace got = platform::fitWindow(f.width, f.height, f.usable);
        EXPECT_EQ(f.expected.x, got.x);
        EXPECT_EQ(f.expected.y, got.y);
        EXPECT_EQ(f.expected.width, got.width);
        EXPECT_EQ(f.expected.height, got.height);
    }
    const platform::DisplayArea display{0, 0, 1920, 1080};
    EXPECT_TRUE(platform::placeShows({100, 100, 500, 720, false}, display));
    EXPECT_FALSE(platform::placeShows({3000, 100, 500, 720, false}, display)) << "a display no longer there";
    // This window spans y from -400 to 320, so part of it would still be visible; it is refused
    // because its top edge, where it is dragged, is out of reach.
    EXPECT_FALSE(platform::placeShows({100, -400, 500, 720, false}, display)) << "title bar above the screen";

    testing_support::TempDir dir;
    const std::string file = (dir.path() / "window.txt").string();
    // A file that is not there gives an empty result, the same answer as unreadable content
    // further down.
    EXPECT_FALSE(platform::readWindowPlace(file));
    ASSERT_TRUE(platform::writeWindowPlace(file, {12, 34, 640, 900, true}));
    const auto back = platform::readWindowPlace(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(12, back->x);
    EXPECT_EQ(34, back->y);
    EXPECT_EQ(640, back->width);
    EXPECT_EQ(900, back->height);
    EXPECT_TRUE(back->fullscreen);
    // The temporary stream truncates the file and closes at the end of the statement, so the next
    // read sees just this word.
    std::ofstream(file) << "garbage";
    EXPECT_FALSE(platform::readWindowPlace(file));
}

} // namespace
