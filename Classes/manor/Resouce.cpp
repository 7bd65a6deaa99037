// The warehouse panel: goods dealt alternately into two columns in the order of their ids, the guide text
// above them until the player closes it, the tap-or-hold of each good, and its two popups.
#include "Classes/manor/Resouce.h"

#include "Classes/core/TextFormat.h"
#include "Classes/data/Guid.h"
#include "Classes/data/Item.h"
#include "Classes/data/Lang.h"
#include "Classes/data/LessonIds.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/data/User.h"
#include "Classes/manor/Manor.h"
#include "Classes/manor/ManorMainLayer.h"
#include "Classes/manor/ManorPanel.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/PressAndHold.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/Summary.h"
#include "Classes/shell/TutorialAnchors.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ActionTimeline.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

#include <algorithm>

using screenkit::intOf;
using screenkit::textOf;

namespace {

// Keeps a two-column list of goods in step with data::Item and animates the panel around it. The
// manor drives the panel through updateProperty, which ends in open, and through
// setVisible(false), which ends in shut; the flags opened and closing tell the touch listener, the
// back key and update which phase it is in. A stock change only sets a flag, which update turns
// into a call of updateitems. Each ResouceItem turns a press into touchReal or longTouchCheck,
// which call back into the warehouse for the summary or for one of the popups, and SellBatchPop
// sells through data::Item.
constexpr int kReleaseTag = 99;
constexpr float kFade = 0.15f;

} // namespace

std::shared_ptr<Resouce> Resouce::create() {
    auto layer = std::make_shared<Resouce>();
    layer->init();
    return layer;
}

Resouce::~Resouce() {
    // The listener's callbacks capture this panel, so it leaves the dispatcher before the panel is
    // gone. It is null when init stopped early.
    if (touchListener) platform::Director::getInstance()->getEventDispatcher().removeListener(touchListener);
}

void Resouce::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    layout = platform::ui::LayoutReader::createNode("cangku.csb", window);
    // create still returns the panel in this case, but without listeners. The scroll pointer stays
    // null, which makes updateitems return at once.
    if (!layout) return;
    layout->setContentSize(window);
    layout->setPosition(window.width / 2, 0);
    addChild(layout);
    if (auto *widget = dynamic_cast<platform::ui::Widget *>(layout.get())) widget->doLayout();
    back = QuilUtils::seekChildByName(layout.get(), "back");
    scroll = QuilUtils::seekChildByNameWithRetType<platform::ui::ScrollView>(layout.get(), "scroll");
    arrow = QuilUtils::seekChildByName(layout.get(), "tiparrow");
    // The panel grows with the window's height (its size in the layout is for 1280).
    if (back) back->setContentSize({back->getContentSize().width, (window.height - 691.6f) / 1.33f});
    // At a window height of 1280 this gives (1280 - 744.8) / 1.33, about 402. The two constants
    // differ by 53.2, and 53.2 / 1.33 is 40, so the list stays 40 shorter than the background at
    // any height.
    if (scroll) scroll->setContentSize({scroll->getContentSize().width, (window.height - 744.8f) / 1.33f});
    if (arrow) {
        arrow->setAnchorPoint({0.5f, 0.4f});
        arrow->setAnchorPoint({0.5f, 1});
    }
    timeline = platform::ui::LayoutReader::createTimeline("cangku.csb");
    if (timeline) layout->runAction(timeline);

    if (scroll) {
        // The layout's sample rows serve as patterns for cloning. They have to be held by
        // templates and patternText before removeAllChildren empties the scroll view.
        templates.keep(scroll, {"item", "widthitem"});
        if (platform::Node *text = scroll->getChildByName("textItem")) patternText = text->self();
        scroll->removeAllChildren();
    }

    // guide has to be set before the first updateitems, which puts the tutorial's anchors on the
    // rows it lays out.
    guide = &tutorial::attach(this, tutorial::WAREHOUSE, {});
    updateitems();

    touchListener = platform::TouchListener::create();
    touchListener->swallow = false;
    // Refusing the touch here also means its end is not delivered, so a touch that begins while
    // the panel is closing cannot close it a second time. opened is already true during the
    // opening animation, so a touch can close the panel then too.
    touchListener->onTouchBegan = [this](const platform::Touch &) { return isVisible() && opened && !closing; };
    auto closeByTouch = [] {
        data::Guid::getInstance()->updateGuidInfo(data::lesson_step::WAREHOUSE_CLOSED);
        if (Manor::hasInstance()) Manor::getInstance(GoManorType::kFetch)->shutLayer(Manor::WAREHOUSE);
    };
    touchListener->onTouchEnded = [closeByTouch](const platform::Touch &) { closeByTouch(); };
    // The back key closes the panel as a touch beside its goods does, while the touch would (a lesson may
    // hold the panel open).
    back_key::setAnswer(this, [this, closeByTouch] {
        if (!isVisible() || !opened || closing || !touchListener->enabled) return false;
        closeByTouch();
        return true;
    });
    platform::Director::getInstance()->getEventDispatcher().addListener(touchListener, this);
    if (guide) {
        guide->setTouchListener(touchListener.get());
        guide->setSpot(tutorial::Spot::WarehouseBack, back);
    }
    // A sale changes the stock while the panel is open: the list follows on the next frame.
    addEventPool(data::Item::getInstance()->addListener(data::Item::USER_ITEM_CHANGE, [this] { stockChanged = true; }),
                 data::Item::getInstance());
}

void Resouce::onEnter() {
    Layout::onEnter();
    // Without this, update would not be called and a change of stock would stay unnoticed until
    // the panel is next opened.
    scheduleUpdate();
}

void Resouce::update(float) {
    // Several changes within one frame cost a single refresh. While the panel is hidden or closing
    // the flag is dropped without one, because open refreshes the list itself.
    if (!stockChanged) return;
    stockChanged = false;
    if (opened && !closing) updateitems();
}

void Resouce::updateProperty() {
    // Stays empty when the manor or its main layer does not exist; open then leaves the arrow
    // where it is.
    std::optional<float> buttonX;
    if (Manor::hasInstance())
        if (ManorMainLayer *main = Manor::getInstance(GoManorType::kFetch)->getMainLayer())
            buttonX = main->getWareHouseBtnCentreX();
    open(buttonX);
}

void Resouce::setVisible(bool visible) {
    // Hiding an open panel starts the closing animation instead. A hide while the panel is already
    // closing falls through and takes effect at once.
    if (!visible && opened && !closing) {
        shut();
        return;
    }
    Layout::setVisible(visible);
}

void Resouce::open(std::optional<float> buttonX) {
    // When the panel is reopened within 0.2 s of closing, the hide from shut is still pending and
    // would make the new panel vanish. Once it is cancelled it can no longer clear closing, so
    // that is done here.
    stopActionByTag(kReleaseTag);
    closing = false;
    Layout::setVisible(true);
    updateitems();
    data::Guid::getInstance()->updateGuidInfo(data::lesson_step::WAREHOUSE_OPENED);
    // The arrow points up at the button that opened the panel, wherever the manor's buttons put it.
    if (arrow && buttonX && arrow->getParent())
        arrow->setPositionX(arrow->getParent()->convertToNodeSpace({*buttonX, arrow->getWorldPosition().y}).x);
    if (timeline) timeline->play("openanimation", false);
    if (scroll)
        for (const platform::NodePtr &child : scroll->getChildren()) {
            // A fade-out left over from shut would otherwise run against the fade-in and pull the
            // rows back toward 0.
            child->stopAllActions();
            child->setOpacity(0);
            child->runAction(platform::FadeTo::create(kFade, 255));
        }
    // The sale lesson waits for the lesson under way to end: started in the middle of the manor lessons it
    // would take the tutorial's place and the player would never be led back to them.
    data::Guid *guid = data::Guid::getInstance();
    // guideIid is -1 when updateitems found no good with a price of at least 1, and without one
    // there is nothing to sell in the lesson.
    if (guideIid != -1 && !guid->getGuideTaskFinishState(data::lesson::SALE) &&
        guid->getGuideTaskFinishState(data::Guid::getCurrentGuidId()))
        guid->showGuid(data::lesson::SALE);
    opened = true;
}

void Resouce::shut() {
    // Set first, since it turns away further touches, the back key and the refresh in update while
    // the rows fade out.
    closing = true;
    if (timeline) timeline->play("shutanimation", false);
    if (scroll)
        for (const platform::NodePtr &child : scroll->getChildren()) {
            child->stopAllActions();
            child->runAction(platform::FadeTo::create(kFade, 0));
        }
    // The 0.2 s outlast the 0.15 s fade, so the rows are gone before the panel hides. The base
    // class's setVisible is called to get past the override that starts the closing. Until then
    // isOpen still answers true.
    auto later = platform::Sequence::create(platform::DelayTime::create(0.2f), platform::CallFunc::create([this] {
                                                Layout::setVisible(false);
                                                opened = false;
                                                closing = false;
                                            }));
    later->setTag(kReleaseTag);
    runAction(later);
}

bool Resouce::isCanBeRemove(int iid, const platform::VariantList &list) const {
    return std::none_of(list.begin(), list.end(),
                        [iid](const platform::Variant &v) { return v.get("iid").asInt() == iid; });
}

void Resouce::removeUnusedItems(const platform::VariantList &list) {
    // A row stays exactly when its iid is still in the list, so an empty list keeps none.
    rows.keepOnly([this, &list](int iid) { return !isCanBeRemove(iid, list); });
}

void Resouce::updateitems() {
    // updating stops a call that arrives during a rebuild from starting another one over
    // half-placed rows.
    if (updating || !scroll) return;
    platform::VariantList list = data::Item::getInstance()->getResouces();
    const bool textWanted = !data::User::getInstance()->isGuidTextClose();
    // Skips the whole layout when neither the goods nor the presence of the guide text differ from
    // the last time. listed lets the first call through even with an empty stock, which would
    // equal the initial lastList.
    if (listed && list == lastList && textWanted == static_cast<bool>(guideText)) return;
    updating = true;
    listed = true;
    lastList = list;
    // The anchors refer to widgets of rows that may be dropped just below, so they are cleared
    // first and set again in the loop.
    if (guide) guide->clearAnchors();
    guideIid = -1;
    removeUnusedItems(list);

    const float width = scroll->getContentSize().width;
    float top = 0;
    if (textWanted) {
        addGuideText();
        if (guideText) top = guideText->getContentSize().height + ROW_GAP;
    } else if (guideText) {
        guideText->removeFromParent();
        guideText.reset();
    }
    // Deal the goods into the two columns, then stack each column from the top.
    std::vector<ResouceItem *> columns[2];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Rows are looked up by iid, so a good that stays in stock keeps its node across refreshes
        // even when its place in the list changes.
        std::shared_ptr<ResouceItem> item =
            rows.rowFor(list[i].get("iid").asInt(), [this] { return ResouceItem::create(this); });
        item->setData(list[i]);
        // The scroll view places its children in its inner container, so that is the parent to
        // compare with; a row already there is not added twice.
        if (item->getParent() != scroll->getInnerContainer()) scroll->addChild(item);
        // With five goods, the left column gets indexes 0, 2 and 4 and the right one 1 and 3.
        columns[i % 2].push_back(item.get());
        const platform::VariantMap &row = item->getRow();
        // The warehouse lesson asks for a touch on the first good, as button 10.
        if (i == 0 && guide && item->getPattern())
            guide->anchor(FIRST_GOOD_GUIDE,
                          std::dynamic_pointer_cast<platform::ui::Widget>(item->getPattern()->self()));
        // Only the first good with a price of at least 1 is taken, because guideIid is no longer
        // -1 afterwards. Its iid doubles as its anchor number. If it is also the first good of the
        // list, its pattern carries both anchors.
        if (guideIid == -1 && intOf(row, "price") >= 1 && guide && item->getPattern()) {
            guideIid = item->getResourceId();
            guide->anchor(guideIid, std::dynamic_pointer_cast<platform::ui::Widget>(item->getPattern()->self()));
            guide->setSaleRow(guideIid);
        }
    }
    // With a guide text 100 high, top is 106. Three goods of 80 each then give 106 + 2 * 86 = 278
    // on the left and 106 + 86 = 192 on the right, and the taller column sets the inner height of
    // 278.
    float heights[2] = {top, top};
    for (int c = 0; c < 2; ++c)
        for (ResouceItem *item : columns[c])
            heights[c] += item->getContentSize().height + ROW_GAP;
    // An empty warehouse says why instead of showing a blank panel.
    if (list.empty() && !emptyNote) {
        emptyNote = screenkit::emptyNote(width, data::text::WAREHOUSE_EMPTY);
        scroll->addChild(emptyNote);
    } else if (!list.empty() && emptyNote) {
        emptyNote->removeFromParent();
        emptyNote.reset();
    }
    // The note exists only when there are no goods, so adding it to one column is enough for the
    // maximum below.
    if (emptyNote) heights[0] += emptyNote->getContentSize().height;
    const float inner = std::max(heights[0], heights[1]);
    scroll->setInnerContainerSize({width, inner});
    // The height is read back because the scroll view may keep its inner container taller than
    // asked when the list is short. Positions count upward from the bottom, so everything is
    // placed downward from this value.
    const float innerHeight = scroll->getInnerContainerSize().height;
    if (guideText) guideText->setPosition(272.5f, innerHeight);
    if (emptyNote) emptyNote->setPosition(width / 2, innerHeight - top - emptyNote->getContentSize().height / 2);
    for (int c = 0; c < 2; ++c) {
        float y = innerHeight - top;
        for (ResouceItem *item : columns[c]) {
            const platform::Size s = item->getContentSize();
            // The row's anchor is its centre, hence the half height. At a width of 500 the columns
            // are centred at 125 and 375.
            item->setPosition(width * (c == 0 ? 0.25f : 0.75f), y - s.height / 2);
            y -= s.height + ROW_GAP;
        }
    }
    updating = false;
}

void Resouce::addGuideText() {
    if (!patternText || !scroll) return;
    // The text is cloned once and kept, while the lines after this block run on each call, so the
    // close button can appear once the sale lesson is finished.
    if (!guideText) {
        guideText = platform::ui::cloneNode(*patternText);
        guideText->setAnchorPoint({0.5f, 1});
        scroll->addChild(guideText);
    }
    const bool lessonDone = data::Guid::getInstance()->getGuideTaskFinishState(data::lesson::SALE);
    if (platform::Node *close = QuilUtils::seekChildByName(guideText.get(), "closeBtn")) close->setVisible(lessonDone);
    if (auto *area = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(guideText.get(), "closeBtnArea")) {
        area->setVisible(lessonDone);
        area->setTouchEnabled(lessonDone);
        area->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
            if (phase == platform::ui::TouchPhase::Ended) textCloseCallback();
        });
    }
}

void Resouce::textCloseCallback() {
    SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
    data::User::getInstance()->setGuidTextClose(true);
    if (guideText) {
        // The tap comes from an area inside this text, so the text goes to removeLater instead of
        // being removed in the middle of its own callback.
        screenkit::removeLater(guideText.get());
        guideText.reset();
    }
    updateitems();
}

// Popups are added beside the panel, so they do not hide or move with it; the panel itself is the
// host only while it has no parent.
platform::Node *Resouce::popupHost() { return getParent() ? getParent() : this; }

void Resouce::showInfo(const std::string &text, platform::Node *anchor, float scale) {
    // The summary is handled on the panel itself, not on popupHost, and under the name that a
    // row's release handler looks for.
    screenkit::toggleSummary(this, "longpresslayer", text, anchor, SUMMARY_Z, scale);
}

void Resouce::showSell(const platform::VariantMap &row) {
    // create returns null when the popup cannot be built, and then nothing is added.
    if (auto popup = SellBatchPop::create(row)) popupHost()->addChild(popup, POPUP_Z, "longpresslayer");
}

void Resouce::showSellDeny(const platform::VariantMap &row) {
    if (auto popup = SellDeny::create(row)) popupHost()->addChild(popup, POPUP_Z, "longpresslayer");
}

// ---- one good ----

std::shared_ptr<Resouce::ResouceItem> Resouce::ResouceItem::create(Resouce *warehouse) {
    auto item = std::make_shared<ResouceItem>();
    // A plain pointer, so a row must not outlive the warehouse that made it; its press handlers
    // use the pointer without a check.
    item->warehouse = warehouse;
    item->setAnchorPoint({0.5f, 0.5f});
    return item;
}

void Resouce::ResouceItem::setData(const platform::Variant &value) {
    row = value.asMap();
    const int id = intOf(row, "iid");
    const std::string name = textOf(row, "name");
    // The pattern and its press handlers are built only for a new good, or again after an earlier
    // clone failed. The handlers read row when they run, so a refresh of the same good needs no
    // new ones.
    if (id != iid || !pattern) {
        iid = id;
        screenkit::removeLater(pattern);
        // size() counts bytes, not characters: a name of five three-byte characters counts 15 and
        // gets the wide pattern, while twelve plain letters still fit the narrow one.
        pattern = screenkit::centreInRow(this, warehouse->templates.clone(name.size() <= 12 ? "item" : "widthitem"));
        if (!pattern) return;
        bar = QuilUtils::seekChildByNameWithRetType<platform::ui::LoadingBar>(pattern,
                                                                              name.size() <= 12 ? "Bar" : "widthBar");
        pattern->setName("item");
        PressAndHold::attach(pattern, {HOLD, nullptr, bar, true, true},
                             {[this] {
                                  // Stops the fade of the previous release, which would otherwise
                                  // dim the row again while it is being pressed.
                                  stopActionByTag(kReleaseTag);
                                  setOpacity(255);
                              },
                              [this] { longTouchCheck(); },
                              [this](bool held) {
                                  auto fade = platform::FadeTo::create(0.3f, 140);
                                  fade->setTag(kReleaseTag);
                                  runAction(fade);
                                  // A short tap goes on to the summary. The release after a hold
                                  // does so only while a summary is open on the panel, so a hold
                                  // that opened a sell popup does not bring up a description as
                                  // well.
                                  if (!held || warehouse->getChildByName("longpresslayer")) touchReal();
                              },
                              [this] { setOpacity(140); }});
    }
    if (bar) bar->setVisible(false);
    if (auto *label = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "name"))
        label->setString(name);
    // The label named price shows the amount in stock, not the price.
    if (auto *label = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(pattern, "price"))
        label->setString(std::to_string(intOf(row, "amount")));
}

void Resouce::ResouceItem::setOpacity(std::uint8_t opacity) {
    // The opacity is handed on to the pattern and its direct children, so a fade run on the row
    // reaches the parts that are seen. Before the pattern exists only the row's own value is set.
    Layout::setOpacity(opacity);
    if (!pattern) return;
    pattern->setOpacity(opacity);
    for (const platform::NodePtr &child : pattern->getChildren())
        child->setOpacity(opacity);
}

void Resouce::ResouceItem::longTouchCheck() {
    data::Guid *guid = data::Guid::getInstance();
    // Until the warehouse lesson is finished, a hold does nothing.
    if (!guid->getGuideTaskFinishState(data::lesson::WAREHOUSE)) return;
    if (intOf(row, "price") < 1) {
        warehouse->showSellDeny(row);
        return;
    }
    // During the sale lesson only a hold on a good with a price counts as choosing it. touchReal
    // reports the same step only outside that lesson, so a mere tap cannot move the lesson on.
    if (data::Guid::getCurrentGuidId() == data::lesson::SALE) guid->updateGuidInfo(data::lesson_step::GOOD_CHOSEN);
    warehouse->showSell(row);
}

void Resouce::ResouceItem::touchReal() {
    if (data::Guid::getCurrentGuidId() != data::lesson::SALE)
        data::Guid::getInstance()->updateGuidInfo(data::lesson_step::GOOD_CHOSEN);
    warehouse->showInfo(textOf(row, "summary"), this, SUMMARY_SCALE);
}

// ---- the notice for goods without a price ----

std::shared_ptr<SellDeny> SellDeny::create(const platform::VariantMap &row) {
    auto popup = std::make_shared<SellDeny>();
    if (!popup->init(row)) return nullptr;
    return popup;
}

bool SellDeny::init(const platform::VariantMap &row) {
    platform::Node *page = screenkit::addScreenLayout(this, BlackMask::createClear(), "selldeny.csb");
    if (!page) return false;
    platform::Node *panel = QuilUtils::seekChildByName(page, "Panel");
    if (auto *name = QuilUtils::seekChildByNameWithRetType<platform::ui::Text>(panel, "name"))
        name->setString(
            custom::formatText(data::Lang::getInstance()->getWord(data::text::SELL_TITLE), {textOf(row, "name")}));
    if (auto *sure = QuilUtils::seekChildByNameWithRetType<platform::ui::Widget>(panel, "sureBtnArea")) {
        sure->setTouchEnabled(true);
        sure->addTouchEventListener([this](platform::ui::Widget *sender, platform::ui::TouchPhase phase) {
            if (phase != platform::ui::TouchPhase::Ended) return;
            // One tap is enough; the area is switched off so that the removal is not requested
            // twice.
            sender->setTouchEnabled(false);
            SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
            // The handler belongs to a child of this popup, so the removal is left to removeLater
            // rather than done while the handler runs.
            screenkit::removeLater(this);
        });
    }
    return true;
}

// ---- the batch sale ----

bool SellBatchPop::initPopup(const platform::VariantMap &from) {
    // The base class has to be set up first, since iid and label are used right after it.
    if (!PurchaseBatchPop::initPopup(from)) return false;
    showTitle(data::text::SELL_HOW_MANY);
    const int stock = data::Item::getInstance()->getUserItemAmountByIID(iid());
    if (auto *left = label("tentxt"))
        if (stock <= 9)
            left->setString(data::Lang::getInstance()->getWord(data::text::IN_STOCK) + ": " + std::to_string(stock));
    return true;
}

void SellBatchPop::confirm(int n) {
    data::Lang *lang = data::Lang::getInstance();
    const data::Outcome sale = data::Item::getInstance()->sell(iid(), n);
    Notice *notice = Notice::getInstance();
    // The message takes its number from sale.count() and not from n, because fewer units than
    // asked for may have been sold. The popup closes after a refusal as well.
    if (sale) {
        const std::string line =
            custom::formatText(lang->getWord(data::text::SOLD), {name(), static_cast<std::int64_t>(sale.count())});
        notice->postBoard(line);
        notice->postTips(line);
    } else {
        // An empty stock is no fault of the player's; any other refusal is shown in red.
        notice->postTips(lang->getWord(sale.reason()), sale.reason() == data::reason::NOTHING_TO_SELL ? 0 : 1);
    }
    close();
}
