#pragma once

#include <vector>

#include "platform/engine/engine_system.h"

namespace topple::animation {

class ParticleEmitter;

// The engine's particle emitters enabled on active objects, in the order they became enabled:
// what the renderer draws, without a walk of the scene. The first emitter to be enabled adds it
// (Engine::ensureSystem); emitters join it when enabled and leave it when disabled.
class ParticleSystem : public EngineSystem {
 public:
  const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }

  void add(ParticleEmitter& emitter) { emitters_.push_back(&emitter); }
  void remove(const ParticleEmitter& emitter) { std::erase(emitters_, &emitter); }

 private:
  std::vector<ParticleEmitter*> emitters_;
};

}  // namespace topple::animation
