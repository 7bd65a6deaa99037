// The canvas primitives on a small software surface: the letterbox mapping, clipping, stencil cut-outs,
// texture copies that outlive their renderer, and the ready-made stretched and faded copies.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/SdlCanvas.h"
#include "platform/tasks/Texture.h"

namespace {

using platform::Color4B;
using platform::Rect;
using platform::SdlCanvas;
using platform::Size;
using platform::Transform;
using platform::Vec2;

struct Surface {
    SDL_Surface *surface;
    std::unique_ptr<SdlCanvas> canvas;
    Surface(int w, int h, Size view) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        canvas = std::make_unique<SdlCanvas>(SDL_CreateSoftwareRenderer(surface));
        canvas->setView(view);
    }
    ~Surface() {
        canvas.reset();
        SDL_FreeSurface(surface);
    }
    // Pixel row/column (top-left origin), as r,g,b packed for easy comparison.
    unsigned rgb(int x, int y) const {
        const Uint8 *p = static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch + x * 4;
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }
};

constexpr unsigned kBlack = 0x000000, kGrey = 0x282828, kRed = 0xff0000;

TEST(SdlCanvas, FitsTheDesignAreaIntoTheOutputWithBars) {
    struct Case {
        const char *name;
        int w, h;
        Size view;
        Vec2 design, pixel;
    };
    const Case cases[] = {
        {"same shape", 480, 640, {960, 1280}, {0, 1280}, {0, 0}},
        {"same shape, bottom right", 480, 640, {960, 1280}, {960, 0}, {480, 640}},
        {"wider output: bars left and right", 800, 640, {960, 1280}, {0, 0}, {160, 640}},
        {"taller output: bars above and below", 480, 800, {960, 1280}, {0, 1280}, {0, 80}},
        {"centre", 480, 800, {960, 1280}, {480, 640}, {240, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(c.w, c.h, c.view);
        Vec2 p = s.canvas->toPixel(c.design);
        EXPECT_NEAR(c.pixel.x, p.x, 0.01f);
        EXPECT_NEAR(c.pixel.y, p.y, 0.01f);
        Vec2 back = s.canvas->toDesign(p);
        EXPECT_NEAR(c.design.x, back.x, 0.01f);
        EXPECT_NEAR(c.design.y, back.y, 0.01f);
    }
}

TEST(SdlCanvas, KeepsTheBarsBlackAndClipsNestedRectangles) {
    Surface s(120, 100, {100, 100}); // bars of 10 pixels left and right
    s.canvas->beginFrame({40, 40, 40, 255});
    s.canvas->fillRect(Rect(-50, -50, 300, 300), Transform::identity(), {255, 0, 0, 255});
    s.canvas->pushClip(Rect(0, 0, 50, 50));
    s.canvas->pushClip(Rect(25, 25, 50, 50)); // intersects to 25..50
    s.canvas->fillRect(Rect(0, 0, 100, 100), Transform::identity(), {0, 0, 255, 255});
    s.canvas->popClip();
    s.canvas->popClip();
    s.canvas->endFrame();
    EXPECT_EQ(kBlack, s.rgb(5, 50)) << "left bar";
    EXPECT_EQ(kBlack, s.rgb(115, 50)) << "right bar";
    EXPECT_EQ(0x0000ffu, s.rgb(10 + 40, 100 - 40)) << "inside both clips";
    EXPECT_EQ(kRed, s.rgb(10 + 10, 100 - 10)) << "inside the outer clip only";
    EXPECT_EQ(kRed, s.rgb(10 + 60, 100 - 60)) << "inside the inner clip only";
}

TEST(SdlCanvas, StencilsCutHolesOrWindows) {
    struct Case {
        const char *name;
        bool inverted;
        unsigned inHole, outside;
    };
    const Case cases[] = {
        {"inverted: the veil has a hole", true, kGrey, kRed},
        {"plain: only the window shows", false, kRed, kGrey},
    };
    const std::vector<std::vector<Vec2>> hole = {{{20, 20}, {60, 20}, {60, 60}, {20, 60}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(100, 100, {100, 100});
        s.canvas->beginFrame({40, 40, 40, 255});
        s.canvas->pushStencil(hole, c.inverted);
        s.canvas->fillRect(Rect(0, 0, 100, 100), Transform::identity(), {255, 0, 0, 255});
        s.canvas->popStencil();
        s.canvas->endFrame();
        EXPECT_EQ(c.inHole, s.rgb(40, 60));
        EXPECT_EQ(c.outside, s.rgb(80, 20));
        EXPECT_EQ(c.outside, s.rgb(10, 90));
    }
}

double area(const SdlCanvas::Polygon &p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto &u = p[i];
        const auto &v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

TEST(SdlCanvas, StencilPiecesCoverExactlyWhatShows) {
    using Level = SdlCanvas::StencilLevel;
    const SdlCanvas::Polygon square{{0, 0, 0, 0}, {100, 0, 1, 0}, {100, 100, 1, 1}, {0, 100, 0, 1}};
    const std::vector<platform::Vec2> inner{{25, 25}, {75, 25}, {75, 75}, {25, 75}};
    const std::vector<platform::Vec2> innerClockwise{{25, 25}, {25, 75}, {75, 75}, {75, 25}};
    const std::vector<platform::Vec2> beyond{{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    const std::vector<platform::Vec2> far{{200, 200}, {300, 200}, {300, 300}};
    const std::vector<platform::Vec2> flat{{0, 0}, {10, 10}, {20, 20}};
    struct Case {
        const char *name;
        std::vector<Level> levels;
        double area;
    };
    const Case cases[] = {
        {"hole in the middle", {Level{{inner}, true}}, 10000 - 2500},
        {"hole wound the other way", {Level{{innerClockwise}, true}}, 10000 - 2500},
        {"window in the middle", {Level{{inner}, false}}, 2500},
        {"hole over a corner", {Level{{beyond}, true}}, 10000 - 2500},
        {"two holes", {Level{{inner, beyond}, true}}, 10000 - 2500 - 2500 + 625},
        {"hole far away", {Level{{far}, true}}, 10000},
        {"window far away", {Level{{far}, false}}, 0},
        {"degenerate hole ignored", {Level{{flat}, true}}, 10000},
        {"window inside a hole's level", {Level{{beyond}, false}, Level{{inner}, true}}, 2500 - 625},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double total = 0;
        for (const auto &piece : SdlCanvas::applyStencils(square, c.levels))
            total += area(piece);
        EXPECT_NEAR(c.area, total, 0.01);
    }
}

TEST(SdlCanvas, CutPiecesKeepTheirPictureCoordinates) {
    const SdlCanvas::Polygon square{{0, 0, 0, 0}, {100, 0, 1, 0}, {100, 100, 1, 1}, {0, 100, 0, 1}};
    auto pieces = SdlCanvas::applyStencils(square, {{{{{50, -10}, {150, -10}, {150, 110}, {50, 110}}}, false}});
    ASSERT_EQ(1u, pieces.size());
    for (const auto &v : pieces[0]) {
        EXPECT_NEAR(v.x / 100, v.u, 1e-5);
        EXPECT_NEAR(v.y / 100, v.v, 1e-5);
        EXPECT_GE(v.x, 50 - 1e-3);
    }
}

TEST(SdlCanvas, PiecesMeetingAtAFractionalEdgeLeaveNoSeam) {
    auto texture = platform::Texture::solid(4, 4, 0xff0000ffu, "red");
    Surface s(300, 30, {100, 10}); // 3 pixels a point
    s.canvas->beginFrame({40, 40, 40, 255});
    // The slices of a stretched nine-slice picture meet at 10.1 and 20.3 points.
    const float edges[] = {0, 10.1f, 20.3f, 30.7f};
    for (int i = 0; i < 3; ++i)
        s.canvas->drawTexture(*texture, Rect(0, 0, 4, 4), Rect(edges[i], 0, edges[i + 1] - edges[i], 10),
                              Transform::identity(), {255, 255, 255, 255});
    s.canvas->endFrame();
    for (int x = 0; x < 92; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(kRed, s.rgb(x, 15));
    }
}

TEST(SdlCanvas, TexturesOutliveTheRendererThatUploadedThem) {
    auto texture = platform::Texture::solid(8, 8, 0x00ff00ffu, "green");
    for (int round = 0; round < 2; ++round) {
        Surface s(16, 16, {16, 16});
        s.canvas->beginFrame({0, 0, 0, 255});
        s.canvas->drawTexture(*texture, Rect(0, 0, 8, 8), Rect(0, 0, 16, 16), Transform::identity(),
                              {255, 255, 255, 255});
        s.canvas->endFrame();
        EXPECT_EQ(0x00ff00u, s.rgb(8, 8));
        EXPECT_EQ(1, s.canvas->lastFrameDraws());
    }
    texture.reset(); // its copy belonged to a renderer that is gone: nothing is freed twice
}

// A picture with a soft left-to-right ramp of colour and alpha, so stretching and fading show in every pixel.
platform::TexturePtr ramp(int w, int h) {
    auto t = platform::Texture::solid(w, h, 0x000000ffu, "ramp");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8 *p = static_cast<Uint8 *>(t->surface()->pixels) + y * t->surface()->pitch + x * 4;
            p[0] = static_cast<Uint8>(255 * x / (w - 1));
            p[1] = static_cast<Uint8>(255 - 255 * y / (h - 1));
            p[2] = 90;
            p[3] = static_cast<Uint8>(60 + 195 * x / (w - 1));
        }
    return t;
}

// Every channel of every pixel of a frame.
std::vector<int> frameOf(Surface &s, const platform::Texture &t, const Rect &source, const Rect &dest, Uint8 alpha) {
    s.canvas->beginFrame({30, 60, 90, 255});
    s.canvas->drawTexture(t, source, dest, Transform::identity(), {255, 255, 255, alpha});
    s.canvas->endFrame();
    const Uint8 *p = static_cast<const Uint8 *>(s.surface->pixels);
    return std::vector<int>(p, p + s.surface->pitch * s.surface->h);
}

int largestDifference(const std::vector<int> &a, const std::vector<int> &b) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

TEST(SdlCanvas, APictureDrawnTheSameWayFrameAfterFrameLooksTheSameEachTime) {
    // The first frame is painted as drawn; later frames reuse a copy made ready. Both must show the same.
    struct Case {
        const char *name;
        Rect source, dest;
        Uint8 alpha;
    };
    const Case cases[] = {
        {"stretched", Rect(0, 0, 24, 16), Rect(4, 4, 50, 40), 255},
        {"part of it stretched", Rect(6, 4, 12, 8), Rect(0, 10, 60, 30), 255},
        {"shrunk", Rect(0, 0, 24, 16), Rect(10, 10, 13, 9), 255},
        {"faded at its own size", Rect(0, 0, 24, 16), Rect(8, 8, 24, 16), 110},
        {"stretched and faded", Rect(0, 0, 24, 16), Rect(2, 2, 58, 44), 110},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = ramp(24, 16);
        Surface s(64, 64, {64, 64});
        const std::vector<int> first = frameOf(s, *picture, c.source, c.dest, c.alpha);
        for (int frame = 1; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(0, largestDifference(first, frameOf(s, *picture, c.source, c.dest, c.alpha)));
        }
    }
}

TEST(SdlCanvas, AFadeThatChangesEveryFrameShowsEachStrength) {
    // A see-through picture (alpha 200) over grey, faded a little more each frame and stretched.
    auto picture = platform::Texture::solid(8, 8, 0xf01060c8u, "glow");
    Surface s(32, 32, {32, 32});
    for (int alpha : {40, 90, 160, 230, 255, 90}) {
        SCOPED_TRACE(alpha);
        s.canvas->beginFrame({100, 100, 100, 255});
        s.canvas->drawTexture(*picture, Rect(0, 0, 8, 8), Rect(0, 0, 24, 24), Transform::identity(),
                              {255, 255, 255, static_cast<Uint8>(alpha)});
        s.canvas->endFrame();
        const double a = 200.0 / 255 * alpha / 255;
        const unsigned shown = s.rgb(12, 20);
        EXPECT_NEAR(0xf0 * a + 100 * (1 - a), double(shown >> 16), 3);
        EXPECT_NEAR(0x10 * a + 100 * (1 - a), double((shown >> 8) & 0xff), 3);
        EXPECT_NEAR(0x60 * a + 100 * (1 - a), double(shown & 0xff), 3);
    }
}

TEST(SdlCanvas, ChangedPixelsAreShownAfterTheTextureSaysSo) {
    auto picture = platform::Texture::solid(8, 8, 0x00ff00ffu, "changing");
    Surface s(32, 32, {32, 32});
    for (int frame = 0; frame < 3; ++frame) // long enough for a stretched and a faded copy to be kept
        for (Uint8 alpha : {255, 128}) {
            s.canvas->beginFrame({0, 0, 0, 255});
            s.canvas->drawTexture(*picture, Rect(0, 0, 8, 8), Rect(0, 0, 32, 32), Transform::identity(),
                                  {255, 255, 255, alpha});
            s.canvas->endFrame();
        }
    SDL_FillRect(picture->surface(), nullptr, SDL_MapRGBA(picture->surface()->format, 255, 0, 0, 255));
    picture->invalidateBackendHandle();
    for (Uint8 alpha : {255, 128}) {
        SCOPED_TRACE(int(alpha));
        s.canvas->beginFrame({0, 0, 0, 255});
        s.canvas->drawTexture(*picture, Rect(0, 0, 8, 8), Rect(0, 0, 32, 32), Transform::identity(),
                              {255, 255, 255, alpha});
        s.canvas->endFrame();
        const unsigned shown = s.rgb(16, 16);
        EXPECT_NEAR(int(alpha), int(shown >> 16), 2);
        EXPECT_EQ(0u, shown & 0x00ff00u) << "no green left from the old pixels";
    }
}

TEST(SdlCanvas, AnOpaquePictureCoversWhatIsUnderIt) {
    auto picture = platform::Texture::solid(8, 8, 0x2040c0ffu, "opaque");
    Surface s(16, 16, {16, 16});
    s.canvas->beginFrame({200, 200, 200, 255});
    s.canvas->drawTexture(*picture, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), Transform::identity(), {255, 255, 255, 255});
    s.canvas->drawTexture(*picture, Rect(0, 0, 8, 8), Rect(8, 8, 8, 8), Transform::identity(), {255, 255, 255, 128});
    s.canvas->endFrame();
    EXPECT_EQ(0x2040c0u, s.rgb(4, 12)); // y runs up: the first draw is bottom left
    const unsigned half = s.rgb(12, 4); // half strength still lets the grey through
    EXPECT_NEAR(int(half >> 16), (0x20 + 200) / 2, 2);
    EXPECT_NEAR(int(half & 0xff), (0xc0 + 200) / 2, 2);
}

} // namespace
