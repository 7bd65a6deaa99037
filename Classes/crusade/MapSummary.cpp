// The first-arrival page of a stage.
#include "Classes/crusade/MapSummary.h"

#include "Classes/crusade/CrusadeUi.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"

#include <algorithm>
#include <vector>

// Shows a stage's name and plays its summary as one timed sequence on the page. The text is cut at
// line breaks, each piece goes into its own label, and the sequence starts the fades one by one
// before it fades and removes the page itself.
std::shared_ptr<MapSummary> MapSummary::create(const std::string &name, const std::string &text) {
    auto page = std::make_shared<MapSummary>();
    page->init(name, text);
    return page;
}

void MapSummary::init(const std::string &name, const std::string &text) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    platform::NodePtr root = crusade_ui::loadLayout("xinxiyeqian.csb");
    if (!root) return;
    addChild(root);
    if (platform::Node *back = crusade_ui::widget(root.get(), "Image_1")) {
        const platform::Size s = back->getContentSize();
        // The background's height follows the window while its width stays: at a window height of
        // 1600 it grows by 1.25.
        back->setContentSize({s.width, s.height * window.height / 1280.0f});
    }
    crusade_ui::setText(root.get(), "mapName", name);

    std::vector<std::string> parts;
    std::size_t from = 0;
    // The comparison includes the end, so empty text still gives one empty line, and a closing
    // line break adds an empty last one.
    while (from <= text.size()) {
        std::size_t at = text.find('\n', from);
        if (at == std::string::npos) at = text.size();
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    lines = static_cast<int>(std::min<std::size_t>(parts.size(), MAX_LINES));
    std::vector<platform::ActionPtr> steps{platform::DelayTime::create(0.7f)};
    for (int i = 0; i < MAX_LINES; ++i) {
        platform::Node *line = crusade_ui::widget(root.get(), "Text_" + std::to_string(i + 1));
        if (!line) continue;
        // Each label is made invisible before the line count is checked, so those without text
        // stay unseen.
        line->setOpacity(0);
        if (i >= lines) continue;
        crusade_ui::setText(root.get(), "Text_" + std::to_string(i + 1), parts[static_cast<std::size_t>(i)]);
        // The fade runs on the label while the page's sequence waits out the same 1.5 seconds.
        // With two lines the fades start at 0.7 and 2.2 seconds, and the page is removed at 5.7.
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
