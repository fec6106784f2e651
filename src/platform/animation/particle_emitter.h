#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/particle.h"
#include "platform/engine/component.h"

namespace topple::animation {

// Throws particles from its object's world position into a cone around the object's up axis
// and moves them each frame by game time: velocity, pulled down by gravity times the gravity
// modifier, until their lifetime is over. Particles live in world space: moving the emitter
// leaves the ones already thrown where they are. Directions come from the engine's seeded
// random source, so a seed gives the same particles.
//
// A play emits `emissionCount` particles at once, then `emissionRate` per second until stop().
// emit(n) throws n at once, playing or not. While the emitter is disabled or its object
// inactive, nothing is thrown by the rate and the particles stand still. At most `maxParticles`
// live at a time; further ones are not thrown. Enabled emitters belong to the engine's
// ParticleSystem, which the renderer reads.
class ParticleEmitter : public Component {
 public:
  // The fields scene files set, and what the renderer reads to draw the particles.
  struct Settings {
    std::int32_t emissionCount = 30;
    float emissionRate = 0.0f;  // particles per second while playing
    float lifetime = 1.0f;      // seconds
    float speed = 5.0f;         // metres per second
    float spread = 30.0f;       // degrees between the up axis and the cone's edge; 180: all around
    glm::vec4 color{1.0f};
    float size = 0.1f;             // metres across
    float gravityModifier = 0.0f;  // times standard gravity (9.81 m/s² down)
    std::int32_t maxParticles = 1000;
    bool playOnStart = false;

    void visitFields(FieldVisitor& v);
  };

  static constexpr float standardGravity = 9.81f;

  ParticleEmitter() = default;
  // A copy gets the settings only: it starts with no particles and not playing, as a clone of a
  // template should, whatever the original is showing.
  ParticleEmitter(const ParticleEmitter& other) : Component(other), settings_(other.settings_) {}

  void emit(std::int32_t count);
  void play();
  // Ends the emission by rate; thrown particles live out their lifetime.
  void stop();
  bool isPlaying() const { return playing_; }
  std::size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }

  const Settings& settings() const { return settings_; }
  Settings& settings() { return settings_; }

  void visitFields(FieldVisitor& v) override { settings_.visitFields(v); }
  void onStart() override;
  void onFrame() override;
  void onEnable() override;
  void onDisable() override;

 private:
  glm::vec3 randomDirection();
  void age(float deltaTime);

  Settings settings_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  float pendingEmission_ = 0.0f;  // the fraction of a particle the rate has owed so far
};

}  // namespace topple::animation
