// The first-arrival page of a stage.
#include "Classes/crusade/MapSummary.h"

#include "Classes/shell/ScreenKit.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"

#include <algorithm>
#include <vector>

// Shows a stage's name and summary as a page that plays once and removes itself. The text is cut
// at newlines and written into the layout's numbered text widgets first, because fitFrame measures
// their widths to size the box. One action sequence on the page then reveals the lines and ends
// the page.
std::shared_ptr<MapSummary> MapSummary::create(const std::string &name, const std::string &text) {
    auto page = std::make_shared<MapSummary>();
    page->init(name, text);
    return page;
}

void MapSummary::fitFrame(platform::Node *root) const {
    // The frame holds the name and the lines, no more: a short summary is a small box over the map.
    constexpr float PAD = 40, TITLE_H = 70, ROW_H = 50, MIN_W = 480;
    platform::Node *frame = screenkit::widget(root, "Image_1");
    if (!frame) return;
    // Row 0 is the name and row i is Text_i. A missing widget stays in as null, so the index still
    // gives the right height.
    std::vector<platform::Node *> rows{screenkit::widget(frame, "mapName")};
    for (int i = 0; i < lines; ++i)
        rows.push_back(screenkit::widget(frame, "Text_" + std::to_string(i + 1)));
    float widest = 0;
    for (platform::Node *row : rows)
        if (row) widest = std::max(widest, row->getContentSize().width);
    const float limit = frame->getContentSize().width;
    // With a limit of 900, a widest row of 500 gives 580, and one of 300 gives 380, raised to 480.
    // The inner min keeps the lower bound from passing the upper one, which clamp requires.
    const float w = std::clamp(widest + 2 * PAD, std::min(MIN_W, limit), limit);
    const float h = PAD + TITLE_H + ROW_H * static_cast<float>(lines) + PAD;
    frame->setContentSize({w, h});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        platform::Node *row = rows[i];
        if (!row) continue;
        // Three lines make h 300: the name is centred at 225 and the lines at 165, 115 and 65,
        // which leaves PAD under the last one.
        const float y = i == 0 ? h - PAD - TITLE_H / 2 : h - PAD - TITLE_H - (static_cast<float>(i) - 0.5f) * ROW_H;
        row->setPosition(w / 2, y);
        // A line longer than the widest frame shrinks to fit it.
        if (const float tw = row->getContentSize().width; tw > w - 2 * PAD) row->setScale((w - 2 * PAD) / tw);
    }
}

void MapSummary::init(const std::string &name, const std::string &text) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    platform::NodePtr root = screenkit::loadWindowLayout("xinxiyeqian.csb");
    if (!root) return;
    addChild(root);
    screenkit::setText(root.get(), "mapName", name);

    std::vector<std::string> parts;
    std::size_t from = 0;
    // The <= lets an empty text, or one ending in a newline, give a last empty part.
    while (from <= text.size()) {
        std::size_t at = text.find('\n', from);
        if (at == std::string::npos) at = text.size();
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    lines = static_cast<int>(std::min<std::size_t>(parts.size(), MAX_LINES));
    for (int i = 0; i < lines; ++i)
        screenkit::setText(root.get(), "Text_" + std::to_string(i + 1), parts[static_cast<std::size_t>(i)]);
    fitFrame(root.get());

    std::vector<platform::ActionPtr> steps{platform::DelayTime::create(0.7f)};
    for (int i = 0; i < MAX_LINES; ++i) {
        platform::Node *line = screenkit::widget(root.get(), "Text_" + std::to_string(i + 1));
        if (!line) continue;
        // Every slot is hidden, also those past the last line, so unused widgets never show the
        // layout's own text.
        line->setOpacity(0);
        if (i >= lines) continue;
        // CallFunc ends at once, so the delay after it is what holds the next line back until this
        // one has faded in.
        steps.push_back(platform::CallFunc::create([line] { line->runAction(platform::FadeIn::create(1.5f)); }));
        steps.push_back(platform::DelayTime::create(1.5f));
    }
    steps.push_back(platform::DelayTime::create(1.0f));
    steps.push_back(platform::FadeOut::create(1.0f));
    steps.push_back(platform::RemoveSelf::create());
    runAction(platform::Sequence::createWithList(std::move(steps)));
}

float MapSummary::getPlayTime() const {
    const float n = static_cast<float>(lines);
    return 0.7f + n * 1.5f + n * 1.0f;
}
