#pragma once

#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/render/frame_contributor.h"

namespace topple::animation {

class ParticleEmitter;

// The engine's particle emitters enabled on active objects, in the order they became enabled:
// what it adds to each frame, without a walk of the scene. The first emitter to be enabled adds
// it (Engine::ensureSystem); emitters join it when enabled and leave it when disabled.
class ParticleSystem : public EngineSystem, public render::FrameContributor {
 public:
  const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
  // Every emitter's particles, each a square of the emitter's size and colour.
  void contribute(Engine& engine, render::FrameDrawList& out) override;

  void add(ParticleEmitter& emitter) { emitters_.push_back(&emitter); }
  void remove(const ParticleEmitter& emitter) { std::erase(emitters_, &emitter); }

 private:
  std::vector<ParticleEmitter*> emitters_;
};

}  // namespace topple::animation
