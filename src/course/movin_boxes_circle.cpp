/*
 * Turns a stored offset from the centre a little each frame and places the box at the centre plus
 * that offset. Start-up fixes the offset and the axis, the frame step advances the offset, and the
 * first tagged contact sets the flag that ends the motion.
 */
#include "course/movin_boxes_circle.h"

#include <glm/gtc/quaternion.hpp>

#include "core/scene_contract.h"
#include "course/obstacle_motion.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"

namespace topple {
namespace {

const ComponentRegistration<MovinBoxesCircle> registration("MovinBoxesCircle");

}  // namespace

void MovinBoxesCircle::visitFields(FieldVisitor& fields) {
  fields("center", center);
  fields("degreesPerSecond", degreesPerSecond);
  fields("rotateForward", rotateForward);
  fields("rotateUp", rotateUp);
  fields("rotateLeft", rotateLeft);
  fields("v", v);
  fields("rotate", rotate);
}

void MovinBoxesCircle::onStart() {
  if (const SceneObject* c = center.get()) v = object().localPosition() - c->localPosition();
  rotate = chosenAxis();
}

glm::vec3 MovinBoxesCircle::chosenAxis() const {
  // Forward wins over up, and up over left; with none chosen the forward axis is used, so the axis
  // is never zero and can be normalized.
  if (rotateForward) return {0.0f, 0.0f, 1.0f};
  if (rotateUp) return {0.0f, 1.0f, 0.0f};
  if (rotateLeft) return {-1.0f, 0.0f, 0.0f};
  return {0.0f, 0.0f, 1.0f};
}

void MovinBoxesCircle::onFrame() {
  const SceneObject* c = center.get();
  if (flag || c == nullptr || c->tag() != contract::tag::unbox) return;
  const float degrees = degreesPerSecond * engine().time().deltaTime;
  // The turn applies to the offset itself, so angles add up: at -65 degrees per second a 0.02 s
  // frame turns it by -1.3 degrees.
  v = glm::angleAxis(glm::radians(degrees), glm::normalize(rotate)) * v;
  object().setLocalPosition(c->localPosition() + v);
}

void MovinBoxesCircle::onContactBegin(const Contact& contact) {
  if (!otherCarriesATag(contact)) return;
  dropToPhysics(object());
  flag = true;
}

}  // namespace topple
