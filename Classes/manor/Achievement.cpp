// The achievement page and its cells.
#include "Classes/manor/Achievement.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Achievement.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

// Shows the achievement page: the player's points and a scrolling grid with a cell for each
// achievement. init takes the page's sample cell out of the list and keeps it as the pattern that
// the cells clone. upItems compares the current data with what was last shown and rebuilds the
// grid only when they differ. A tap on a cell goes back through its owner, the page, which opens
// the summary popup. The page must therefore outlive its cells.
std::shared_ptr<Achievement> Achievement::create() {
    auto layer = std::make_shared<Achievement>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Achievement::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    rootNode = loadPage("achievement.csb");
    if (!rootNode) return false;
    platform::Node *panel = QuilUtils::seekChildByName(rootNode, "panel");
    if (!panel) return false;

    pointText = QuilUtils::seekChildByName(QuilUtils::seekChildByName(panel, "tip"), "pointText");
    screenkit::setText(pointText, std::to_string(data::Item::getInstance()->getPoint()));

    // The back area is optional, unlike the panel, the list and the sample cell, without which
    // init fails.
    if (auto *back = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, "gobackBtnArea")) {
        wireBack(
            back, [this] { backReal(); }, false);
        back->setSwallowTouches(false);
    }

    scroll = QuilUtils::seekChildByNameWithRetType<platform::ui::ScrollView>(panel, "scroll");
    if (!scroll) return false;
    // Taken out before the first fill, because upItems empties the list and would remove the
    // sample with it.
    item = screenkit::takeOut(scroll, "item");
    if (!item) return false;
    const platform::Size size = scroll->getContentSize();
    // Stretches the view with the window: a list 800 high in the layout becomes 1000 in a 1600
    // high window.
    scroll->setContentSize({size.width, size.height * window.height / 1280});
    // Comes last, as it needs the list, the sample cell and the point text.
    upItems();
    return true;
}

// Column 0 stands at 0.65 of the sample's width (260 for a width of 400), and column 1 at w /
// DIVISOR. Rows count down from the top of the container: row 0 lies one ROW_HEIGHT below h, and y
// is cut to a whole number.
platform::Vec2 Achievement::cellPlace(int i, float w, float h, float templateWidth) {
    const int c = i % COLUMNS, l = i / COLUMNS;
    const float x = static_cast<float>(c) * w / DIVISOR + static_cast<float>(1 - c) * (1.3f * templateWidth) / 2;
    const float y = std::trunc(h - ROW_HEIGHT * static_cast<float>(l) - ROW_HEIGHT);
    return {x, y};
}

void Achievement::upItems() {
    platform::Variant rows = data::Achievement::getInstance()->getUserAchievements();
    // The null test makes the first call build the grid. Comparing the sizes first avoids the full
    // comparison when the counts already differ.
    const bool same = !lastShown.isNull() && rows.asList().size() == lastShown.asList().size() && rows == lastShown;
    if (!same) {
        lastShown = rows;
        scroll->removeAllChildren();
        const int count = static_cast<int>(rows.asList().size());
        // The container is resized only when the number of full lines changes. One row is added
        // for a partly filled last line: 2 * COLUMNS + 1 entries give lines = 2 and room for three
        // rows.
        if (count / COLUMNS != lines) {
            lines = count / COLUMNS;
            scroll->setInnerContainerSize(
                {scroll->getInnerContainerSize().width,
                 ROW_HEIGHT * static_cast<float>(lines + 1) + 0.5f * item->getContentSize().height});
        }
        // Read after the resize, since the rows are placed down from the container's height.
        const platform::Size inner = scroll->getInnerContainerSize();
        // A cell that cannot be built leaves its place empty; the others keep theirs because the
        // position follows the index.
        for (int i = 0; i < count; ++i)
            if (auto cell = Item::create(rows.asList()[static_cast<std::size_t>(i)].asMap(), this)) {
                cell->setPosition(cellPlace(i, inner.width, inner.height, item->getContentSize().width));
                scroll->addChild(cell);
            }
    }
    // Outside the comparison, so the points are refreshed even when the list is unchanged.
    screenkit::setText(pointText, std::to_string(data::Item::getInstance()->getPoint()));
}

void Achievement::freshList() {
    upItems();
    scroll->scrollToTop(0.1f, false);
}

// The popup's name has to match the one backReal removes.
void Achievement::showInfo(const std::string &text, platform::Node *anchor) {
    toggleSummary("Textpop", SUMMARY_Z, text, anchor);
}

// Drops an open popup first, so it is not left on the page. Without a manor nothing else happens.
void Achievement::backReal() {
    removeChildByName("Textpop");
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::VENTURE);
}

void Achievement::updateProperty() {
    stopActionByTag(REMOVE_TAG);
    freshList();
}

// ---- a cell

std::shared_ptr<Achievement::Item> Achievement::Item::create(const platform::VariantMap &row, Achievement *owner) {
    auto cell = std::make_shared<Item>();
    // Set before init, which asks the owner for the sample cell.
    cell->owner = owner;
    if (!cell->init(row)) return nullptr;
    return cell;
}

// Gives two lines, the summary and the points, with the progress line between them for a counted
// achievement.
std::string Achievement::Item::infoText(const platform::VariantMap &row) {
    std::string text = platform::lookup(row, "summary").asString();
    if (platform::lookup(row, "isCounter").asBool())
        text += "\n" + custom::formatText(data::Lang::getInstance()->getWord(data::text::PROGRESS),
                                          {platform::lookup(row, "counter").asString()});
    text += "\n" + custom::formatText(data::Lang::getInstance()->getWord(data::text::ACHIEVEMENT_POINTS),
                                      {platform::lookup(row, "point").asString()});
    return text;
}

bool Achievement::Item::init(const platform::VariantMap &achievementRow) {
    // The cell keeps its own copy, because the tap handler reads the row long after the list it
    // came from has gone.
    row = achievementRow;
    platform::ui::Widget *pattern = owner->cellTemplate();
    auto clone = pattern ? pattern->cloneAs<platform::ui::Widget>() : nullptr;
    if (!clone) return false;
    // Clears the position copied from the sample; the page places the cell itself.
    clone->setPosition(0, 0);
    addChild(clone);

    const int level = platform::lookup(row, "level").asInt();
    if (platform::Node *name = QuilUtils::seekChildByName(clone.get(), "name")) {
        screenkit::setText(name, platform::lookup(row, "name").asString());
        name->setColor(QuilUtils::hexToColor3BByLevel(level));
    }
    if (platform::Node *done = QuilUtils::seekChildByName(clone.get(), "compeleticon"))
        done->setVisible(platform::lookup(row, "complete").asBool());
    // Level 3 shows star1 to star3 and hides the other two. Level 0 hides all five, and a star
    // missing from the layout is skipped.
    for (int k = 1; k <= 5; ++k)
        if (platform::Node *star = QuilUtils::seekChildByName(clone.get(), "star" + std::to_string(k)))
            star->setVisible(level >= k);
    platform::Node *back = QuilUtils::seekChildByName(clone.get(), "btnback");
    if (auto *area = dynamic_cast<platform::ui::Widget *>(back)) {
        area->setTouchEnabled(true);
        area->addTouchEventListener([this, back](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            // Other phases of the same touch are ignored, so one tap asks for the popup once.
            if (phase != platform::ui::TouchPhase::Ended) return;
            SoundManager::getInstance()->playEffect(data::sound::POPUP);
            owner->showInfo(infoText(row), back);
        });
    }
    return true;
}
