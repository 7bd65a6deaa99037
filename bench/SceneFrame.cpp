// One frame of a busy scene: 2,000 nodes, each running an action, stepped and drawn into a canvas that draws
// nothing, so the figure is the scene graph's own cost per frame.
#include <benchmark/benchmark.h>

#include "platform/scene/Actions.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/Director.h"
#include "platform/scene/DrawNode.h"

using namespace platform;

namespace {
void SceneFrame(benchmark::State &state) {
    Director::reset();
    Director *director = Director::getInstance();
    auto scene = Scene::create();
    // 40 panels of 50 nodes each, like rows of a few lists.
    for (int p = 0; p < 40; ++p) {
        auto panel = Node::create();
        panel->setPosition(static_cast<float>(p * 20), static_cast<float>(p * 30));
        scene->addChild(panel, p);
        for (int i = 0; i < 49; ++i) {
            auto n = DrawNode::create();
            n->drawSolidRect({0, 0}, {20, 20}, {200, 100, 50, 255});
            n->setContentSize({20, 20});
            n->setAnchorPoint({0.5f, 0.5f});
            n->setPosition(static_cast<float>(i * 19), static_cast<float>(i % 7) * 10);
            panel->addChild(n, i % 3);
            switch (i % 4) {
            case 0:
                n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
                break;
            case 1:
                n->runAction(
                    RepeatForever::create(Sequence::create(FadeTo::create(0.5f, 127), FadeTo::create(0.5f, 255))));
                break;
            case 2:
                n->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(0.5f, {0, -30}), MoveBy::create(1, {0, 30}))));
                break;
            default:
                n->runAction(RepeatForever::create(ScaleTo::create(2, 1.5f)));
                break;
            }
        }
        panel->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([] {}))));
    }
    director->runWithScene(scene);
    NullCanvas canvas;
    director->setCanvas(&canvas);
    director->setSimulated(false);
    for (auto _ : state) {
        director->step(1.0f / 60);
    }
    benchmark::DoNotOptimize(canvas.draws);
    state.counters["nodes"] = 2000;
    director->setCanvas(nullptr);
    Director::reset();
}
} // namespace

BENCHMARK(SceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
