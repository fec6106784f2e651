/*
 * Runs an emitter's particles: play() and the per-frame rate both throw through emit(), which
 * takes a direction from randomDirection() for each new particle. onFrame() ages the live
 * particles first and then emits, so a particle thrown there keeps its full lifetime and stays at
 * the origin until the next frame. Ageing goes on after stop(), since only the emission depends on
 * the playing flag.
 */
#include "platform/animation/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/animation/particle_system.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"

namespace topple::animation {
namespace {

const ComponentRegistration<ParticleEmitter> registration("ParticleEmitter");

}  // namespace

void ParticleEmitter::onEnable() { engine().ensureSystem<ParticleSystem>().add(*this); }

void ParticleEmitter::onDisable() { engine().ensureSystem<ParticleSystem>().remove(*this); }

void ParticleEmitter::Settings::visitFields(FieldVisitor& v) {
  v("emissionCount", emissionCount);
  v("emissionRate", emissionRate);
  v("lifetime", lifetime);
  v("speed", speed);
  v("spread", spread);
  v("color", color);
  v("size", size);
  v("gravityModifier", gravityModifier);
  v("maxParticles", maxParticles);
  v("playOnStart", playOnStart);
}

// Signed 64-bit arithmetic lets the room go negative when the limit was lowered below the live
// count; a negative room or count then throws nothing.
void ParticleEmitter::emit(std::int32_t count) {
  const auto room = static_cast<std::int64_t>(settings_.maxParticles) - static_cast<std::int64_t>(particles_.size());
  const std::int64_t thrown = std::min<std::int64_t>(count, room);
  const glm::vec3 origin = object().position();
  for (std::int64_t i = 0; i < thrown; ++i)
    particles_.push_back({origin, randomDirection() * settings_.speed, settings_.lifetime});
}

void ParticleEmitter::play() {
  playing_ = true;
  // Drops the fraction owed by an earlier play, so each play starts its rate from zero.
  pendingEmission_ = 0.0f;
  emit(settings_.emissionCount);
}

void ParticleEmitter::stop() { playing_ = false; }

void ParticleEmitter::onStart() {
  if (settings_.playOnStart) play();
}

void ParticleEmitter::onFrame() {
  const float deltaTime = engine().time().deltaTime;
  age(deltaTime);
  if (!playing_ || !(settings_.emissionRate > 0.0f)) return;
  // Whole particles are thrown and the fraction carried: at 30 per second and 0.05 s frames, 1.5
  // are owed, one is thrown and 0.5 waits, so the next frame throws two. The cap bounds what a
  // long frame can owe.
  pendingEmission_ = std::min(pendingEmission_ + settings_.emissionRate * deltaTime,
                              static_cast<float>(std::max(settings_.maxParticles, 0)));
  const auto due = static_cast<std::int32_t>(pendingEmission_);
  pendingEmission_ -= static_cast<float>(due);
  emit(due);
}

void ParticleEmitter::age(float deltaTime) {
  const glm::vec3 gravity(0.0f, -standardGravity * settings_.gravityModifier, 0.0f);
  for (Particle& p : particles_) {
    p.remainingLifetime -= deltaTime;
    // Velocity changes before position, so this step's gravity already moves the particle.
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

// Uniform over the cap of the unit sphere within `spread` degrees of the object's up axis.
glm::vec3 ParticleEmitter::randomDirection() {
  const float spread = glm::radians(std::clamp(settings_.spread, 0.0f, 180.0f));
  Random& random = engine().random();
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap's area; an
  // even angle would crowd them around the axis. A spread of 60 degrees draws from 0.5 to 1.
  const float cosTheta = random.range(std::cos(spread), 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random.range(0.0f, glm::two_pi<float>());
  const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  return object().rotation() * local;
}

}  // namespace topple::animation
