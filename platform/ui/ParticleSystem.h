// A particle emitter node configured from a ".plist" file: sparkles behind the manor, touch trails, bursts in
// battle. Particles live in the emitter's own space; every variance draws from the shared random generator,
// so a seeded run emits the same particles.
#pragma once

#include <vector>

#include "platform/ui/ImagePiece.h"
#include "platform/ui/ParticleConfig.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class ParticleSystem : public Widget {
  public:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1;
        float size0 = 0, size1 = 0;
        float spin0 = 0, spin1 = 0;
        float c0[4] = {}, c1[4] = {};
    };

    ParticleSystem();
    // Always a node: a missing or malformed file logs one line and gives an emitter that shows nothing.
    static std::shared_ptr<ParticleSystem> create(const std::string &file);
    static std::shared_ptr<ParticleSystem> createWithConfig(const ParticleConfig &config);

    const std::string &getFile() const { return file_; }
    const ParticleConfig &getConfig() const { return config_; }

    // Starts emitting again from the beginning (live particles are dropped).
    void resetSystem();
    // Stops emitting; live particles fade out by themselves.
    void stopSystem();
    bool isActive() const { return active_; }
    // Removes itself once stopped (or its duration is over) and its last particle has died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setPosVar(Vec2 v) { config_.posVarX = v.x, config_.posVarY = v.y; }
    Vec2 getPosVar() const { return {config_.posVarX, config_.posVarY}; }
    void setSpeed(float s) { config_.speed = s; }
    float getSpeed() const { return config_.speed; }
    void setSpeedVar(float s) { config_.speedVar = s; }
    float getSpeedVar() const { return config_.speedVar; }
    void setDuration(float d) { config_.duration = d; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float r) { config_.rate = r; }
    float getEmissionRate() const;

    const std::vector<Particle> &getParticles() const { return particles_; }
    std::size_t getParticleCount() const { return particles_.size(); }

    void update(float dt) override;
    void draw(Canvas &canvas, const Transform &world) override;

  protected:
    std::shared_ptr<Widget> createCloneInstance() const override { return std::make_shared<ParticleSystem>(); }
    void copySpecialProperties(const Widget &from) override;

  private:
    void setConfig(const ParticleConfig &config);
    void emitOne();

    std::string file_;
    ParticleConfig config_;
    ImagePiece image_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    bool removing_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

} // namespace platform::ui
