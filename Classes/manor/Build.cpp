// The build list: rows slide to their new places when the list changes, new rows fade in, and a raise that
// lacks materials lists what is missing and where to get it.
#include "Classes/manor/Build.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Amounts.h"
#include "Classes/data/Buiding.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/PressAndHold.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TutorialAnchors.h"
#include "Classes/shell/UIConstants.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

#include <algorithm>

using screenkit::intOf;
using screenkit::textOf;

namespace {

// Goes through self() to get an owning pointer from a bare one. A null node or a node that is no
// widget gives null, so the result of a failed search can be passed in directly.
platform::ui::WidgetPtr widgetPtr(platform::Node *node) {
    return node ? std::dynamic_pointer_cast<platform::ui::Widget>(node->self()) : nullptr;
}

} // namespace

// init reports no failure, so a layer comes back even when the page could not be loaded. Its
// container is then null and updateList returns at once.
std::shared_ptr<Build> Build::create() {
    auto layer = std::make_shared<Build>();
    layer->init();
    return layer;
}

// Finds the page's parts, takes the row templates out of the scroll view and puts one container
// node in their place. No rows are made here; they come with updateList.
void Build::init() {
    page = loadPage("build.csb");
    if (!page) return;
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    auto *back = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(page, "gobackBtnArea");
    wireBack(
        back, [this] { backExe(); }, true);
    // With swallowing off, the area does not keep a touch from the nodes beneath it.
    if (back) back->setSwallowTouches(false);
    bottomMask = QuilUtils::seekChildByName(page, "bottomMask");
    scrollView = QuilUtils::seekChildByNameWithRetType<platform::ui::ScrollView>(page, "scrollView");
    hint = QuilUtils::seekChildByName(page, "tips");
    if (scrollView) {
        // The templates are looked up inside the scroll view, so they have to be put aside before
        // the next line empties it.
        templates.keep(scrollView, {"item", "itemHuge"});
        scrollView->removeAllChildren();
        // The rows hang from this one node at negative heights, so listResize can shift the whole
        // list by moving a single node.
        platform::NodePtr layer = platform::Node::create();
        layer->setName("layer");
        scrollView->addChild(layer, 0, 1);
        container = layer.get();
        if (hint) {
            // The hint rides below the last row, inside the list.
            platform::NodePtr kept = hint->self();
            // kept holds the node while it has no parent; hint itself is a bare pointer and would
            // not keep it alive.
            hint->removeFromParent(false);
            container->addChild(kept);
        }
    }
    listenToBoard();
    // The back button is anchored under 1. The building rows add their own anchors later, through
    // updateBtnsArea.
    guide = &tutorial::attach(this, tutorial::BUILD, {{1, widgetPtr(back)}});
    // The spread follows the window: 640 by 1280 gives 320 across and 1280 * 75 / 128 = 750 in
    // height.
    if (auto *sparkles = QuilUtils::seekChildByNameWithRetType<platform::ui::ParticleSystem>(page, "Particle_1"))
        sparkles->setPosVar({window.width * 0.5f, window.height * 75 / 128});
}

// Hands out a fresh clone, so a row may change its texts and colours without touching the
// template. Item::setData asks for the wide one when the name is long.
platform::NodePtr Build::getPattern(bool wide) const { return templates.clone(wide ? "itemHuge" : "item"); }

// Walks the player's buildings from top to bottom, reuses the row kept for a building id, and
// places it by the running offset. Rows whose id was not met are dropped afterwards, then the hint
// and the scroll sizes follow from the total height.
void Build::updateList() {
    if (!container) return;
    platform::VariantList list = data::Building::getInstance()->getUserBuildList();
    // listed tells the first run from later ones: an empty first list equals the empty lastList,
    // and without the flag the hint and the sizes would not be set for it.
    if (listed && list == lastList) return;
    listed = true;
    lastList = list;

    std::vector<int> shown;
    float offset = 0;
    int z = 1000;
    for (const platform::Variant &entry : list) {
        const platform::VariantMap &row = entry.asMap();
        const int bid = intOf(row, "bid");
        // Rows are asked for by building id, so a building that moves within the list keeps its
        // row object and can slide to the new place.
        std::shared_ptr<Item> item = rows.rowFor(bid, [this] { return Item::create(this); });
        // This must come before the height is read, because create gives a new row no size of its
        // own.
        item->setData(entry);
        shown.push_back(bid);
        // Offsets run downward from 0 and the gap lies above the row. With rows 100 high, the
        // first ends at -130 and has its centre at -80; the second ends at -260 with its centre at
        // -210.
        offset -= item->getContentSize().height + GAP;
        const platform::Vec2 place{0, offset + item->getContentSize().height / 2};
        // A row already on screen slides. Its earlier slide is stopped first, or two moves would
        // pull at it together; a fade runs on the row's children and is not touched by this.
        if (item->getParent() == container) {
            item->setLocalZOrder(z);
            item->stopAllActions();
            item->runAction(platform::MoveTo::create(ACT_DURATION, place));
        } else {
            // A new row has no old place to slide from, so it is set down at its final place and
            // faded in.
            item->setPosition(place);
            container->addChild(item, z);
            item->fadeIn();
        }
        // The draw order falls from 1000 by one a row, so an upper row is drawn over the one below
        // it.
        --z;
        // setData has just replaced the pattern, and the name area with it, so the guide needs the
        // new widget.
        updateBtnsArea(row, item.get());
    }
    // Rows whose building left the list (the housing moves to a new id as it grows).
    rows.keepOnly([&shown](int bid) { return std::find(shown.begin(), shown.end(), bid) != shown.end(); });
    // offset now stands at the lower edge of the last row; one more gap leaves a margin there. Two
    // rows of 100 give 260 + 30 = 290.
    totalHeight = -offset + GAP;

    if (hint) {
        hint->setVisible(false);
        const bool standing = intOf(data::Building::getInstance()->getUserBuildByBID(HINT_BUILDING), "complete") ||
                              data::Building::getInstance()->getUserBuildAmountByBID(HINT_BUILDING) >= 1;
        // The hint needs the building to be complete or counted at least once, and a list of at
        // most HINT_MAX_ROWS rows.
        if (standing && list.size() <= HINT_MAX_ROWS) {
            hint->setVisible(true);
            // The hint is placed first and the height grown after it: a list of 290 puts the hint
            // at -300 and then counts as 350, so the hint can be scrolled into view.
            hint->setPosition(0, -totalHeight - 10);
            totalHeight += 60;
        }
    }
    // Comes last, since it reads the totalHeight worked out above.
    listResize();
}

// Stretches the visible part from the list's top down to the message board, gives the inner
// container room for the rows, and puts the scroll position back.
void Build::listResize() {
    if (!scrollView || !container) return;
    const platform::Size viewBefore = scrollView->getContentSize();
    const platform::Size innerBefore = scrollView->getInnerContainerSize();
    // How far down the player had scrolled, kept across the resize.
    const float fromTop = scrollView->getInnerContainerPosition().y - (viewBefore.height - innerBefore.height);
    // The scroll view's position is taken as its top edge; the lower edge is later found by going
    // down from it by height.
    const float top = scrollView->getParent()->convertToWorldSpace(scrollView->getPosition()).y;
    // Kept at 1 or more, so a board that reaches the list's top cannot make the height zero or
    // negative.
    const float height = std::max(1.0f, top - boardTop());
    scrollView->setContentSize({viewBefore.width, height});
    // A short list still fills the view, so its rows start at the top edge instead of sinking to
    // the bottom.
    const float inner = std::max(height, totalHeight);
    scrollView->setInnerContainerSize({viewBefore.width, inner});
    // Rows sit at x 0 and at negative heights, so the container's origin belongs in the middle of
    // the inner container's top edge.
    container->setPosition(viewBefore.width / 2, inner);
    // height - inner is the position of a list scrolled to its top. With a view of 500 and an
    // inner height of 800, a position of -200 means 100 scrolled; at 600 and 900 the same 100
    // gives -200 again.
    scrollView->setInnerContainerPosition({0, height - inner + fromTop});
    if (bottomMask) {
        // The mask has another parent than the list, so the lower edge goes through world space
        // before it can be used as the mask's position.
        const platform::Vec2 bottom = scrollView->getParent()->convertToWorldSpace(
            {scrollView->getPositionX(), scrollView->getPositionY() - height});
        const platform::Vec2 local = bottomMask->getParent()->convertToNodeSpace(bottom);
        bottomMask->setPositionY(local.y + bottomMask->getContentSize().height / 2);
    }
}

void Build::showInfo(const std::string &text, platform::Node *anchor) {
    toggleSummary("Textpop", SUMMARY_Z, text, anchor);
}

// The guide step is reported even when there is no Manor; the page change needs one, hence the
// check before fetching it.
void Build::backExe() {
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::BUILD_BACK);
    if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::MAIN);
}

// The housing's id changes with its level, so it is anchored under the fixed number 2; other
// buildings use their own id. A row without a pattern has no area to anchor and is passed over.
void Build::updateBtnsArea(const platform::VariantMap &row, Item *item) {
    if (!guide || !item->nameArea()) return;
    const int bid = intOf(row, "bid");
    guide->anchor(data::Building::isSupport(bid) ? 2 : bid, widgetPtr(item->nameArea()));
}

// ---- one building row ----

std::shared_ptr<Build::Item> Build::Item::create(Build *delegate) {
    auto item = std::make_shared<Item>();
    item->delegate = delegate;
    // updateList places rows by their centre.
    item->setAnchorPoint({0.5f, 0.5f});
    return item;
}

// Searched anew at every call, because setData replaces the pattern and a stored pointer would go
// stale.
platform::ui::Widget *Build::Item::nameArea() const {
    return pattern ? QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(pattern, "nameBackArea") : nullptr;
}

// Keeps the data for later taps and builds the look from a new pattern, so nothing of the previous
// state has to be undone. Without a pattern the row stays empty, though bid and row are already
// set.
void Build::Item::setData(const platform::Variant &value) {
    row = value.asMap();
    bid = intOf(row, "bid");
    const std::string name = textOf(row, "name");
    // Let go later: this may run inside a touch on the old pattern.
    screenkit::removeLater(getChildByTag(TAG));
    // size() counts bytes, not letters: seven letters of two bytes each make 14 and already take
    // the wide pattern.
    pattern = screenkit::centreInRow(this, delegate->getPattern(name.size() > 12));
    if (!pattern) return;
    // The tag is how the next setData finds this pattern to remove it.
    pattern->setTag(TAG);

    const bool complete = intOf(row, "complete") != 0;
    if (auto *label = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "name"))
        label->setString(name);
    if (platform::Node *dot = QuilUtils::seekChildByName(pattern, "newdot")) dot->setVisible(!complete);
    if (platform::Node *done = QuilUtils::seekChildByName(pattern, "completeMark")) done->setVisible(complete);
    platform::Node *support = QuilUtils::seekChildByName(pattern, "supportback");
    auto *material = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "material");
    // The listing lays the catalogue's columns over the player's, so the housing's level is read apart.
    const int level = data::Building::isSupport(bid) ? data::Building::getInstance()->getUserBuildAmountByBID(bid) : 0;
    if (support) support->setVisible(false);
    if (data::Building::isSupport(bid) && level >= 1 && support) {
        support->setVisible(true);
        if (auto *num = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(support, "supportnum"))
            num->setString(std::to_string(level));
    } else if (material) {
        // With no level badge shown, the costs start at 0; beside a badge they keep the place
        // given in the template.
        material->setPositionX(0);
    }
    if (!material) return;
    // A complete building takes no further raise: its name does not react to touch, and the
    // material label keeps the template's text in another colour.
    if (complete) {
        material->setTextColor(ui_constants::SLATE);
        if (auto *area = nameArea()) area->setTouchEnabled(false);
    } else {
        // Costs run from left to right. The first uses the template's own label and later ones are
        // clones; with widths of 80 and 60 from 0, the labels start at 0, 100 and 180.
        float x = material->getPositionX();
        bool first = true;
        for (const platform::Variant &entry : platform::lookup(row, "build").asList()) {
            const platform::VariantMap &cost = entry.asMap();
            platform::ui::Text *label = material;
            if (!first) {
                // The clone carries the first cost's text, colour and place, and all three are
                // overwritten below.
                auto extra = std::dynamic_pointer_cast<platform::ui::Text>(platform::ui::cloneNode(*material));
                if (!extra) break;
                material->getParent()->addChild(extra);
                label = extra.get();
            }
            label->setString(data::amountText(textOf(cost, "name"), intOf(cost, "amount")));
            label->setTextColor(platform::lookup(cost, "shortage").asBool() ? ui_constants::SHORTAGE
                                                                            : ui_constants::CREAM);
            label->setPositionX(x);
            // The width is read after the text is set, since it depends on it.
            x += label->getContentSize().width + LABEL_GAP;
            first = false;
        }
        // first is still true when there was no cost, and the template's sample text must not
        // stay.
        if (first) material->setString("");
        PressAndHold::attach(nameArea(), {0, [] { return false; }, nullptr, false, true},
                             {nullptr, nullptr, [this](bool) { build(); }, nullptr});
    }
    platform::Node *infoBtn = QuilUtils::seekChildByName(pattern, "InfoBtn");
    wireInfoButton(QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(infoBtn, "InfoBtnArea"),
                   QuilUtils::seekChildByName(pattern, "infolight"), [this] { showInfo(); });
}

// Asks the data layer to raise the building. A refusal is explained in a notice and leaves the
// list as it is; a success refreshes the list and then the guide.
void Build::Item::build() {
    data::Building *buildings = data::Building::getInstance();
    const data::Outcome raised = buildings->build(bid);
    Notice *notice = Notice::getInstance();
    if (!raised) {
        SoundManager::getInstance()->playEffect(data::sound::LACKING);
        data::Lang *lang = data::Lang::getInstance();
        std::string text;
        for (const platform::Variant &material : raised.shortfall())
            text += custom::formatText(lang->getWord(data::text::LACKS_AMOUNT),
                                       {material.get("name").asString(),
                                        static_cast<std::int64_t>(material.get("missing").asInt())}) +
                    "\n" + lang->getTipsByIID(material.get("iid").asInt()) + "\n";
        // A refusal without missing materials has an empty text, so the notice falls back on the
        // reason of the outcome.
        notice->postTips(text.empty() ? lang->getWord(raised.reason()) : text, 1);
        return;
    }
    SoundManager::getInstance()->playEffect(data::sound::FINISHED);
    // Copied to a local because forget may release this very row; after that call no member of the
    // row may be read.
    Build *screen = delegate;
    // The housing's row takes a new id with every level; its old row goes.
    if (data::Building::isSupport(bid) && bid != SUPPORT_TOP) screen->forget(bid);
    screen->updateList();
    // Comes after the refresh, so that the guide finds the anchors of the new rows.
    data::Guid::getInstance()->showGuid(0);
}

// The popup points at the name's background, or at the whole row when that node cannot be found.
void Build::Item::showInfo() {
    platform::Node *anchor = pattern ? QuilUtils::seekChildByName(pattern, "nameBack") : nullptr;
    delegate->showInfo(textOf(row, "summary"), anchor ? anchor : this);
}

// Fades the children and not the row, so the stopAllActions in updateList cannot cut the fade
// short and leave the row half transparent. It needs the pattern in place, so setData has to run
// first.
void Build::Item::fadeIn() {
    for (const platform::NodePtr &child : getChildren()) {
        child->setOpacity(0);
        child->runAction(platform::FadeTo::create(ACT_DURATION, 255));
    }
}
