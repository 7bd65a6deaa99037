// Particles: the same seed emits the same particles; finite bursts stop and remove themselves.
#include <gtest/gtest.h>

#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ParticleSystem.h"
#include "tests/platform/ui/UiFixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Seeds the shared random source, builds a particle system from one spray configuration and steps
// it by hand or through the Director, then checks particle positions, counts and state. Seeding
// has to come before the system is created and updated, since the emission draws on that shared
// source. Steps of 1/64 s are exact in binary floating point, so step counts and durations add up
// without rounding.
ParticleConfig spray() {
    ParticleConfig c;
    c.capacity = 50;
    c.rate = 100;
    c.life = 1;
    c.lifeVar = 0.5f;
    c.speed = 100;
    c.speedVar = 50;
    c.angleVar = 180;
    c.posVarX = 20;
    c.posVarY = 10;
    return c;
}

std::vector<Vec2> runAndSample(std::uint64_t seed) {
    Random::shared().seed(seed);
    auto p = ParticleSystem::createWithConfig(spray());
    // 30 steps make 0.46875 s; at a rate of 100 that is about 46 particles, still under the
    // capacity of 50.
    for (int i = 0; i < 30; ++i)
        p->update(1.0f / 64);
    std::vector<Vec2> out;
    for (const auto &particle : p->getParticles())
        out.push_back(particle.pos);
    return out;
}

} // namespace

class ParticleSystemTest : public ui_test::UiFixture {};

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    std::vector<Vec2> a = runAndSample(42), b = runAndSample(42), c = runAndSample(43);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, NeverMoreThanCapacity) {
    ParticleConfig c = spray();
    c.capacity = 5;
    c.lifeVar = 0;
    auto p = ParticleSystem::createWithConfig(c);
    // Half a second at rate 100 asks for about 50 particles. With life fixed at 1 s none has died
    // yet, so the count must sit exactly at the capacity of 5.
    for (int i = 0; i < 32; ++i)
        p->update(1.0f / 64);
    EXPECT_EQ(5u, p->getParticleCount());
}

TEST_F(ParticleSystemTest, FiniteBurstStopsAndRemovesItselfWhenAsked) {
    ParticleConfig c = spray();
    c.duration = 0.25f;
    c.lifeVar = 0;
    c.life = 0.5f;
    auto parent = Layout::create();
    auto p = ParticleSystem::createWithConfig(c);
    p->setAutoRemoveOnFinish(true);
    parent->addChild(p);
    show(parent);
    // 16 steps of 1/64 s are exactly the 0.25 s duration, so emission has just ended.
    for (int i = 0; i < 16; ++i)
        Director::getInstance()->step(1.0f / 64);
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0u); // live particles fade by themselves
    // 48 more steps give 0.75 s, longer than the 0.5 s life of the last particle. The local
    // pointer keeps the node alive after it leaves its parent, so it can still be asked.
    for (int i = 0; i < 48; ++i)
        Director::getInstance()->step(1.0f / 64);
    EXPECT_EQ(0u, p->getParticleCount());
    EXPECT_EQ(nullptr, p->getParent());
}

TEST_F(ParticleSystemTest, StopAndResetAndShippedFile) {
    auto p = ParticleSystem::create("quiltouch.plist");
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(24, p->getConfig().capacity);
    p->update(0.1f);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(0u, p->getParticleCount());
    logs.clear();
    auto missing = ParticleSystem::create("nothere.plist");
    ASSERT_TRUE(missing); // a node all the same, so a screen can go on
    EXPECT_FALSE(missing->isActive());
    ASSERT_EQ(1u, logs.size());
    EXPECT_NE(std::string::npos, logs[0].find("nothere.plist"));
}
