// A scene painted headless by the software renderer: sprites keep their colours, places, tints, flips and
// rotations, a nine-slice image keeps its corners, and a Chinese label really draws glyphs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/base/Files.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Director.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/TextureCache.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressTimer.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Color3B;
using platform::Color4B;
using platform::Director;
using platform::Size;
using platform::Texture;
using platform::Vec2;

// Paints scenes without a window and compares single pixels of the captured picture with the
// colours expected at design points. A test hands a scene to the Director, steps it, captures a
// surface, reads points with pixelAt and judges them with near; show prints a colour that failed.
// The pictures have one pixel per design point, so coordinates in the scene and in the checks are
// the same numbers. The test frees each surface it captures.
struct Rgba {
    int r, g, b, a;
};

// The pixel under a design point (y up) of a picture whose height is the design height.
Rgba pixelAt(SDL_Surface *s, float x, float y) {
    // Rows run down while y runs up: in a picture 1280 high, y = 50 reads row 1229. The step of
    // four bytes needs a surface with 32-bit pixels.
    int px = static_cast<int>(x), py = s->h - 1 - static_cast<int>(y);
    const Uint8 *p = static_cast<const Uint8 *>(s->pixels) + py * s->pitch + px * 4;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<const Uint32 *>(p), s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Alpha is not compared. Each colour channel is held to the tolerance by itself, which leaves room
// for rounding in blending and scaling.
bool near(Rgba got, Rgba want, int tolerance = 12) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

std::string show(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The colour is packed as red, green, blue, alpha from the top byte down. The anchor in the middle
// makes the given point the centre, so a 200-point sprite at (200, 200) spans 100 to 300.
std::shared_ptr<platform::ui::Sprite> solidSprite(unsigned rgba, float w, float h, Vec2 at) {
    auto sprite = platform::ui::Sprite::createWithTexture(
        Texture::solid(static_cast<int>(w), static_cast<int>(h), rgba, "solid"));
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(at);
    return sprite;
}

// A 30 × 30 frame: a white 10-pixel border around a black middle, for nine-slicing.
platform::TexturePtr framedTexture() {
    auto texture = Texture::solid(30, 30, 0xffffffffu, "frame.png");
    SDL_Rect middle{10, 10, 10, 10};
    SDL_FillRect(texture->surface(), &middle, SDL_MapRGBA(texture->surface()->format, 0, 0, 0, 255));
    // The surface was painted directly, so the texture has to be told that a copy already uploaded
    // would be out of date.
    texture->invalidateBackendHandle();
    return texture;
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        // The Director and the texture cache are shared by the whole process; resetting them
        // before and after a test keeps its scene and pictures out of the next one.
        Director::reset();
        platform::TextureCache::reset();
        Director::getInstance()->setFrameSize(960, 1280);
    }
    void TearDown() override {
        Director::reset();
        platform::TextureCache::reset();
        platform::ui::Font::reset();
    }

    // Grey background, then the pieces the test checks.
    std::shared_ptr<platform::Scene> makeScene() {
        auto scene = platform::Scene::create();
        scene->addChild(platform::LayerColor::create({40, 40, 40, 255}, {960, 1280}));

        scene->addChild(solidSprite(0xff0000ffu, 200, 200, {200, 200})); // red, plain

        auto tinted = solidSprite(0xffffffffu, 100, 100, {500, 200}); // white tinted green
        tinted->setColor({0, 255, 0});
        scene->addChild(tinted);

        auto faded = solidSprite(0x0000ffffu, 100, 100, {700, 200}); // blue at half opacity over grey
        faded->setOpacity(128);
        scene->addChild(faded);

        // Rotated 45°: the square's corner region along the axis is covered, its unrotated corner is not.
        auto rotated = solidSprite(0xffff00ffu, 200, 200, {200, 600});
        // Turned by 45°, the square reaches 100 · √2, about 141 points, from its centre along the
        // axes, up to y = 741. So (200, 735) is yellow, while (295, 695), near the unrotated
        // corner, shows the grey.
        rotated->setRotation(45);
        scene->addChild(rotated);

        // Half red, half blue picture, mirrored: the blue half shows on the left.
        auto halves = Texture::solid(100, 50, 0xff0000ffu, "halves");
        SDL_Rect right{50, 0, 50, 50};
        SDL_FillRect(halves->surface(), &right, SDL_MapRGBA(halves->surface()->format, 0, 0, 255, 255));
        halves->invalidateBackendHandle();
        auto mirrored = platform::ui::Sprite::createWithTexture(halves);
        mirrored->setAnchorPoint({0.5f, 0.5f});
        mirrored->setPosition(600, 600);
        // The negative x scale mirrors the picture about its centre, and the factor 2 makes it 200
        // × 100. It spans x from 500 to 700, so 530 falls in the blue half and 670 in the red one.
        mirrored->setScale(-2, 2);
        scene->addChild(mirrored);

        // The image view is given just a name, so the texture made in memory has to be in the
        // cache under that name first.
        platform::TextureCache::getInstance()->addTexture("frame.png", framedTexture());
        auto panel = platform::ui::ImageView::create("frame.png");
        panel->setScale9Enabled(true);
        // The insets mark the black middle. The 10-point borders keep their thickness while the
        // middle grows to 280 × 100. The panel covers (100, 900) to (400, 1020), so (104, 904) and
        // (396, 1016) lie in white corners and (250, 960) in the black.
        panel->setCapInsets({10, 10, 10, 10});
        panel->setContentSize({300, 120});
        panel->setAnchorPoint({0, 0});
        panel->setPosition(100, 900);
        scene->addChild(panel);

        auto label = platform::ui::Text::create("庄园出征", "", 64);
        label->setTextColor({255, 255, 0, 255});
        label->setAnchorPoint({0, 0});
        label->setPosition(500, 900);
        label->setName("label");
        scene->addChild(label);
        return scene;
    }
};

TEST_F(Screenshot, PaintsSpritesNineSliceAndTextWhereTheyStand) {
    Director::getInstance()->runWithScene(makeScene());
    Director::getInstance()->step(1.0f / 64);
    SDL_Surface *shot = platform::Screenshot::capture();
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(960, shot->w);
    EXPECT_EQ(1280, shot->h);

    struct Case {
        const char *name;
        float x, y;
        Rgba want;
    };
    // For the half-opaque blue, 127/255 of the grey 40 remains, about 20, and 128 of blue comes on
    // top, giving 148. Around the red square's edge at 300, the points at 295 and 305 test both
    // sides.
    const Case cases[] = {
        {"background", 50, 50, {40, 40, 40, 255}},
        {"red sprite middle", 200, 200, {255, 0, 0, 255}},
        {"red sprite near its corner", 105, 295, {255, 0, 0, 255}},
        {"just outside the red sprite", 200, 305, {40, 40, 40, 255}},
        {"tint", 500, 200, {0, 255, 0, 255}},
        {"half opacity over grey", 700, 200, {20, 20, 148, 255}},
        {"rotated square reaches along the axis", 200, 735, {255, 255, 0, 255}},
        {"rotated square leaves its old corner", 295, 695, {40, 40, 40, 255}},
        {"mirrored: blue on the left", 530, 600, {0, 0, 255, 255}},
        {"mirrored: red on the right", 670, 600, {255, 0, 0, 255}},
        {"nine-slice corner", 104, 904, {255, 255, 255, 255}},
        {"nine-slice stretched edge", 250, 904, {255, 255, 255, 255}},
        {"nine-slice middle", 250, 960, {0, 0, 0, 255}},
        {"nine-slice far corner", 396, 1016, {255, 255, 255, 255}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rgba got = pixelAt(shot, c.x, c.y);
        EXPECT_TRUE(near(got, c.want)) << "got " << show(got) << " want " << show(c.want);
    }

    // The label's box holds yellow glyph pixels and background between them.
    auto *label = Director::getInstance()->getRunningScene()->getChildByName("label");
    ASSERT_NE(nullptr, label);
    Size box = label->getContentSize();
    // The minimum size makes sure that the sampling below has enough points to count.
    ASSERT_GT(box.width, 100);
    ASSERT_GT(box.height, 30);
    int yellow = 0, background = 0;
    // Every second point is sampled both ways. The wide tolerance for yellow takes in softened
    // glyph edges; the narrow one for grey counts just untouched background.
    for (float y = 900; y < 900 + box.height; y += 2)
        for (float x = 500; x < 500 + box.width; x += 2) {
            Rgba c = pixelAt(shot, x, y);
            if (near(c, {255, 255, 0, 255}, 40)) ++yellow;
            if (near(c, {40, 40, 40, 255}, 4)) ++background;
        }
    EXPECT_GT(yellow, 50) << "the Chinese text drew no glyphs";
    // A box filled solid with yellow would pass the first count, so enough grey must remain
    // between the strokes.
    EXPECT_GT(background, yellow / 4);
    SDL_FreeSurface(shot);
}

TEST_F(Screenshot, SavesAPngOfTheVisibleArea) {
    Director::getInstance()->setFrameSize(500, 720); // visible height 960 · 720 / 500
    Director::getInstance()->runWithScene(makeScene());
    Director::getInstance()->step(1.0f / 64);
    testing_support::TempDir dir;
    std::string path = dir.dir() + "shot.png";
    ASSERT_TRUE(platform::Screenshot::save(path));
    SDL_Surface *loaded = IMG_Load(path.c_str());
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(960, loaded->w);
    // The visible height of 1382.4 points becomes 1382 whole rows.
    EXPECT_EQ(1382, loaded->h);
    // A loaded PNG may have three bytes a pixel, and pixelAt steps by four, so the picture is
    // converted before it is read.
    SDL_Surface *rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_TRUE(near(pixelAt(rgba, 200, 200), {255, 0, 0, 255}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    // A missing folder is not created: save returns false.
    EXPECT_FALSE(platform::Screenshot::save(dir.dir() + "no/such/folder/shot.png"));
}

TEST_F(Screenshot, ARadialTimerShowsOnlyItsSweptPart) {
    platform::TextureCache::getInstance()->addTexture("ring.png", Texture::solid(200, 200, 0xff8000ffu, "ring.png"));
    auto scene = platform::Scene::create();
    scene->addChild(platform::LayerColor::create({40, 40, 40, 255}, {960, 1280}));
    auto ring = platform::ui::ProgressTimer::create("ring.png");
    ASSERT_NE(nullptr, ring);
    ring->setType(platform::ui::ProgressType::Radial);
    ring->setPercentage(75); // twelve o'clock clockwise round to nine o'clock
    ring->setAnchorPoint({0.5f, 0.5f});
    ring->setPosition(480, 640);
    scene->addChild(ring);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->step(1.0f / 64);
    SDL_Surface *shot = platform::Screenshot::capture();
    ASSERT_NE(nullptr, shot);
    struct Case {
        const char *name;
        float x, y;
        bool shown;
    };
    // The ring covers x 380 to 580 and y 540 to 740. The first four points lie 60 off its centre
    // both ways, one in each quarter. The last is 2 points left of the line straight down, just
    // past half a turn.
    const Case cases[] = {
        {"upper right quarter", 540, 700, true},
        {"lower right quarter", 540, 580, true},
        {"lower left quarter", 420, 580, true},
        {"upper left quarter is not yet swept", 420, 700, false},
        {"beside the centre line, swept", 478, 620, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rgba got = pixelAt(shot, c.x, c.y);
        Rgba want = c.shown ? Rgba{255, 128, 0, 255} : Rgba{40, 40, 40, 255};
        EXPECT_TRUE(near(got, want)) << "got " << show(got);
    }
    // The sweep is cut as many thin triangles: none of their shared edges may show the background.
    int cracks = 0;
    // This looks at every pixel of an 85 × 85 block in the upper right quarter, which is wholly
    // swept, so a single background pixel counts as a crack.
    for (float y = 645; y < 730; y += 1)
        for (float x = 485; x < 570; x += 1)
            if (!near(pixelAt(shot, x, y), {255, 128, 0, 255}, 40)) ++cracks;
    EXPECT_EQ(0, cracks);
    SDL_FreeSurface(shot);
}

TEST_F(Screenshot, ShowsTheStatisticsInTheTopCornerWhenAsked) {
    Director *d = Director::getInstance();
    d->runWithScene(makeScene());
    d->step(1.0f / 64);
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        d->setStatsVisible(visible);
        SDL_Surface *shot = platform::Screenshot::capture();
        ASSERT_NE(nullptr, shot);
        // The scene has just grey 40 in this corner, far below the limit of 150, so bright pixels
        // there come from the statistics. No step runs between the two captures; the flag alone
        // makes the difference.
        int lit = 0;
        for (float y = 1280 - 40; y < 1280; y += 2)
            for (float x = 0; x < 200; x += 2)
                if (pixelAt(shot, x, y).r > 150) ++lit;
        EXPECT_EQ(visible, lit > 10) << lit << " bright pixels in the corner";
        SDL_FreeSurface(shot);
    }
}

TEST_F(Screenshot, ShowsTheFadeBetweenScenes) {
    Director *d = Director::getInstance();
    d->runWithScene(makeScene());
    d->step(1.0f / 64);
    auto next = platform::Scene::create();
    next->addChild(platform::LayerColor::create({0, 0, 200, 255}, {960, 1280}));
    d->replaceScene(next, 1.0f);
    // A quarter of a second is exactly sixteen steps of 1/64, without rounding in binary.
    d->advance(0.25f, 1.0f / 64); // a quarter in: the old scene, half veiled
    SDL_Surface *shot = platform::Screenshot::capture();
    ASSERT_NE(nullptr, shot);
    Rgba red = pixelAt(shot, 200, 200);
    EXPECT_GT(red.r, 60);
    EXPECT_LT(red.r, 200) << "a quarter into the fade the old scene is half dark";
    SDL_FreeSurface(shot);
    // This brings the total to 1.25 seconds, past the fade's one second, so the new scene must
    // show at full strength.
    d->advance(1.0f, 1.0f / 64);
    shot = platform::Screenshot::capture();
    EXPECT_TRUE(near(pixelAt(shot, 200, 200), {0, 0, 200, 255}));
    SDL_FreeSurface(shot);
}

} // namespace
