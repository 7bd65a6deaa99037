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

// Draws through SdlCanvas onto small surfaces in memory and reads the pixels back, or calls
// applyStencils alone and measures the pieces it returns. A drawing test makes a Surface with a
// view in design points, draws between beginFrame and endFrame, and reads colours with rgb, whose
// rows run down while design y runs up. The stencil tests add up areas, check convexity and count
// how often sample points are covered. The later tests draw one texture over several frames,
// because what the canvas keeps between frames must not change what is seen.
struct Surface {
    SDL_Surface *surface;
    std::unique_ptr<SdlCanvas> canvas;
    Surface(int w, int h, Size view) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        canvas = std::make_unique<SdlCanvas>(SDL_CreateSoftwareRenderer(surface));
        canvas->setView(view);
    }
    ~Surface() {
        // The canvas holds the renderer that paints into this surface, so it has to go before the
        // surface is freed.
        canvas.reset();
        SDL_FreeSurface(surface);
    }
    // Pixel row/column (top-left origin), as r,g,b packed for easy comparison.
    unsigned rgb(int x, int y) const {
        // RGBA32 keeps the bytes in memory as red, green, blue, alpha on any machine, so p[0] is
        // red. A grey of 40 in each channel packs to 0x282828.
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
    // The scale is the smaller of the two ratios, and the space left over is split evenly. For 800
    // × 640 it is min(0.83, 0.5) = 0.5, so the area is 480 wide with bars of (800 - 480) / 2 =
    // 160. For 480 × 800 it is again 0.5, with bars of (800 - 640) / 2 = 80. Design y = 1280 is
    // the top edge.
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
        // The way back has to undo both the bars and the flip of y, or a pointer position would
        // land on the wrong design point.
        Vec2 back = s.canvas->toDesign(p);
        EXPECT_NEAR(c.design.x, back.x, 0.01f);
        EXPECT_NEAR(c.design.y, back.y, 0.01f);
    }
}

TEST(SdlCanvas, KeepsTheBarsBlackAndClipsNestedRectangles) {
    Surface s(120, 100, {100, 100}); // bars of 10 pixels left and right
    s.canvas->beginFrame({40, 40, 40, 255});
    // The rectangle reaches past the design area on every side, so black bars show that the canvas
    // itself holds paint back.
    s.canvas->fillRect(Rect(-50, -50, 300, 300), Transform::identity(), {255, 0, 0, 255});
    s.canvas->pushClip(Rect(0, 0, 50, 50));
    s.canvas->pushClip(Rect(25, 25, 50, 50)); // intersects to 25..50
    s.canvas->fillRect(Rect(0, 0, 100, 100), Transform::identity(), {0, 0, 255, 255});
    s.canvas->popClip();
    s.canvas->popClip();
    s.canvas->endFrame();
    EXPECT_EQ(kBlack, s.rgb(5, 50)) << "left bar";
    EXPECT_EQ(kBlack, s.rgb(115, 50)) << "right bar";
    // Pixel x is design x plus the 10-pixel bar, and y is counted from the bottom: design (40, 40)
    // is read at (50, 60). Design (60, 60) lies in the second clip alone and must stay red,
    // because a pushed clip narrows the one before it instead of replacing it.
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
        // The hole covers 20 to 60 on both axes. Row 60 from the top is about y = 40, inside it;
        // the other two points lie to its right and to its left.
        EXPECT_EQ(c.inHole, s.rgb(40, 60));
        EXPECT_EQ(c.outside, s.rgb(80, 20));
        EXPECT_EQ(c.outside, s.rgb(10, 90));
    }
}

// The shoelace formula: half the absolute sum of the cross products of neighbouring corners, so
// the winding doesn't matter. For a square of side 100 the products are 0, 10000, 10000 and 0,
// which gives 10000. An empty polygon has area 0.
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
    // A vertex is x, y and then the picture coordinates u, v, which run from 0 to 1 across the
    // square.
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
    // Just a quarter of beyond lies on the square, 50 · 50 = 2500. It shares 25 · 25 = 625 with
    // inner, so two holes in one level take away 5000 - 625. Separate levels intersect: the window
    // leaves 2500, and the hole then removes the shared 625. An outline whose points lie in one
    // line encloses nothing and cuts nothing.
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

// A round hole as the tutorial cuts it: 200 corners a step of a hair less than 2π/200 apart, each edge nearly
// in line with the next and no two corners quite level.
std::vector<Vec2> roundHole(Vec2 centre, float radius, int corners = 200, double step = 0.03141593) {
    std::vector<Vec2> hole;
    // Corner 0 lies straight to the right of the centre and the angle grows from there. The last
    // corner joins the first without being repeated, as the other outlines here do.
    for (int i = 0; i < corners; ++i) {
        const double a = i * step;
        hole.push_back(
            {static_cast<float>(centre.x + radius * std::cos(a)), static_cast<float>(centre.y + radius * std::sin(a))});
    }
    return hole;
}

// How far inside a convex outline a point lies (negative outside), whichever way the outline winds.
struct Outline {
    struct Edge {
        double x, y, nx, ny; // a point of the edge and its unit normal towards the inside
    };
    std::vector<Edge> edges;
    template <typename Point> explicit Outline(const std::vector<Point> &outline) {
        // The sign of this sum tells which way the outline winds; the second loop uses it to turn
        // the normals inwards.
        double wound = 0;
        for (size_t i = 0; i < outline.size(); ++i) {
            const auto &p = outline[i];
            const auto &q = outline[(i + 1) % outline.size()];
            wound += double(p.x) * q.y - double(q.x) * p.y;
        }
        for (size_t i = 0; i < outline.size(); ++i) {
            const auto &p = outline[i];
            const auto &q = outline[(i + 1) % outline.size()];
            const double ex = q.x - p.x, ey = q.y - p.y, length = std::hypot(ex, ey);
            // Two corners in one place make an edge without a direction, and dividing by its
            // length would spoil the normal.
            if (length < 1e-9) continue;
            const double turn = wound > 0 ? 1 : -1;
            // The edge from (0, 0) to (100, 0) of a square with positive area gets the normal (0,
            // 1), which points into the square. For the opposite winding, turn flips it.
            edges.push_back({p.x, p.y, -ey / length * turn, ex / length * turn});
        }
    }
    // The result is the smallest signed distance to the edges' lines: in a square of side 100,
    // (10, 50) gives 10 and (-5, 50) gives -5. This tells inside from outside for convex outlines
    // only. An outline without edges gives 1e30, so every point would count as inside.
    double depth(double x, double y) const {
        double d = 1e30;
        for (const Edge &e : edges)
            d = std::min(d, (x - e.x) * e.nx + (y - e.y) * e.ny);
        return d;
    }
};

// The cross products of neighbouring edges must all have the same sign, whichever it is. Turns
// under 1e-4 are passed over, because rounding can give corners that are nearly in line either
// sign.
bool convex(const SdlCanvas::Polygon &p) {
    int turns = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto &a = p[i];
        const auto &b = p[(i + 1) % p.size()];
        const auto &c = p[(i + 2) % p.size()];
        const double turn = double(b.x - a.x) * (c.y - b.y) - double(b.y - a.y) * (c.x - b.x);
        if (std::fabs(turn) < 1e-4) continue;
        const int sign = turn > 0 ? 1 : -1;
        if (turns != 0 && sign != turns) return false;
        turns = sign;
    }
    return true;
}

// The pieces drawn for a veil with a hole: each convex (they are drawn as triangle fans), together exactly the
// shape less the hole, so every point of the veil is dimmed once and the hole not at all.
TEST(SdlCanvas, AHoleOfManyCornersLeavesTheRestCoveredOnceByConvexPieces) {
    using Level = SdlCanvas::StencilLevel;
    const SdlCanvas::Polygon square{{0, 0, 0, 0}, {200, 0, 1, 0}, {200, 200, 1, 1}, {0, 200, 0, 1}};
    const SdlCanvas::Polygon diamond{{100, -20, 0, 0}, {220, 100, 1, 0}, {100, 220, 1, 1}, {-20, 100, 0, 1}};
    struct Case {
        const char *name;
        const SdlCanvas::Polygon &shape;
        std::vector<Vec2> hole;
        double holeShown; // how much of the hole lies on the shape: -1 when only the sums are to agree
    };
    // The corner (200, 200) is 32 · √2, about 45.3, from (232, 232), so a radius of 44 just misses
    // it although the hole's bounding box overlaps the square. The hole of radius 300 contains the
    // whole square, whose corners are 141 from its centre, so all 40000 is hole.
    const Case cases[] = {
        {"round hole inside", square, roundHole({100, 110}, 36), M_PI * 36 * 36},
        {"round hole wound the other way", square,
         [] {
             auto h = roundHole({100, 110}, 36);
             std::reverse(h.begin(), h.end());
             return h;
         }(),
         M_PI * 36 * 36},
        {"round hole partly off the shape", square, roundHole({190, 20}, 40), -1},
        {"round hole on a turned shape", diamond, roundHole({200, 100}, 50), -1},
        {"round hole covering the shape", square, roundHole({100, 100}, 300), 40000},
        {"round hole clear of the shape", square, roundHole({400, 100}, 50), 0},
        {"round hole beside a corner, not touching it", square, roundHole({232, 232}, 44), 0},
        {"few corners", square, roundHole({60, 140}, 50, 5, 2 * M_PI / 5), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = SdlCanvas::applyStencils(c.shape, {Level{{c.hole}, true}});
        // The same outline used as a window gives the complementary part, so both areas must add
        // up to the shape's even where the hole's visible share isn't known beforehand.
        const auto window = SdlCanvas::applyStencils(c.shape, {Level{{c.hole}, false}});
        double outside = 0, inside = 0;
        for (const auto &piece : pieces) {
            EXPECT_TRUE(convex(piece));
            outside += area(piece);
        }
        for (const auto &piece : window)
            inside += area(piece);
        const double shapeArea = area(c.shape);
        // The polygon's own area falls short of the circle's by about 0.02 %.
        if (c.holeShown >= 0) {
            // A tolerance of 0.1 % leaves room for that shortfall; the extra 0.01 keeps it above
            // zero when no hole is expected.
            EXPECT_NEAR(c.holeShown, inside, 0.001 * c.holeShown + 0.01);
        }
        EXPECT_NEAR(shapeArea, outside + inside, 0.05);
        // Every point well away from an outline is covered as often as it shows: once outside the hole on the
        // shape, else never.
        struct Box {
            float left, top, right, bottom;
        };
        std::vector<Box> boxes;
        std::vector<Outline> outlines;
        // The boxes rule out distant pieces before depth has to walk their edges. Their strict
        // comparisons below also keep a piece without width or height from counting as cover.
        for (const auto &piece : pieces) {
            Box b{piece[0].x, piece[0].y, piece[0].x, piece[0].y};
            for (const auto &v : piece)
                b = {std::min(b.left, v.x), std::min(b.top, v.y), std::max(b.right, v.x), std::max(b.bottom, v.y)};
            boxes.push_back(b);
            outlines.emplace_back(piece);
        }
        const Outline shape(c.shape), hole(c.hole);
        int wrong = 0;
        // The grid reaches beyond both shapes, the diamond going from -20 to 220. Its uneven start
        // and steps keep the points from lining up with edges at whole numbers.
        for (double y = -30.13; y < 240; y += 1.37)
            for (double x = -30.29; x < 240; x += 1.41) {
                const double onShape = shape.depth(x, y), inHole = hole.depth(x, y);
                // So close to an outline, rounding decides which side a point is on, so these
                // points prove nothing.
                if (std::fabs(onShape) < 1e-3 || std::fabs(inHole) < 1e-3) continue;
                const int expected = onShape > 0 && inHole < 0 ? 1 : 0;
                int covered = 0;
                for (size_t i = 0; i < pieces.size(); ++i)
                    if (x > boxes[i].left && x < boxes[i].right && y > boxes[i].top && y < boxes[i].bottom)
                        covered += outlines[i].depth(x, y) > 0;
                // A gap gives 0 where 1 is expected and an overlap gives 2. The area sums alone
                // could let one make up for the other.
                wrong += covered != expected;
            }
        EXPECT_EQ(0, wrong);
    }
}

// The tutorial's veil as the player sees it: the screen dimmed around a round hole, no pixel dimmed twice
// and none left bright outside the hole.
TEST(SdlCanvas, AVeilWithARoundHoleDimsEveryPixelOutsideItOnce) {
    Surface s(240, 320, {480, 640}); // half a design point a pixel, as the screenshots are made
    const Vec2 centre{240.3f, 300.7f};
    const float radius = 33;
    s.canvas->beginFrame({0, 200, 0, 255});
    s.canvas->pushStencil({roundHole(centre, radius)}, true);
    s.canvas->fillRect(Rect(0, 0, 480, 640), Transform::identity(), {0, 0, 0, 150});
    s.canvas->popStencil();
    s.canvas->endFrame();
    const Vec2 middle = s.canvas->toPixel(centre);
    // The view has two design points to a pixel, so the radius of 33 becomes 16.5 pixels.
    const float r = radius / 2;
    // Black at alpha 150 leaves 105/255 of the green: 200 · 105 / 255 is 82. Dimmed twice it would
    // be about 34, far outside the tolerance of 1 used below.
    const unsigned bright = 0x00c800, dimmed = (200 * 105 / 255) << 8;
    int brightOutside = 0, wrongInside = 0, otherwise = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            // The distance is taken from the pixel's centre, hence the half added to both
            // coordinates.
            const float d = std::hypot(x + 0.5f - middle.x, y + 0.5f - middle.y);
            const unsigned seen = s.rgb(x, y);
            const int green = int(seen >> 8 & 0xff);
            // Pixels within 1.5 of the rim are left out, since the hole's edge runs through them.
            if (d < r - 1.5f) {
                wrongInside += seen != bright;
            } else if (d > r + 1.5f) {
                brightOutside += seen == bright;
                otherwise += seen != bright && std::abs(green - int(dimmed >> 8)) > 1;
            }
        }
    EXPECT_EQ(0, wrongInside) << "the hole shows the screen as it is";
    EXPECT_EQ(0, brightOutside) << "no streak left undimmed";
    EXPECT_EQ(0, otherwise) << "dimmed once, neither twice nor replaced";
}

TEST(SdlCanvas, CutPiecesKeepTheirPictureCoordinates) {
    const SdlCanvas::Polygon square{{0, 0, 0, 0}, {100, 0, 1, 0}, {100, 100, 1, 1}, {0, 100, 0, 1}};
    // The window begins at x = 50, so the cut makes new corners halfway along two edges. These
    // need u = 0.5; with the old corners' 0 or 1 the visible half would show a squeezed picture.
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
    // At 3 pixels a point the slices meet at 30.3 and 60.9 and end at 92.1. Columns 0 to 91 are
    // therefore fully covered, and grey in any of them would be a seam.
    for (int x = 0; x < 92; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(kRed, s.rgb(x, 15));
    }
}

// A picture turned half round (the map's arrow under the party) lies as an upright rectangle that the canvas
// puts on whole pixels: it still shows whole, wherever it stands.
TEST(SdlCanvas, APictureTurnedHalfRoundShowsWholeAtAnyPlace) {
    auto texture = platform::Texture::solid(4, 4, 0xff0000ffu, "red");
    for (float offset : {0.0f, 0.3f, 0.5f, 0.8f}) {
        SCOPED_TRACE(offset);
        Surface s(100, 100, {100, 100});
        s.canvas->beginFrame({40, 40, 40, 255});
        // The rotation applies first and swings the 20 × 20 picture to -20..0 on both axes; the
        // translation then puts it at 40..60 plus the offset. Fitting it to whole pixels may move
        // it, but it must keep all 400 of them.
        const Transform turned = Transform::translation(60 + offset, 60 + offset) * Transform::rotation(180);
        s.canvas->drawTexture(*texture, Rect(0, 0, 4, 4), Rect(0, 0, 20, 20), turned, {255, 255, 255, 255});
        s.canvas->endFrame();
        int red = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                red += s.rgb(x, y) == kRed;
        EXPECT_EQ(20 * 20, red);
    }
}

TEST(SdlCanvas, TexturesOutliveTheRendererThatUploadedThem) {
    auto texture = platform::Texture::solid(8, 8, 0x00ff00ffu, "green");
    for (int round = 0; round < 2; ++round) {
        // The surface and its renderer end with each round while the texture lives on, so the
        // second round meets a texture whose uploaded copy is gone and has to upload it again.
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
            // At width 24 red climbs from 0 to 255 and alpha from 60 to 255, while green falls
            // from the top row to the bottom. Both sizes must be at least 2, because the divisors
            // are w - 1 and h - 1.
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
    // The bytes are copied out, because the next frame paints over the same surface.
    return std::vector<int>(p, p + s.surface->pitch * s.surface->h);
}

// The loop stops at the shorter list, so the two frames should come from surfaces of equal size.
// Zero means that they are identical.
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
        // A new picture and a new surface for each case make its first frame a real first draw,
        // with nothing kept from the case before.
        auto picture = ramp(24, 16);
        Surface s(64, 64, {64, 64});
        const std::vector<int> first = frameOf(s, *picture, c.source, c.dest, c.alpha);
        for (int frame = 1; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            // No tolerance is given: a difference of one step in a channel would show as a flicker
            // when the copy takes over from the direct draw.
            EXPECT_EQ(0, largestDifference(first, frameOf(s, *picture, c.source, c.dest, c.alpha)));
        }
    }
}

TEST(SdlCanvas, AFadeThatChangesEveryFrameShowsEachStrength) {
    // A see-through picture (alpha 200) over grey, faded a little more each frame and stretched.
    auto picture = platform::Texture::solid(8, 8, 0xf01060c8u, "glow");
    Surface s(32, 32, {32, 32});
    // Strength 90 comes twice, once on the way up and once right after 255, so a copy kept for
    // another strength would be noticed.
    for (int alpha : {40, 90, 160, 230, 255, 90}) {
        SCOPED_TRACE(alpha);
        s.canvas->beginFrame({100, 100, 100, 255});
        s.canvas->drawTexture(*picture, Rect(0, 0, 8, 8), Rect(0, 0, 24, 24), Transform::identity(),
                              {255, 255, 255, static_cast<Uint8>(alpha)});
        s.canvas->endFrame();
        // The picture's own alpha and the draw's multiply. At 90 this is 200/255 · 90/255, about
        // 0.277, so red comes to 240 · 0.277 + 100 · 0.723, about 139.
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
    // Painting the surface tells the canvas nothing; this call marks the uploaded copy and those
    // derived from it as out of date.
    picture->invalidateBackendHandle();
    for (Uint8 alpha : {255, 128}) {
        SCOPED_TRACE(int(alpha));
        s.canvas->beginFrame({0, 0, 0, 255});
        s.canvas->drawTexture(*picture, Rect(0, 0, 8, 8), Rect(0, 0, 32, 32), Transform::identity(),
                              {255, 255, 255, alpha});
        s.canvas->endFrame();
        const unsigned shown = s.rgb(16, 16);
        // Over black, red equals the strength of the draw: 255 when opaque and 128 at half.
        EXPECT_NEAR(int(alpha), int(shown >> 16), 2);
        EXPECT_EQ(0u, shown & 0x00ff00u) << "no green left from the old pixels";
    }
}

TEST(SdlCanvas, AnOpaquePictureCoversWhatIsUnderIt) {
    auto picture = platform::Texture::solid(8, 8, 0x2040c0ffu, "opaque");
    Surface s(16, 16, {16, 16});
    s.canvas->beginFrame({200, 200, 200, 255});
    s.canvas->drawTexture(*picture, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), Transform::identity(), {255, 255, 255, 255});
    // This one lies at the top right, beside the first, and its alpha of 128 mixes the colours
    // about evenly: red (32 + 200) / 2 = 116 and blue (192 + 200) / 2 = 196. An opaque picture
    // must therefore still blend when the draw itself is faded.
    s.canvas->drawTexture(*picture, Rect(0, 0, 8, 8), Rect(8, 8, 8, 8), Transform::identity(), {255, 255, 255, 128});
    s.canvas->endFrame();
    EXPECT_EQ(0x2040c0u, s.rgb(4, 12)); // y runs up: the first draw is bottom left
    const unsigned half = s.rgb(12, 4); // half strength still lets the grey through
    EXPECT_NEAR(int(half >> 16), (0x20 + 200) / 2, 2);
    EXPECT_NEAR(int(half & 0xff), (0xc0 + 200) / 2, 2);
}

} // namespace
