// Where the battle leaves to. The expedition screens are not in this build yet: the map is an empty scene
// and the popups close at once, so a battle can still be played to its end.
#include "Classes/battle/BattleExits.h"

#include "Classes/manor/Manor.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

namespace battle_exit {

namespace {

// A popup that gives way on its first frame.
platform::NodePtr passThrough(const char *name, std::function<void()> then) {
    auto node = platform::Node::create();
    node->setName(name);
    node->scheduleOnce(
        [raw = node.get(), then = std::move(then)](float) {
            if (then) then();
            raw->removeFromParent();
        },
        0.0f, "close");
    return node;
}

} // namespace

void toMap(bool) {
    auto scene = platform::Scene::create();
    scene->setName("CrusadeMapScene");
    platform::Director::getInstance()->replaceScene(scene);
}

void toManor() { Manor::goToManorScene(GoManorType::kEnterFromElsewhere); }

platform::NodePtr makeSettlement(const platform::Variant &, std::function<void()> onExit) {
    return passThrough("settlement", std::move(onExit));
}

platform::NodePtr makeBuildClear(std::function<void()> onSure) { return passThrough("buildClear", std::move(onSure)); }

platform::NodePtr makeEnterChoice() {
    return passThrough("enterChoice", [] { toMap(true); });
}

} // namespace battle_exit
