// The bar moves with the boot's jobs, then runs its final stretch to 95; on the first start the story plays
// before the boot opens the first scene.
#include "Classes/shell/Loading.h"

#include "Classes/data/SoundIds.h"
#include "Classes/data/User.h"
#include "Classes/shell/BlackMask.h"
#include "Classes/shell/LoadingAction.h"
#include "Classes/shell/QuilUtils.h"
#include "Classes/shell/ScreenKit.h"
#include "Classes/shell/SoundManager.h"
#include "Classes/shell/TouchEffect.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/ui/ActionTimeline.h"
#include "platform/ui/LayoutReader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"

// Shows the boot picture, follows the boot's progress on a bar and hands over to the manor through
// the delegate. Entering the scene starts the boot once; progress then adds up until the final
// stretch is run, which leads to the first-play check and from there, directly or after the story,
// to the single end call. The delegate has to be set before the layer enters, because the entry is
// marked as used even without one. An error stops the animations, and with them the steps that
// would lead on to the manor.
std::shared_ptr<Loading> Loading::create() {
    auto layer = std::make_shared<Loading>();
    layer->init();
    return layer;
}

void Loading::init() {
    const platform::Size window = platform::Director::getInstance()->getVisibleSize();
    setContentSize(window);
    progress = 0;
    addChild(BlackMask::createBackdrop());
    screenkit::addWindowLayout(this, "start.csb");
    if (auto timeline = platform::ui::LayoutReader::createTimeline("loading.csb")) {
        runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    bar = QuilUtils::seekChildByNameWithRetType<platform::ui::LoadingBar>(this, "LoadingBar_1");
    addChild(TouchEffect::create(), 155);
}

void Loading::onEnter() {
    Layout::onEnter();
    // The layer can enter more than once, but the boot must start only the first time.
    if (entered) return;
    entered = true;
    if (delegate) delegate->gameInit();
}

void Loading::setprogressAdd(int n) {
    // The sum is kept even without a bar; `n` is a share to add, not a new total, so 20 followed
    // by 15 shows 35.
    progress += n;
    if (bar) bar->setPercent(static_cast<float>(progress));
}

void Loading::runRest() {
    // Caps the start at 90, so the stretch lasts at least one second and always runs upwards to
    // 95.
    if (progress > 89) progress = 90;
    if (!bar) {
        // Without a bar there is no final stretch to wait for.
        guideCheck();
        return;
    }
    // The time shrinks with what is already done: from 40 it is 60 / 100 * 10 = 6 seconds, from 90
    // it is 1 second. The bar stops at 95 although the time is reckoned up to 100.
    const float seconds = static_cast<float>(100 - progress) / 100.0f * LOADINGTIME;
    bar->runAction(platform::Sequence::create(LoadingAction::create(seconds, static_cast<float>(progress), 95),
                                              platform::CallFunc::create([this] { guideCheck(); })));
}

void Loading::guideCheck() {
    data::User *user = data::User::getInstance();
    if (!user->getFirstPlay()) {
        loadingEnd();
        return;
    }
    platform::Node *bootArt = QuilUtils::seekChildByName(this, "ProjectNode_1");
    platform::Node *storyNode = QuilUtils::seekChildByName(this, "ProjectNode_2");
    storyTimeline = platform::ui::LayoutReader::createTimeline("guid.csb");
    if (bootArt) bootArt->setVisible(false);
    // The story's pictures are read only for the one start that shows them.
    if (storyNode && storyNode->getChildrenCount() == 0)
        if (platform::NodePtr story = platform::ui::LayoutReader::createNode("guid.csb", getContentSize())) {
            story->setContentSize(getContentSize());
            storyNode->addChild(story);
            if (auto *widget = dynamic_cast<platform::ui::Widget *>(story.get())) widget->doLayout();
        }
    if (storyNode && storyTimeline && storyTimeline->getDurationFrames() > 0) {
        storyNode->runAction(storyTimeline);
        storyTimeline->setLastFrameCallFunc([this] { loadingEnd(); });
        storyTimeline->gotoFrameAndPlay(0, false);
    } else {
        // No story to tell: go on at once rather than wait for a last frame that never comes.
        runAction(platform::CallFunc::create([this] { loadingEnd(); }));
    }
    SoundManager::getInstance()->playMusic(data::sound::MAP_MUSIC);
    user->setFirstPlay(false);
}

void Loading::loadingEnd() {
    // Several paths lead here, and the flag lets the manor be opened only once whichever of them
    // comes first or again.
    if (ended) return;
    ended = true;
    if (delegate) delegate->gotoManor();
}

void Loading::storyOver() {
    runAction(platform::Sequence::create(platform::DelayTime::create(2.0f),
                                         platform::CallFunc::create([this] { loadingEnd(); })));
}

namespace {
// Everything that moves on the boot screen (the spinner, the bar's stretch, the timeline) stops.
void stopMoving(platform::Node *node) {
    node->stopAllActions();
    for (const platform::NodePtr &child : node->getChildren())
        stopMoving(child.get());
}
} // namespace

void Loading::showError(const std::string &message) {
    // Comes first because the bar's sequence and the story's timeline both end in calls that would
    // carry the boot on behind the message.
    stopMoving(this);
    if (platform::Node *text = QuilUtils::seekChildByName(this, "loadingText")) text->setVisible(false);
    const platform::Size window = getContentSize();
    auto label = platform::ui::Text::create(message, "", 34);
    label->setName("bootError");
    label->setTextColor({237, 81, 81, 255});
    label->setTextAreaSize({820, 0});
    label->setTextHorizontalAlignment(platform::ui::TextHAlign::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    // Centred across the window, with the middle of the text at 30 percent of its height.
    label->setPosition(window.width / 2, window.height * 0.3f);
    // 200 puts the message above the touch effect, which sits at 155.
    addChild(label, 200);
}
