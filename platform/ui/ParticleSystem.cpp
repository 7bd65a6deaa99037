// Particle emitters: emission, motion, colour and size over life, drawing.
#include "platform/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Canvas.h"

namespace platform::ui {

namespace {
// A value in [-1, 1) from the generator of looks, so particles never shift the game's seeded draws.
float minus1to1() { return Random::visual().uniform01() * 2 - 1; }
constexpr float kDegToRad = 3.14159265f / 180;
} // namespace

// Updates are requested from the start, since emission, motion, ageing and self-removal all happen
// in update.
ParticleSystem::ParticleSystem() {
    setAnchorPoint({0.5f, 0.5f});
    scheduleUpdate();
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string &file) {
    auto p = std::make_shared<ParticleSystem>();
    p->file_ = file;
    std::optional<ParticleConfig> config = ParticleConfig::load(file);
    if (config) {
        p->setConfig(*config);
    } else {
        // Zero capacity matters as well as the cleared flag: resetSystem sets active_ from the
        // capacity, so a later reset cannot wake an emitter whose file failed.
        ParticleConfig none;
        none.capacity = 0;
        p->setConfig(none);
        p->active_ = false;
    }
    return p;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig &config) {
    auto p = std::make_shared<ParticleSystem>();
    p->setConfig(config);
    return p;
}

void ParticleSystem::setConfig(const ParticleConfig &config) {
    config_ = config;
    if (!config_.image.empty()) image_.load(config_.image);
    // update emits only below the capacity, so reserving it here avoids regrowth while running.
    // The max keeps a negative capacity from turning into a huge size_t.
    particles_.reserve(static_cast<size_t>(std::max(0, config_.capacity)));
}

// A negative rate is derived so that births balance deaths at about full capacity: 100 particles
// living 2 seconds give 50 per second. A life of zero or less gives 0 instead of a division by
// zero.
float ParticleSystem::getEmissionRate() const {
    if (config_.rate >= 0) return config_.rate;
    return config_.life > 0 ? static_cast<float>(config_.capacity) / config_.life : 0;
}

void ParticleSystem::resetSystem() {
    active_ = config_.capacity > 0;
    // Cleared so that an emitter used again after removing itself can do so a second time.
    removing_ = false;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = 0;
    emitCounter_ = 0;
}

// Each varied value is its base plus or minus up to its variance: angle 90 with variance 10 gives
// 80 to 100 degrees.
void ParticleSystem::emitOne() {
    const ParticleConfig &c = config_;
    Particle p;
    p.pos = {c.posVarX * minus1to1(), c.posVarY * minus1to1()};
    float angle = (c.angle + c.angleVar * minus1to1()) * kDegToRad;
    float speed = c.speed + c.speedVar * minus1to1();
    p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps draw from dividing the age by zero.
    p.life = std::max(0.0001f, c.life + c.lifeVar * minus1to1());
    p.size0 = std::max(0.f, c.startSize + c.startSizeVar * minus1to1());
    // A negative end size means no change over life, so the particle keeps the start size it drew,
    // variance included.
    p.size1 = c.endSize < 0 ? p.size0 : std::max(0.f, c.endSize + c.endSizeVar * minus1to1());
    p.spin0 = c.startSpin;
    p.spin1 = c.endSpin;
    const std::uint8_t s[4] = {c.startColor.r, c.startColor.g, c.startColor.b, c.startColor.a};
    const std::uint8_t v[4] = {c.startColorVar.r, c.startColorVar.g, c.startColorVar.b, c.startColorVar.a};
    const std::uint8_t e[4] = {c.endColor.r, c.endColor.g, c.endColor.b, c.endColor.a};
    for (int i = 0; i < 4; ++i) {
        // Worked out as a float and clamped, because a variance can leave the byte range: 250 plus
        // half of 20 is 260, which becomes 1.
        p.c0[i] = std::clamp((s[i] + v[i] * minus1to1()) / 255.f, 0.f, 1.f);
        p.c1[i] = e[i] / 255.f;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_) {
        float rate = getEmissionRate();
        if (rate > 0) {
            // The counter carries the fraction between frames. At 50 per second and a step of 0.03
            // it gains 1.5: one particle now, 0.5 kept, then two in the next step.
            emitCounter_ += dt * rate;
            while (emitCounter_ >= 1) {
                emitCounter_ -= 1;
                // The counter is drained even when the emitter is full, so births that found no
                // room are dropped and do not burst out later.
                if (particles_.size() < static_cast<size_t>(config_.capacity)) emitOne();
            }
        }
        elapsed_ += dt;
        // Tested after emission, so a duration of 0 still gives one step's particles. A negative
        // duration runs until stopSystem.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }
    // Runs whether or not the emitter is active, so particles left after a stop live out their
    // time. Those born above already age by this step.
    for (Particle &p : particles_) {
        p.age += dt;
        p.vel += Vec2(config_.gravityX, config_.gravityY) * dt;
        p.pos += p.vel * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle &p) { return p.age >= p.life; }),
        particles_.end());
    // removing_ keeps later updates from starting a second RemoveSelf while the first is pending.
    if (!active_ && particles_.empty() && autoRemove_ && !removing_ && getParent()) {
        removing_ = true;
        runAction(RemoveSelf::create());
    }
}

void ParticleSystem::draw(Canvas &canvas, const Transform &world) {
    if (particles_.empty()) return;
    const float opacity = getDisplayedOpacity() / 255.f;
    // Particles sit around the node's anchor point.
    const Vec2 origin(getContentSize().width * getAnchorPoint().x, getContentSize().height * getAnchorPoint().y);
    for (const Particle &p : particles_) {
        float t = std::min(1.f, p.age / p.life);
        float size = p.size0 + (p.size1 - p.size0) * t;
        if (size <= 0) continue;
        float col[4];
        for (int i = 0; i < 4; ++i)
            col[i] = p.c0[i] + (p.c1[i] - p.c0[i]) * t;
        // The node's opacity scales alpha alone; its colour is not used here.
        Color4B c(static_cast<std::uint8_t>(col[0] * 255), static_cast<std::uint8_t>(col[1] * 255),
                  static_cast<std::uint8_t>(col[2] * 255), static_cast<std::uint8_t>(col[3] * opacity * 255));
        if (c.a == 0) continue;
        Transform m = world * Transform::translation(origin.x + p.pos.x, origin.y + p.pos.y) *
                      Transform::rotation(p.spin0 + (p.spin1 - p.spin0) * t);
        // Centred on 0, 0 so that the spin turns the square about its own middle.
        Rect dest(-size / 2, -size / 2, size, size);
        if (image_.valid())
            image_.draw(canvas, m, dest, c);
        else
            canvas.fillRect(dest, m, c);
    }
}

// Live particles and the elapsed time are not copied: a clone starts empty, with the settings and
// the active state of its source.
void ParticleSystem::copySpecialProperties(const Widget &from) {
    const auto &p = static_cast<const ParticleSystem &>(from);
    file_ = p.file_;
    config_ = p.config_;
    image_ = p.image_;
    active_ = p.active_;
    autoRemove_ = p.autoRemove_;
}

} // namespace platform::ui
