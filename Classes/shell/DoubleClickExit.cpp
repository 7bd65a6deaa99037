// The back key, armed for two seconds after the first press; a popup or screen on top takes the key first.
#include "Classes/shell/DoubleClickExit.h"

#include "Classes/data/Lang.h"
#include "Classes/data/TextIds.h"
#include "Classes/shell/BackKey.h"
#include "Classes/shell/Notice.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"

std::shared_ptr<DoubleClickExit> DoubleClickExit::create() {
    return create(data::Lang::getInstance()->getWord(data::text::PRESS_AGAIN_TO_QUIT_GAME) + "  ");
}

std::shared_ptr<DoubleClickExit> DoubleClickExit::create(const std::string &tip) {
    auto node = std::make_shared<DoubleClickExit>();
    node->tip = tip;
    return node;
}

// The listener's callback holds a bare this, so it must be unregistered before the node is gone.
DoubleClickExit::~DoubleClickExit() {
    if (listener) platform::Director::getInstance()->getEventDispatcher().removeListener(listener);
}

void DoubleClickExit::onEnter() {
    Node::onEnter();
    // A node that enters again keeps its first listener; with a second one, a single press would
    // both arm and quit.
    if (listener) return;
    listener = platform::KeyListener::create();
    listener->onBackReleased = [this] { backReleased(); };
    platform::Director::getInstance()->getEventDispatcher().addListener(listener, this);
}

void DoubleClickExit::backReleased() {
    // A press used up here neither arms the exit nor quits.
    if (back_key::closeTop()) return;
    if (armed) {
        platform::Director::getInstance()->end();
        return;
    }
    armed = true;
    Notice::getInstance()->postTips(tip, 0);
    // With a first press at 0 s, one at 1.5 s quits, while one at 2.5 s finds armed cleared and
    // shows the tip again.
    runAction(platform::Sequence::create(platform::DelayTime::create(2.0f),
                                         platform::CallFunc::create([this] { purgePrequit(); })));
}
