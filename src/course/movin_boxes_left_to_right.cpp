/*
 * Advances a running x each frame through sweepBetween and writes it to the box, until a "fire"
 * contact clears the moving flag and frees the box's rotation. The level's startin_x and speed
 * double as the live state of the sweep.
 */
#include "course/movin_boxes_left_to_right.h"

#include "core/scene_contract.h"
#include "course/obstacle_motion.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigidbody.h"

namespace topple {
namespace {

const ComponentRegistration<MovinBoxesLeftToRight> registration("MovinBoxesLeftToRight");

}  // namespace

void MovinBoxesLeftToRight::visitFields(FieldVisitor& fields) {
  fields("right_x", right_x);
  fields("left_x", left_x);
  fields("startin_x", startin_x);
  fields("speed", speed);
}

void MovinBoxesLeftToRight::onFrame() {
  if (!flag) return;
  sweepBetween(startin_x, speed, left_x, right_x, engine().time().deltaTime);
  // x comes from the running value, not from the box, so an x set elsewhere is overwritten on the
  // next moving frame.
  object().setLocalPosition({startin_x, 0.0f, object().localPosition().z});
}

void MovinBoxesLeftToRight::onContactBegin(const Contact& contact) {
  if (!otherIsTagged(contact, contract::tag::fire)) return;
  unfreezeRotation(object().getComponent<Rigidbody>());
  flag = false;
}

}  // namespace topple
