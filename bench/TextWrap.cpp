// Wrapping a long Chinese paragraph (a summary popup's text) at a fixed width: the line breaker measures the
// paragraph once, glyph by glyph, against the way labels used to wrap, measuring the growing line again for
// every character.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/ui/Font.h"

namespace {

std::string paragraph() {
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "远征队每走一步，战争迷雾便散开一格（每一步都要消耗太空能量）。途中的怪物会与英雄自动战斗，"
                "胜利后可以拾取战利品，并在回城时带回庄园。第12关的守门人拥有3000点生命！";
    return text;
}

platform::ui::TextStyle style() {
    platform::Files::setResourceRoot(MANOR_RESOURCES_DIR);
    platform::ui::TextStyle s;
    s.size = 26;
    s.wrapWidth = 600;
    return s;
}

void TextWrap(benchmark::State &state) {
    const std::string text = paragraph();
    const platform::ui::TextStyle s = style();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ui::Font::wrap(text, s));
}
BENCHMARK(TextWrap)->Unit(benchmark::kMicrosecond);

// The earlier wrapping: before each character, the line so far plus that character is measured whole.
void TextWrap_Reference(benchmark::State &state) {
    const std::string text = paragraph();
    platform::ui::TextStyle s = style();
    platform::ui::TextStyle oneLine = s;
    oneLine.wrapWidth = 0;
    for (auto _ : state) {
        std::vector<std::string> lines;
        std::string line;
        for (size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            const std::string ch = text.substr(i, n);
            if (!line.empty() && platform::ui::Font::measure(line + ch, oneLine).width > s.wrapWidth) {
                lines.push_back(line);
                line.clear();
            }
            line += ch;
            i += n;
        }
        lines.push_back(line);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(TextWrap_Reference)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
