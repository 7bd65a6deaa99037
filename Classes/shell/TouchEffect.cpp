// Touch begins: a resting system is moved there and restarted, or a new one is made. Moves drag the nearest
// active one along; lifting the finger lets every trail fade out by itself.
#include "Classes/shell/TouchEffect.h"

#include "platform/scene/Director.h"

// Keeps a pool of particle systems that grows only when a touch begins while every pooled one is
// still active. The touch listener is registered when the layer first enters and drives the rest:
// began() places a system, moved() drags one, ended() stops them all. Stopped systems stay in the
// pool as children of the layer, ready for a later touch.
std::shared_ptr<TouchEffect> TouchEffect::create() { return std::make_shared<TouchEffect>(); }

TouchEffect::~TouchEffect() {
    // The listener's callbacks hold a raw this, so it must leave the dispatcher before the layer
    // is gone. It is null if the layer never entered.
    if (listener) platform::Director::getInstance()->getEventDispatcher().removeListener(listener);
}

void TouchEffect::onEnter() {
    Layer::onEnter();
    // Entering again keeps the first listener; a second would handle each touch twice.
    if (listener) return;
    listener = platform::TouchListener::create();
    listener->swallow = false;
    listener->onTouchBegan = [this](const platform::Touch &t) { return began(t); };
    listener->onTouchMoved = [this](const platform::Touch &t) { moved(t); };
    listener->onTouchEnded = [this](const platform::Touch &) { ended(); };
    listener->onTouchCancelled = [](const platform::Touch &) {};
    platform::Director::getInstance()->getEventDispatcher().addListener(listener, this);
}

bool TouchEffect::began(const platform::Touch &touch) {
    const platform::Vec2 at = convertToNodeSpace(touch.getLocation());
    for (auto &system : pool) {
        if (system->isActive()) continue;
        system->setPosition(at);
        system->resetSystem();
        return true;
    }
    auto system = platform::ui::ParticleSystem::create("quiltouch.plist");
    // Without a particle system the touch is still accepted, and nothing null enters the pool,
    // which the other methods dereference unchecked.
    if (!system) return true;
    system->setScale(2.0f);
    system->setPosition(at);
    addChild(system);
    pool.push_back(system);
    return true;
}

void TouchEffect::moved(const platform::Touch &touch) {
    if (pool.empty()) return;
    const platform::Vec2 at = convertToNodeSpace(touch.getLocation());
    auto distance = [&at](const platform::ui::ParticleSystem &s) {
        const platform::Vec2 d = s.getPosition() - at;
        // The squared distance is enough for comparing: an offset of (3, 4) gives 25 and beats (6,
        // 0) with 36.
        return d.x * d.x + d.y * d.y;
    };
    platform::ui::ParticleSystem *nearest = pool.front().get();
    for (std::size_t i = 1; i < pool.size(); ++i)
        if (pool[i]->isActive() && distance(*pool[i]) < distance(*nearest)) nearest = pool[i].get();
    nearest->setPosition(at);
}

void TouchEffect::ended() {
    for (auto &system : pool)
        system->stopSystem();
}
