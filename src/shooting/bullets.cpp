#include "shooting/bullets.h"

#include <glm/glm.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

const ComponentRegistration<Bullets> registration("Bullets");

// Where shooter selection parks the bullet template; compared exactly, as it is set exactly.
constexpr glm::vec3 parkingPoint{100.0f, 100.0f, 100.0f};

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
  return object().position() == parkingPoint || parent == nullptr || parent->name() == "temp_aim";
}

}  // namespace topple
