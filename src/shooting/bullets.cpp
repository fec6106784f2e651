#include "shooting/bullets.h"

#include <glm/glm.hpp>

#include "core/scene_contract.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

const ComponentRegistration<Bullets> registration("Bullets");

}  // namespace

void Bullets::visitFields(FieldVisitor& v) { v("speed", speed); }

void Bullets::onLateFrame() {
  const Rigidbody* body = object().getComponent<Rigidbody>();
  if (body == nullptr) return;
  speed = glm::length(body->velocity());
  // Speed exactly 0 is a parked template or a frozen marker, never a spent bullet.
  if (speed > 0.0f && speed < slowSpeed && !removalScheduled_) {
    engine().destroy(&object(), slowLifetime);
    removalScheduled_ = true;
  }
}

void Bullets::onBecameInvisible() {
  if (!isParkedOrOwned()) engine().destroy(&object());
}

bool Bullets::isParkedOrOwned() const {
  const SceneObject* parent = object().parent();
  // The parking point compares exactly, as shooter selection sets it exactly.
  return object().position() == contract::parkingPoint || parent == nullptr ||
         parent->name() == contract::aimingRigName;
}

}  // namespace topple
