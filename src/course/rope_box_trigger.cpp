/*
 * Launches the box's body when a matching object enters the zone. Start-up looks the body up from
 * `go`; the trigger handler needs both and does nothing while either is missing.
 */
#include "course/rope_box_trigger.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

const ComponentRegistration<rope_box_trigger> registration("rope_box_trigger");

}  // namespace

void rope_box_trigger::visitFields(FieldVisitor& fields) {
  fields("go", go);
  fields("rb", rb);
}

void rope_box_trigger::onStart() {
  if (const SceneObject* box = go.get()) rb = box->getComponent<Rigidbody>();
}

void rope_box_trigger::onTriggerEnter(Collider& other) {
  const SceneObject* box = go.get();
  Rigidbody* body = rb.get();
  if (box == nullptr || body == nullptr || other.object().tag() != box->tag()) return;
  // Movement along y is the only freedom left, and the velocity set next needs it.
  body->setConstraints(Rigidbody::FreezePositionX | Rigidbody::FreezePositionZ | Rigidbody::FreezeRotation);
  body->setVelocity({0.0f, throwSpeed, 0.0f});
}

}  // namespace topple
