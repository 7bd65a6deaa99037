// The navigator's way into the manor and to its panels, and the manor's leave for the expedition map.
#include "Classes/manor/Manor.h"
#include "Classes/manor/ManorMainLayer.h"
#include "Classes/manor/ManorScreens.h"

namespace {
Manor *existingManor() { return Manor::hasInstance() ? Manor::getInstance(GoManorType::kFetch) : nullptr; }
} // namespace

void registerManorRoutes() {
    Navigator::Routes &routes = Navigator::routes();
    routes.manorScene = [](GoManorType type) -> platform::ScenePtr {
        platform::ScenePtr scene = Manor::createScene(type);
        // A main panel whose layout cannot be read would open as an empty screen.
        if (!Manor::getInstance(GoManorType::kFetch)->getMainLayer()->isLoaded()) {
            Manor::destory();
            return nullptr;
        }
        return scene;
    };
    routes.manorPanel = [](int panel) {
        if (Manor *manor = existingManor()) manor->showLayer(panel);
    };
    routes.manorToMap = [] {
        if (Manor *manor = existingManor()) manor->exitManorToMap();
    };
    routes.manorSwipes = [](bool enable) {
        if (Manor *manor = existingManor()) manor->setTouchChangeEnable(enable);
    };
    routes.forgetManor = [] { Manor::destory(); };
}
