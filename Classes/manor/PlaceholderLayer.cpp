// A dark page with the screen's name; the back button returns to the main panel.
#include "Classes/manor/PlaceholderLayer.h"

#include "Classes/data/Lang.h"
#include "Classes/data/SoundIds.h"
#include "Classes/data/TextIds.h"
#include "Classes/manor/Manor.h"
#include "Classes/shell/Notice.h"
#include "Classes/shell/SoundManager.h"
#include "platform/scene/Director.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Text.h"

// Builds a plain page in code, with no layout file to read, so it can stand in when a layout
// fails. create stores the panel id and then init lays out the frame, the title, the note and the
// back button. The id matters again when back is pressed, since it decides how the manor is told
// to leave the page. The board and tips are not part of init; they arrive with updateProperty.
std::shared_ptr<PlaceholderLayer> PlaceholderLayer::create(int layerId, const std::string &title) {
    auto layer = std::make_shared<PlaceholderLayer>();
    layer->layerId = layerId;
    layer->init(title);
    return layer;
}

void PlaceholderLayer::init(const std::string &title) {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    setBackGroundColor({24, 27, 42});
    setBackGroundColorOpacity(255);
    // Touches on the page stay on it, so nothing of the main panel below is pressed through it.
    setTouchEnabled(true);

    auto frame = platform::ui::ImageView::create("panel_dark.png");
    frame->setScale9Enabled(true);
    frame->setCapInsets({20, 20, 20, 20});
    frame->setContentSize({860, 360});
    frame->setAnchorPoint({0.5f, 0.5f});
    // Frame, title and note hang on the same line at 55% of the height, the title 80 above it and
    // the note 20 below: a view 1000 high puts them at 550, 630 and 530. Change the factor in all
    // three places together.
    frame->setPosition(window.width / 2, window.height * 0.55f);
    addChild(frame);

    auto heading = platform::ui::Text::create(title, "", 48);
    heading->setName("placeholderTitle");
    heading->setTextColor({233, 234, 208, 255});
    heading->setAnchorPoint({0.5f, 0.5f});
    heading->setPosition(window.width / 2, window.height * 0.55f + 80);
    addChild(heading);

    auto note = platform::ui::Text::create(data::Lang::getInstance()->getWord(data::text::NOT_OPEN_YET), "", 30);
    note->setName("placeholderNote");
    note->setTextColor({112, 114, 127, 255});
    note->setAnchorPoint({0.5f, 0.5f});
    note->setPosition(window.width / 2, window.height * 0.55f - 20);
    addChild(note);

    auto back = platform::ui::Button::create("btn_back_normal.png", "btn_back_pressed.png", "btn_back_disabled.png");
    back->setName("backBtnArea");
    back->setAnchorPoint({0.5f, 0.5f});
    back->setPosition(90, window.height - 90);
    back->setTouchEnabled(true);
    back->addTouchEventListener([this](platform::ui::Widget *, platform::ui::TouchPhase phase) {
        if (phase != platform::ui::TouchPhase::Ended) return;
        SoundManager::getInstance()->playEffect(data::sound::BUTTON_TAP);
        // The manor may already be gone when the finger lifts; there is then no panel to switch.
        if (!Manor::hasInstance()) return;
        // The warehouse lies over the main panel, so it is shut to uncover it; other ids are left
        // by switching to the main panel.
        if (layerId == Manor::WAREHOUSE)
            Manor::getInstance(GoManorType::kFetch)->shutLayer(Manor::WAREHOUSE);
        else
            Manor::getInstance(GoManorType::kFetch)->showLayer(Manor::MAIN);
    });
    addChild(back, 10);
}

void PlaceholderLayer::removeSelf() { removeFromParent(false); }

void PlaceholderLayer::updateProperty() {
    Notice *notice = Notice::getInstance();
    // Board and tips come from the shared Notice and are not owned by this page.
    addChild(notice->getBoard(false), Notice::BOARD_Z_ORDER);
    addChild(notice->getTips(), Notice::TIPS_Z_ORDER, "tips");
}
