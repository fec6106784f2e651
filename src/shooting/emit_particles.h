#pragma once

#include "platform/animation/particle_emitter.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

// A particle burst bound to a scene event: at start-up it takes the emitter of its child
// "Bronze", and EmitSomeParticles throws a burst from it.
class EmitParticles : public Component {
 public:
  static constexpr std::int32_t burstSize = 144;

  Ref<animation::ParticleEmitter> TheParticles;

  void EmitSomeParticles();

  void visitFields(FieldVisitor& v) override;
  void onStart() override;
};

}  // namespace topple
