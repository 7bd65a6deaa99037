// Text through SDL2_ttf: fonts opened once per file and size, lines broken by measured width, and each
// rendered text kept until nobody shows it any more.
#include "platform/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <linebreak.h>

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/tasks/Texture.h"

namespace platform::ui {

namespace {

struct RenderKey {
    std::string text, font;
    int size;
    int wrap;
    int align;
    std::uint8_t r, g, b;
    bool operator<(const RenderKey &o) const {
        return std::tie(text, font, size, wrap, align, r, g, b) <
               std::tie(o.text, o.font, o.size, o.wrap, o.align, o.r, o.g, o.b);
    }
};

struct State {
    bool ttfReady = false;
    std::map<std::pair<std::string, int>, TTF_Font *> fonts;
    std::map<std::string, bool> failedPaths;
    std::map<RenderKey, std::shared_ptr<Texture>> renders;
    // Glyph advances by open font, for wrapping; dropped with the fonts.
    std::map<std::pair<TTF_Font *, char32_t>, float> advances;
    // Kerning of glyph pairs: the font reads it from its file at every ask.
    std::map<std::tuple<TTF_Font *, char32_t, char32_t>, float> kerning;
    ~State() {
        for (auto &[key, f] : fonts)
            TTF_CloseFont(f);
    }
};

// Texts are made on the main thread; the mutex only guards against a stray call from a loader thread.
std::recursive_mutex &stateMutex() {
    static std::recursive_mutex m;
    return m;
}

State &state() {
    static State s;
    return s;
}

constexpr size_t kCacheSoftLimit = 512;
constexpr float kMaxTextSide = 8192;

int pixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

std::string resolveFont(const std::string &file) {
    if (file.empty()) return Font::defaultFontPath();
    std::string path = Files::fullPath(file);
    if (path.empty() && !Files::isAbsolute(file)) path = Files::fullPath("fonts/" + file);
    if (path.empty()) return Font::defaultFontPath();
    return path;
}

TTF_Font *openFont(const std::string &file, float size) {
    State &s = state();
    if (!s.ttfReady) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            log(LogLevel::Error, "font: cannot start the TrueType renderer: %s", TTF_GetError());
            return nullptr;
        }
        s.ttfReady = true;
    }
    std::string path = resolveFont(file);
    if (path.empty()) {
        if (!s.failedPaths[""]) log(LogLevel::Error, "font: no CJK font found (fonts/ nor the system font)");
        s.failedPaths[""] = true;
        return nullptr;
    }
    auto key = std::make_pair(path, pixelSize(size));
    auto it = s.fonts.find(key);
    if (it != s.fonts.end()) return it->second;
    TTF_Font *f = TTF_OpenFont(path.c_str(), key.second);
    if (!f) {
        if (!s.failedPaths[path]) log(LogLevel::Error, "font %s: cannot open: %s", path.c_str(), TTF_GetError());
        s.failedPaths[path] = true;
        return nullptr;
    }
    s.fonts[key] = f;
    return f;
}

// Byte length of the UTF-8 sequence starting with `c` (a stray byte counts as one).
size_t utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Without a font (no file anywhere) text still gets a size: half an em for ASCII, one em otherwise.
float fallbackWidth(const std::string &text, float size) {
    float w = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        w += c < 0x80 ? size / 2 : size;
        i += utf8Length(c);
    }
    return w;
}

float textWidth(TTF_Font *font, const std::string &text, float size) {
    if (text.empty()) return 0;
    if (!font) return fallbackWidth(text, size);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return fallbackWidth(text, size);
    return static_cast<float>(w);
}

// The code point at `i` and its byte length; a broken sequence reads as one byte standing for itself.
char32_t codePointAt(const std::string &text, size_t i, size_t &length) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    length = std::min(utf8Length(c), text.size() - i);
    if (length == 1) return c;
    char32_t cp = c & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

// Asking the font for a glyph's metrics loads the glyph: the advances already asked for are kept per font
// (wrapping runs under the font lock).
float advanceOf(TTF_Font *font, char32_t cp, float size) {
    if (!font) return cp < 0x80 ? size / 2 : size;
    auto [it, fresh] = state().advances.try_emplace({font, cp}, 0.0f);
    if (fresh) {
        int advance = 0;
        it->second =
            TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &advance) == 0
                ? static_cast<float>(advance)
                : (cp < 0x80 ? size / 2 : size);
    }
    return it->second;
}

float kerningOf(TTF_Font *font, char32_t left, char32_t right) {
    auto [it, fresh] = state().kerning.try_emplace({font, left, right}, 0.0f);
    if (fresh) it->second = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, left, right));
    return it->second;
}

bool isSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Lines where Chinese readers expect them: the break opportunities come from the Unicode line-breaking rules
// (libunibreak), so no line starts with closing punctuation (，。！？、；：」』）) nor ends with opening
// punctuation, and Latin words and numbers stay whole; the paragraph is measured once, glyph by glyph.
// A word wider than the whole line is cut where it overflows, as nothing else would fit it.
void wrapParagraph(TTF_Font *font, const std::string &para, float size, float width, std::vector<std::string> &out) {
    if (width <= 0 || para.empty()) {
        out.push_back(para);
        return;
    }
    static std::once_flag ready;
    std::call_once(ready, init_linebreak);
    std::vector<char> breaks(para.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t *>(para.data()), para.size(), "zh", breaks.data());

    // x[i]: the pen position where the character starting at byte i begins.
    std::vector<float> x(para.size() + 1, 0);
    struct Glyph {
        size_t begin, end;
        bool space;
    };
    std::vector<Glyph> glyphs;
    float pen = 0;
    char32_t previous = 0;
    for (size_t i = 0; i < para.size();) {
        size_t n = 1;
        const char32_t cp = codePointAt(para, i, n);
        if (font && previous) pen += kerningOf(font, previous, cp);
        x[i] = pen;
        pen += advanceOf(font, cp, size);
        glyphs.push_back({i, i + n, isSpace(cp)});
        previous = cp;
        i += n;
    }
    x[para.size()] = pen;

    const size_t linesBefore = out.size();
    size_t lineStart = 0;
    size_t lastBreak = std::string::npos; // a byte where the line may end (the text after it starts the next)
    auto emit = [&](size_t end, size_t next) {
        size_t trimmed = end;
        while (trimmed > lineStart && (para[trimmed - 1] == ' ' || para[trimmed - 1] == '\t'))
            --trimmed;
        out.push_back(para.substr(lineStart, trimmed - lineStart));
        lineStart = next;
        // Spaces where a line was broken are not carried to the start of the next.
        while (lineStart < para.size() && (para[lineStart] == ' ' || para[lineStart] == '\t'))
            ++lineStart;
        lastBreak = std::string::npos;
    };
    for (const Glyph &g : glyphs) {
        if (g.begin < lineStart) continue;
        // Spaces may hang past the edge; a glyph may not.
        while (!g.space && g.begin > lineStart && x[g.end] - x[lineStart] > width) {
            if (lastBreak != std::string::npos && lastBreak > lineStart && lastBreak <= g.begin)
                emit(lastBreak, lastBreak);
            else
                emit(g.begin, g.begin);
        }
        if (breaks[g.end - 1] == LINEBREAK_ALLOWBREAK) lastBreak = g.end;
    }
    if (lineStart < para.size() || out.size() == linesBefore) emit(para.size(), para.size());
}


// The paragraph wrapped into as few lines as the width allows, but with no stub of a last line (one word, or
// "答。" alone): when the greedy last line is under a third of the width, the lines are wrapped at the narrowest
// width that still gives as many lines, so they come out about even.
void balancedParagraph(TTF_Font *font, const std::string &para, float size, float width,
                       std::vector<std::string> &out) {
    std::vector<std::string> greedy;
    wrapParagraph(font, para, size, width, greedy);
    if (greedy.size() < 2 || textWidth(font, greedy.back(), size) * 3 >= width) {
        out.insert(out.end(), greedy.begin(), greedy.end());
        return;
    }
    const float count = static_cast<float>(greedy.size());
    float lo = width * (count - 1) / count, hi = width;
    std::vector<std::string> best = greedy;
    while (hi - lo > 1) {
        const float mid = (lo + hi) / 2;
        std::vector<std::string> tried;
        wrapParagraph(font, para, size, mid, tried);
        if (tried.size() == greedy.size()) {
            hi = mid;
            best = std::move(tried);
        } else {
            lo = mid;
        }
    }
    out.insert(out.end(), best.begin(), best.end());
}

} // namespace

std::string Font::defaultFontPath() {
    std::string shipped = Files::fullPath("fonts/wqy-microhei.ttc");
    if (!shipped.empty()) return shipped;
#ifdef MANOR_SYSTEM_CJK_FONT
    return MANOR_SYSTEM_CJK_FONT;
#else
    return "";
#endif
}

std::vector<std::string> Font::wrap(const std::string &text, const TextStyle &style) {
    std::lock_guard<std::recursive_mutex> lock(stateMutex());
    TTF_Font *font = openFont(style.font, style.size);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        balancedParagraph(font, para, style.size, style.wrapWidth, lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

float Font::lineHeight(const TextStyle &style) {
    std::lock_guard<std::recursive_mutex> lock(stateMutex());
    TTF_Font *font = openFont(style.font, style.size);
    if (!font) return std::ceil(style.size * 1.25f);
    return static_cast<float>(TTF_FontLineSkip(font));
}

Size Font::measure(const std::string &text, const TextStyle &style) {
    std::lock_guard<std::recursive_mutex> lock(stateMutex());
    TTF_Font *font = openFont(style.font, style.size);
    std::vector<std::string> lines = wrap(text, style);
    float w = 0;
    for (const std::string &l : lines)
        w = std::max(w, textWidth(font, l, style.size));
    return {std::ceil(w), lineHeight(style) * static_cast<float>(lines.size())};
}

std::shared_ptr<Texture> Font::render(const std::string &text, const TextStyle &style, Color3B color) {
    if (text.empty()) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(stateMutex());
    State &s = state();
    RenderKey key{text,
                  style.font,
                  pixelSize(style.size),
                  static_cast<int>(std::lround(style.wrapWidth)),
                  static_cast<int>(style.align),
                  color.r,
                  color.g,
                  color.b};
    auto it = s.renders.find(key);
    if (it != s.renders.end()) return it->second;
    TTF_Font *font = openFont(style.font, style.size);
    if (!font) return nullptr;

    std::vector<std::string> lines = wrap(text, style);
    Size box = measure(text, style);
    int width = std::max(1, static_cast<int>(box.width));
    int skip = static_cast<int>(lineHeight(style));
    int height = std::max(1, static_cast<int>(box.height));
    // A label larger than any window is a content mistake; refuse it rather than allocate without bound.
    if (box.width > kMaxTextSide || box.height > kMaxTextSide) {
        log(LogLevel::Warn, "font: a text of %.0fx%.0f points is too large to show", box.width, box.height);
        return nullptr;
    }
    SDL_Surface *canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        log(LogLevel::Error, "font: cannot make a %dx%d text surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, color.r, color.g, color.b, 0));
    SDL_Color fg{color.r, color.g, color.b, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface *line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), fg);
        if (!line) continue;
        int x = 0;
        if (style.align == TextHAlign::Center)
            x = (width - line->w) / 2;
        else if (style.align == TextHAlign::Right)
            x = width - line->w;
        SDL_Rect dst{x, static_cast<int>(i) * skip, line->w, line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, canvas, &dst);
        SDL_FreeSurface(line);
    }
    std::shared_ptr<Texture> tex = Texture::fromSurface(canvas, "text:" + text);
    if (s.renders.size() >= kCacheSoftLimit) removeUnused();
    if (tex) s.renders[key] = tex;
    return tex;
}

void Font::removeUnused() {
    std::lock_guard<std::recursive_mutex> lock(stateMutex());
    State &s = state();
    for (auto it = s.renders.begin(); it != s.renders.end();)
        it = it->second.use_count() == 1 ? s.renders.erase(it) : std::next(it);
}

size_t Font::cachedCount() {
    std::lock_guard<std::recursive_mutex> lock(stateMutex());
    return state().renders.size();
}

void Font::reset() {
    std::lock_guard<std::recursive_mutex> lock(stateMutex());
    State &s = state();
    s.renders.clear();
    for (auto &[key, f] : s.fonts)
        TTF_CloseFont(f);
    s.fonts.clear();
    s.advances.clear();
    s.kerning.clear();
    s.failedPaths.clear();
}

} // namespace platform::ui
