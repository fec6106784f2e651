/*
 * Turns each listed emitter's live particles into draw entries, reading size and colour at draw
 * time, so a changed setting also restyles particles already in flight.
 */
#include "platform/animation/particle_system.h"

#include "platform/animation/particle_emitter.h"
#include "platform/render/draw_list.h"

namespace topple::animation {

void ParticleSystem::contribute(Engine&, render::FrameDrawList& out) {
  for (const ParticleEmitter* emitter : emitters_) {
    const auto& settings = emitter->settings();
    for (const Particle& particle : emitter->particles())
      out.particles.push_back({particle.position, settings.size, settings.color});
  }
}

}  // namespace topple::animation
