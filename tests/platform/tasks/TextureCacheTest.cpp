// The texture cache: sync and async loads, callbacks on the main thread in request order, missing files.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/tasks/MainQueue.h"
#include "platform/tasks/TextureCache.h"
#include "tests/support/TempDir.h"

using namespace platform;

namespace {
// Writes small PNG files into a temporary resource root, loads them through the cache and checks
// pixels, sharing, callback order and warnings. Synchronous loads return the texture directly,
// while asynchronous ones answer through callbacks that run when a test calls frame(). A log sink
// collects warnings so that tests can count them. Cache, queue, director, resource root and sink
// are shared by the process, so set-up and tear-down put them back around each test.
struct TextureCacheTest : ::testing::Test {
    void SetUp() override {
        resetAll();
        Files::setResourceRoot(dir.dir());
        writePng("red.png", 4, 2, 0xff0000ff);
        writePng("blue.png", 3, 3, 0x0000ffff);
        setLogSink([this](LogLevel level, const std::string &line) {
            if (level >= LogLevel::Warn) warnings.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture and writes to its warnings, so it is removed before the
        // resets and before those members are destroyed.
        setLogSink(nullptr);
        resetAll();
        Files::reset();
    }
    static void resetAll() {
        TextureCache::reset();
        MainQueue::clear();
        Director::reset();
    }
    // The colour is written as 0xRRGGBBAA, so 0xff0000ff is opaque red. A failed ASSERT in here
    // leaves only this helper: the calling test is marked failed but carries on.
    void writePng(const std::string &name, int w, int h, unsigned rgba) {
        auto t = Texture::solid(w, h, rgba, name);
        ASSERT_TRUE(t);
        ASSERT_EQ(0, IMG_SavePNG(t->surface(), (dir.path() / name).c_str()));
    }
    // One step is enough for the asynchronous tests, because the frame waits for the loads in
    // flight and then runs their callbacks.
    void frame() { Director::getInstance()->step(1.0f / 60); }
    TextureCache &cache() { return *TextureCache::getInstance(); }

    testing_support::TempDir dir;
    std::vector<std::string> warnings;
};
} // namespace

TEST_F(TextureCacheTest, LoadsOnceAndSharesTheTexture) {
    TexturePtr a = cache().addImage("red.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(4, a->width());
    EXPECT_EQ(2, a->height());
    // This compares pointers, not pixels: the second request must give back the very same texture
    // object.
    EXPECT_EQ(a, cache().addImage("red.png"));
    EXPECT_EQ(a, cache().getTexture("red.png"));
    auto *px = static_cast<const Uint8 *>(a->surface()->pixels);
    EXPECT_EQ(255, px[0]) << "red channel first: RGBA in memory";
    EXPECT_EQ(0, px[2]);
}

TEST_F(TextureCacheTest, AsyncCallbacksRunOnTheMainThreadInRequestOrder) {
    const auto mainId = std::this_thread::get_id();
    std::vector<std::string> order;
    bool allOnMain = true;
    cache().addImage("blue.png"); // already cached: still answers in its turn
    for (const char *name : {"red.png", "blue.png", "missing.png", "red.png"}) {
        // The name is copied into the callback as a string because the loop variable is gone by
        // the time the frame runs it. The other captures are locals that outlive the frame.
        cache().addImageAsync(name, [&, name = std::string(name)](TexturePtr t) {
            allOnMain = allOnMain && std::this_thread::get_id() == mainId;
            order.push_back(name + (t ? "" : " (none)"));
        });
    }
    EXPECT_TRUE(order.empty()) << "never answered inside the asking call";
    frame();
    EXPECT_TRUE(allOnMain);
    // A cached picture does not jump the queue, a missing one keeps its place with a null texture,
    // and a name asked for twice is answered twice.
    EXPECT_EQ((std::vector<std::string>{"red.png", "blue.png", "missing.png (none)", "red.png"}), order);
    EXPECT_TRUE(cache().hasTexture("red.png"));
}

TEST_F(TextureCacheTest, ABigPictureAskedFirstStillAnswersFirst) {
    // The small ones decode on other loaders long before the big one is done; they wait their turn.
    writePng("big.png", 1200, 1200, 0x102030ffu);
    std::vector<std::string> names{"big.png"};
    // Even numbers give blue.png and odd ones red.png, six of each, so most of these requests
    // repeat a name that was already asked for. With the big and the missing picture, 14 answers
    // are expected.
    for (int i = 0; i < 12; ++i)
        names.push_back(i % 2 ? "red.png" : "blue.png");
    names.push_back("missing.png");
    std::vector<std::string> order;
    for (const std::string &name : names)
        cache().addImageAsync(name, [&order, name](TexturePtr) { order.push_back(name); });
    frame();
    EXPECT_EQ(names, order);
    EXPECT_EQ(1200, cache().getTexture("big.png")->width());
}

TEST_F(TextureCacheTest, AnOpaquePictureComesOutAsRgba) {
    SDL_Surface *rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_TRUE(rgb);
    // Rows are reached by pitch rather than by width × 3, since SDL may pad a row beyond its 9
    // bytes of pixels. The first row keeps the zeros SDL fills a new surface with.
    auto *row = static_cast<Uint8 *>(rgb->pixels) + rgb->pitch; // the second row: red, green, blue
    const Uint8 colours[] = {250, 1, 2, 3, 240, 4, 5, 6, 230};
    std::copy(std::begin(colours), std::end(colours), row);
    ASSERT_EQ(0, IMG_SavePNG(rgb, (dir.path() / "opaque.png").c_str()));
    SDL_FreeSurface(rgb);
    TexturePtr t = cache().addImage("opaque.png");
    ASSERT_TRUE(t);
    ASSERT_EQ(static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32), t->surface()->format->format);
    const auto *px = static_cast<const Uint8 *>(t->surface()->pixels) + t->surface()->pitch;
    // Each RGB triple gains an alpha of 255, so 250, 1, 2 becomes 250, 1, 2, 255. Three pixels
    // make 12 bytes.
    EXPECT_EQ((std::vector<int>{250, 1, 2, 255, 3, 240, 4, 255, 5, 6, 230, 255}), std::vector<int>(px, px + 12));
    EXPECT_EQ(255, static_cast<const Uint8 *>(t->surface()->pixels)[3]) << "the first row is opaque black";
}

TEST_F(TextureCacheTest, EveryKindOfPngComesOutAsTheSameRgbaPixels) {
    // One 2 × 1 picture, a red and a half-transparent blue pixel, stored in each layout a PNG can have.
    struct Case {
        const char *name;
        Uint32 format;
        bool seeThrough; // whether the layout keeps the blue pixel's alpha
    };
    const Case cases[] = {
        {"rgba.png", SDL_PIXELFORMAT_RGBA32, true},
        {"rgb.png", SDL_PIXELFORMAT_RGB24, false},
        {"palette.png", SDL_PIXELFORMAT_INDEX8, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, c.format);
        ASSERT_TRUE(s);
        // Only indexed formats have a palette. There a pixel byte is an index and the alpha sits
        // in the palette entry, so the colours are set first and the pixels then just name entries
        // 0 and 1.
        if (s->format->palette) {
            const SDL_Color colours[] = {{255, 0, 0, 255}, {0, 0, 255, 128}};
            SDL_SetPaletteColors(s->format->palette, colours, 0, 2);
            static_cast<Uint8 *>(s->pixels)[0] = 0;
            static_cast<Uint8 *>(s->pixels)[1] = 1;
        } else {
            SDL_Rect left{0, 0, 1, 1}, right{1, 0, 1, 1};
            SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
            // For a format without alpha SDL_MapRGBA drops the 128, which is why the RGB case
            // expects the blue pixel to come back with 255.
            SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 128));
        }
        ASSERT_EQ(0, IMG_SavePNG(s, (dir.path() / c.name).c_str()));
        SDL_FreeSurface(s);
        TexturePtr t = cache().addImage(c.name);
        ASSERT_TRUE(t);
        ASSERT_EQ(static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32), t->surface()->format->format);
        const auto *px = static_cast<const Uint8 *>(t->surface()->pixels);
        EXPECT_EQ((std::vector<int>{255, 0, 0, 255, 0, 0, 255, c.seeThrough ? 128 : 255}),
                  std::vector<int>(px, px + 8));
    }
}

TEST_F(TextureCacheTest, ACutShortPngIsRefusedWithAWarning) {
    const std::filesystem::path whole = dir.path() / "red.png", cut = dir.path() / "cut.png";
    std::filesystem::copy_file(whole, cut);
    // The closing chunk of a PNG takes 12 bytes, so cutting 20 also removes the last 8 bytes of
    // the chunk before it. The header stays whole, and the damage shows only further into the
    // file.
    std::filesystem::resize_file(cut, std::filesystem::file_size(whole) - 20);
    EXPECT_EQ(nullptr, cache().addImage("cut.png"));
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("cut.png"));
}

namespace {
// A PNG chunk: length, type, data and the checksum over type and data.
std::string pngChunk(const std::string &type, const std::string &data, bool goodChecksum = true) {
    // PNG stores its numbers with the highest byte first; each char conversion keeps the low 8
    // bits of the shifted value.
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::uint32_t crc = 0xffffffffu;
    // The bytes are read as unsigned: a negative char would be sign-extended and disturb the upper
    // bits of the checksum.
    for (unsigned char c : type + data) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in exactly for the set bits, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    // The length counts the data alone, not the type or the checksum. ~crc differs from the right
    // checksum in every bit, so it can't match by chance.
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(goodChecksum ? crc : ~crc);
}
// The header data is 4 + 4 + 5 = 13 bytes. With 12 bytes of chunk framing and the 8-byte
// signature, the result is 33 bytes and holds no picture data.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string ihdr;
    for (std::uint32_t v : {width, height})
        ihdr += std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    ihdr += std::string{8, 6, 0, 0, 0}; // 8-bit RGBA, no interlace
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
}
} // namespace

TEST_F(TextureCacheTest, DamagedPngsAreRefusedAtOnce) {
    struct Case {
        const char *name;
        std::string bytes;
    };
    std::string badChunks = pngHeader(4, 4);
    // The small first letter of the type marks a chunk that a decoder may skip, so one bad
    // checksum need not stop it. Forty of them in a row must still end in a single warning.
    for (int i = 0; i < 40; ++i) badChunks += pngChunk("bKGD", std::string(300, 'x'), false);
    const Case cases[] = {
        {"a header asking for a picture of 100000 x 100000", pngHeader(100000, 100000) + pngChunk("IEND", "")},
        {"chunks with bad checksums after the header", badChunks},
        {"a header and nothing else", pngHeader(4, 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        // The cases reuse one file name, so the cache is emptied to keep the result of one case
        // from answering the next.
        TextureCache::reset();
        std::FILE *f = std::fopen((dir.path() / "damaged.png").c_str(), "wb");
        // The bytes contain zeros, for instance in the chunk lengths, so the size comes from the
        // string and not from a terminator.
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        EXPECT_EQ(nullptr, cache().addImage("damaged.png"));
        ASSERT_EQ(1u, warnings.size());
        EXPECT_NE(std::string::npos, warnings[0].find("damaged PNG"));
    }
}

TEST_F(TextureCacheTest, AMissingOrBrokenFileIsLoggedOnceAndStillAnswered) {
    std::FILE *f = std::fopen((dir.path() / "broken.png").c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    for (const char *name : {"nowhere.png", "broken.png"}) {
        SCOPED_TRACE(name);
        warnings.clear();
        int answers = 0;
        // The callback captures answers by reference, which works because the frame below runs it
        // before this pass of the loop ends.
        cache().addImageAsync(name, [&](TexturePtr t) {
            ++answers;
            EXPECT_EQ(nullptr, t);
        });
        frame();
        EXPECT_EQ(1, answers);
        ASSERT_EQ(1u, warnings.size());
        EXPECT_NE(std::string::npos, warnings[0].find(name));
        EXPECT_EQ(nullptr, cache().addImage(name));
    }
}

TEST_F(TextureCacheTest, RemovingUnusedKeepsWhatIsHeld) {
    TexturePtr held = cache().addImage("red.png");
    // The returned pointer is dropped at once, so nothing in the test holds blue.png and the purge
    // below takes the count from 2 to 1.
    cache().addImage("blue.png");
    EXPECT_EQ(2u, cache().count());
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(1u, cache().count());
    EXPECT_TRUE(cache().hasTexture("red.png"));
    // Unlike the purge, this also drops entries that are still held. Ownership is shared, so the
    // texture itself lives on through held.
    cache().removeAll();
    EXPECT_EQ(0u, cache().count());
    EXPECT_EQ(4, held->width()) << "a holder keeps its texture";
}

TEST_F(TextureCacheTest, TheBackendSlotBelongsToOneRenderer) {
    TexturePtr t = cache().addImage("red.png");
    auto handle = std::make_shared<int>(7);
    t->setBackendHandle(1, handle);
    EXPECT_EQ(handle, t->backendHandle(1));
    // The slot remembers which renderer number stored the handle; another number gets null instead
    // of a handle that isn't its own.
    EXPECT_EQ(nullptr, t->backendHandle(2));
    t->invalidateBackendHandle();
    EXPECT_EQ(nullptr, t->backendHandle(1));
}
