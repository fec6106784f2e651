/*
 * Looks up a child's particle emitter once at start and fires a fixed-size burst from it whenever
 * the registered operation is called.
 */
#include "shooting/emit_particles.h"

#include "core/scene_contract.h"
#include "platform/base/log.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"

namespace topple {
namespace {

const auto registration = ComponentRegistration<EmitParticles>("EmitParticles")
                              .operation("EmitSomeParticles", &EmitParticles::EmitSomeParticles);

}  // namespace

void EmitParticles::visitFields(FieldVisitor& v) { v("TheParticles", TheParticles); }

void EmitParticles::onStart() {
  const SceneObject* bronze = object().find(contract::particlesName);
  // Replaces whatever reference was held before, with null when the child or its emitter is
  // absent; that case is logged here once.
  TheParticles = bronze != nullptr ? bronze->getComponent<animation::ParticleEmitter>() : nullptr;
  if (!TheParticles)
    log::warning("EmitParticles on " + object().path() + ": no particle emitter attached to \"" +
                 contract::particlesName + "\"");
}

void EmitParticles::EmitSomeParticles() {
  // Without a live emitter the call does nothing.
  if (animation::ParticleEmitter* emitter = TheParticles.get()) emitter->emit(burstSize);
}

}  // namespace topple
